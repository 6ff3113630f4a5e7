// The ELREC binary-coordinates form driven offscreen through its widgets: what it shows,
// a bad offset that keeps it open, Done, Default and Cancel.
#include "../tests/support/settings_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "mainwin_qt/import/elrec_coordinates_form.h"

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

class ElrecCoordinatesFormTest : public util::testing::SettingsTest {
 protected:
  static QComboBox* source(QWidget& form, int item) {
    return form.findChild<QComboBox*>(QString("Combo_rStat_%1").arg(item));
  }
  static QLineEdit* offset(QWidget& form, int item) {
    return form.findChild<QLineEdit*>(QString("Text_coord_offset_%1").arg(item));
  }
  static void click(QWidget& form, const char* name) {
    form.findChild<QPushButton*>(name)->click();
  }
};

TEST_F(ElrecCoordinatesFormTest, ShowsAndStoresTheChoices) {
  const import::ElrecCoordinateChoices& c = import::elrec_coordinate_choices();
  {
    ElrecCoordinatesForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Specify how the coordinates are t be interpreted");
    EXPECT_EQ(source(form, 0)->currentText(), "5");
    EXPECT_EQ(source(form, 1)->currentText(), "7");
    EXPECT_EQ(source(form, 5)->currentText(), "4");
    EXPECT_EQ(offset(form, 3)->text(), "0.0");
    EXPECT_EQ(offset(form, 3)->toolTip(), "This is the offset value to the C2 coord");
    EXPECT_FALSE(form.findChild<QCheckBox*>("Check_convert_map_to_local")->isVisible());

    source(form, 2)->setCurrentIndex(3);
    offset(form, 3)->setText("abc");
    click(form, "Command_done");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The coord offset: abc is not valid"});
    EXPECT_EQ(c.elrec_coord_source[2], 4);  // stored before the bad offset

    offset(form, 3)->setText("1e3");
    click(form, "Command_done");
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_EQ(c.elrec_coord_offset[3], 1000);
  {
    // A second opening shows what was stored; Default then Cancel stores nothing.
    ElrecCoordinatesForm form;
    form.show();
    EXPECT_EQ(offset(form, 3)->text(), "1000.0");
    EXPECT_EQ(source(form, 2)->currentText(), "4");
    click(form, "Command_default");
    EXPECT_EQ(source(form, 2)->currentText(), "1");
    EXPECT_EQ(offset(form, 3)->text(), "1000.0");
    click(form, "Command_cancel");
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_EQ(c.elrec_coord_source[2], 4);
}

}  // namespace
}  // namespace orvex::mainwin_qt
