// The station-location form driven offscreen through its widgets: the preview of a text
// file, column choice by typed number and by the name picker, the style's layout, a Scan,
// the help panel, and the form shown through the location-import service.
#include "../tests/support/settings_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "dbmaint/locations/location_state.h"
#include "import/locations/location_import_services.h"
#include "mainwin_qt/import/location_import_form.h"

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

class LocationImportFormTest : public util::testing::SettingsTest {
 protected:
  template <typename T>
  static T* child(QWidget& form, const char* name) {
    T* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_F(LocationImportFormTest, LocationFormPreviewsAndChoosesColumns) {
  write_file("points.dat", "# Line Station X Y Z\n100N 250 10 20 30\n");
  LocationImportForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Import Data Locations");
  EXPECT_EQ(child<QLineEdit>(form, "Text_locations_station")->text(), "2");
  EXPECT_EQ(child<QLineEdit>(form, "Text_locations_zpos_0")->text(), "5");

  // Typed numbers are taken while no names are known.
  QLineEdit* station = child<QLineEdit>(form, "Text_locations_station");
  station->clear();
  QTest::keyClicks(station, "4");
  EXPECT_EQ(form.dialog().station_column, 4);

  form.dialog().location_file_name = path("points.dat");
  QLineEdit* name_line = child<QLineEdit>(form, "Text_locations_name_line");
  name_line->clear();
  QTest::keyClicks(name_line, "1");
  child<QPushButton>(form, "Command_view_file")->click();
  EXPECT_TRUE(child<QTextEdit>(form, "Text_data_file")
                  ->toPlainText()
                  .startsWith("# Line Station X Y Z\n100N 250 10 20 30"));
  EXPECT_EQ(station->text(), "Y");
  EXPECT_EQ(child<QLineEdit>(form, "Text_locations_line")->text(), "Line");

  // With names, typing changes nothing; the picker chooses.
  QTest::keyClicks(station, "2");
  EXPECT_EQ(form.dialog().station_column, 4);
  EXPECT_EQ(station->text(), "Y");
  QTest::mouseClick(station, Qt::LeftButton);
  QComboBox* picker = child<QComboBox>(form, "Combo_names");
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->currentIndex(), 4);
  EXPECT_EQ(form.dialog().station_column, 4);
  picker->activated(2);
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(form.dialog().station_column, 2);
  EXPECT_EQ(station->text(), "Station");
}

TEST_F(LocationImportFormTest, LocationFormStyleLayoutScanAndHelp) {
  write_file("points.dat", "100N 250 10 20 30\n100N 260 11 21 31\n");
  LocationImportForm form;
  form.show();
  QComboBox* style = child<QComboBox>(form, "Combo_import_style");
  EXPECT_TRUE(child<QGroupBox>(form, "Frame_line_defintion")->isVisible());
  EXPECT_FALSE(child<QCheckBox>(form, "Check_display_topography")->isVisible());
  style->activated(1);
  EXPECT_FALSE(child<QGroupBox>(form, "Frame_line_defintion")->isVisible());
  EXPECT_TRUE(child<QCheckBox>(form, "Check_display_topography")->isVisible());
  style->activated(0);

  form.dialog().location_file_name = path("points.dat");
  child<QPushButton>(form, "Command_import_xyz_0")->click();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Scanning complete. Number of points read: 2"});
  EXPECT_TRUE(
      child<QTextEdit>(form, "Text_data_file")
          ->toPlainText()
          .contains("     100N      260      260      100       11.0       21.0      31.00"));

  child<QPushButton>(form, "Command_Help")->click();
  EXPECT_TRUE(child<QGroupBox>(form, "Frame_help")->isVisible());
  child<QPushButton>(form, "Command_Done_help")->click();
  EXPECT_FALSE(child<QGroupBox>(form, "Frame_help")->isVisible());
  // Done closes without writing any setting.
  const bool had_settings = std::filesystem::exists(path("config"));
  child<QPushButton>(form, "Command_done")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(std::filesystem::exists(path("config")), had_settings);
}

TEST_F(LocationImportFormTest, LocationFormShownThroughTheService) {
  QWidget main_window;
  install_location_import_form(&main_window);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Form_import_xyz" && w->isVisible()) {
        shown = true;
        w->findChild<QPushButton*>("Command_done")->click();
      }
  });
  dbmaint::location_state().stored_location_count = 5;
  EXPECT_EQ(import::show_location_import_dialog(), 0);
  EXPECT_TRUE(shown);
  import::reset_location_import_services();
}

}  // namespace
}  // namespace orvex::mainwin_qt
