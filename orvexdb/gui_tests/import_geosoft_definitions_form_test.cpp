// The data definitions form driven offscreen through its widgets: what the grid shows,
// clicks that open the list or the scale box, choices, a refused scale, Escape, Done,
// Cancel and the close box, the frequency page, and the form the import window shows.
#include "../tests/import/geosoft_definitions_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "import/window/import_window_services.h"
#include "mainwin_qt/import/geosoft_definitions_form.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

class GeosoftDefinitionsFormTest : public import::testing::GeosoftDefinitionsTest {
 protected:
  void SetUp() override {
    GeosoftDefinitionsTest::SetUp();
    // A column whose code the time-domain list lacks shows "Ignore".
    open_on_columns(1, {{"STN", "100", 31, 1.0f},
                        {"RES", "250.5", 3, 1.0f},
                        {"MX", "12.25", 1, 0.5f},
                        {"CH", "7", 200, 1.0f}});
  }
  void TearDown() override {
    import::import_window_services() = {};
    GeosoftDefinitionsTest::TearDown();
  }

  static QTableWidget* grid(QWidget& form) {
    return form.findChild<QTableWidget*>("Grid_datanames");
  }
  static QComboBox* names(QWidget& form) { return form.findChild<QComboBox*>("Combo_dataname"); }
  static QLineEdit* scale(QWidget& form) { return form.findChild<QLineEdit*>("Text_scale"); }
  static void press(QWidget& form, const char* name) {
    form.findChild<QPushButton*>(name)->click();
  }
  // A click on the cell of the dialog's row (1 for the first column) and grid column.
  static void click_cell(QWidget& form, int row, int col) {
    QTableWidget* g = grid(form);
    const QRect cell = g->visualItemRect(g->item(row - 1, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  }
  static void show_active(QWidget& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
};

TEST_F(GeosoftDefinitionsFormTest, ShowsTheColumnsAndEditsThem) {
  GeosoftDefinitionsForm form;
  show_active(form);
  EXPECT_EQ(form.windowTitle(), "GEOSOFT Data Definitions");
  QTableWidget* g = grid(form);
  ASSERT_EQ(g->rowCount(), 4);
  ASSERT_EQ(g->columnCount(), 5);
  EXPECT_EQ(g->horizontalHeaderItem(0)->text(), " Column");
  EXPECT_EQ(g->horizontalHeaderItem(4)->text(), " Database Name");
  EXPECT_EQ(g->item(2, 0)->text(), " 3");
  EXPECT_EQ(g->item(2, 3)->text(), " .5");
  EXPECT_EQ(g->item(2, 4)->text(), "Mx");
  EXPECT_EQ(g->item(3, 4)->text(), "Ignore");
  EXPECT_FALSE(names(form)->isVisible());
  EXPECT_FALSE(scale(form)->isVisible());

  // The list opens on the row's entry; a key choice is taken and closes it.
  click_cell(form, 2, 4);
  ASSERT_TRUE(names(form)->isVisible());
  EXPECT_EQ(names(form)->currentText(), "ApparentResistivity");
  QTest::keyClick(names(form), Qt::Key_Down);
  EXPECT_FALSE(names(form)->isVisible());
  EXPECT_EQ(g->item(1, 4)->text(), "SelfPotential");
  EXPECT_EQ(form.dialog().definitions().user_field_code[2], 4);

  // Opening the list and Escape on a code without an entry keep the code.
  click_cell(form, 4, 4);
  ASSERT_TRUE(names(form)->isVisible());
  EXPECT_EQ(names(form)->currentIndex(), 0);
  QTest::keyClick(names(form), Qt::Key_Escape);
  EXPECT_TRUE(names(form)->isVisible());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.dialog().definitions().user_field_code[4], 200);

  // A click on a name closes the list and opens nothing.
  click_cell(form, 1, 1);
  EXPECT_FALSE(names(form)->isVisible());
  EXPECT_FALSE(scale(form)->isVisible());

  // The scale box: a refused text and Escape, then a number taken when it loses the focus.
  click_cell(form, 3, 3);
  ASSERT_TRUE(scale(form)->isVisible());
  EXPECT_EQ(scale(form)->text(), " .5");
  scale(form)->selectAll();
  QTest::keyClicks(scale(form), "abc");
  g->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Data scale is invalid"});
  EXPECT_TRUE(scale(form)->isVisible());
  EXPECT_EQ(scale(form)->text(), " .5");
  QTest::keyClicks(scale(form), "7");
  QTest::keyClick(scale(form), Qt::Key_Escape);
  EXPECT_EQ(scale(form)->text(), " .5");
  EXPECT_TRUE(form.isVisible());
  scale(form)->selectAll();
  QTest::keyClicks(scale(form), "2.5");
  g->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(scale(form)->isVisible());
  EXPECT_EQ(g->item(2, 3)->text(), "2.5");
  EXPECT_EQ(form.dialog().definitions().user_scale[3], 2.5f);
  EXPECT_EQ(in_force().user_scale[3], 0.5f);

  press(form, "Command_done");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(in_force().user_field_code[2], 4);
  EXPECT_EQ(in_force().user_scale[3], 2.5f);
  EXPECT_EQ(in_force().user_database_name[4], "Ignore");
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

TEST_F(GeosoftDefinitionsFormTest, CancelAndTheCloseBoxPutNothingInForce) {
  for (bool close_box : {false, true}) {
    util::util_state().dialog_cancelled = 7;
    GeosoftDefinitionsForm form;
    show_active(form);
    click_cell(form, 1, 4);
    QTest::keyClick(names(form), Qt::Key_Down);
    EXPECT_EQ(form.dialog().definitions().user_field_code[1], 32);
    if (close_box)
      form.close();
    else
      press(form, "Command2");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(util::util_state().dialog_cancelled, close_box ? 7 : -1);
    EXPECT_EQ(in_force().user_field_code[1], 31);
  }
}

TEST_F(GeosoftDefinitionsFormTest, FrequencyPageSetsTheWindows) {
  GeosoftDefinitionsForm form;
  show_active(form);
  auto* names_page = form.findChild<QFrame*>("Frame_datadefs");
  auto* frequency_page = form.findChild<QFrame*>("Frame_freqdefs");
  EXPECT_TRUE(names_page->isVisible());
  EXPECT_FALSE(frequency_page->isVisible());
  form.showFrequencyPage();
  EXPECT_FALSE(names_page->isVisible());
  EXPECT_TRUE(frequency_page->isVisible());
  auto* harmonics = form.findChild<QLineEdit*>("Text_numharmonics");
  EXPECT_EQ(form.findChild<QLineEdit*>("Text_basefrequency")->text(), "0.125");
  EXPECT_EQ(harmonics->text(), "5");
  harmonics->setText("0");
  press(form, "Command5");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The number of harmonics must be positive"});
  EXPECT_TRUE(frequency_page->isVisible());
  harmonics->setText("5.5");
  press(form, "Command5");
  EXPECT_TRUE(names_page->isVisible());
  EXPECT_FALSE(frequency_page->isVisible());
  EXPECT_EQ(processing::current_window_set().NumWindows, 6);
  EXPECT_EQ(import::import_state().column_mapping.last_window_number, 6);
}

TEST_F(GeosoftDefinitionsFormTest, TheImportWindowShowsTheInstalledForm) {
  install_geosoft_definitions_dialog(nullptr);
  const auto& show = import::import_window_services().show_geosoft_definitions;
  ASSERT_TRUE(show);
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* form = qobject_cast<GeosoftDefinitionsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = true;
    form->findChild<QPushButton*>("Command_done")->click();
  });
  util::util_state().dialog_cancelled = -1;
  show();
  EXPECT_TRUE(shown);
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(in_force().user_database_name[1], "P1");
}

}  // namespace
}  // namespace orvex::mainwin_qt
