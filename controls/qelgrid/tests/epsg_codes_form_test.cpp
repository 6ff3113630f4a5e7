// The EPSG codes dialog's form offscreen: its lists and boxes follow the dialog, the
// add-projection frame shows the system on the projection panel, the datum-transform
// frames cover the main view, and Done and Cancel answer the caller.
#include "qelgrid/projections/epsg_codes/epsg_codes_form.h"

#include "epsg_dialog_fixture.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "qelprojection/projection_panel_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace qelgrid::projections;
using qelgrid::testing::EpsgDialogTest;

class EpsgCodesFormTest : public EpsgDialogTest {};

TEST_F(EpsgCodesFormTest, ListsBoxesAndFramesFollowTheDialog) {
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 27700;
  EpsgCodesForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "EPSG Codes");
  EXPECT_EQ(form.groupList()->count(), 3);
  EXPECT_EQ(form.groupList()->currentText(), "OSGB 1936");
  EXPECT_EQ(form.systemList()->currentText(), "OSGB 1936 / British National Grid");
  EXPECT_EQ(form.box("Text_EPSG_code")->text(), "27700");
  EXPECT_EQ(form.box("Text_Semi_major_axis")->text(), "6377563.40");
  EXPECT_TRUE(form.supportedCheck()->isChecked());

  form.box("Text_lookup_EPSG_code")->setText("28355");
  form.button("Command_lookup_epsg")->click();
  EXPECT_EQ(form.groupList()->currentIndex(), 0);
  EXPECT_EQ(form.systemList()->currentText(), "GDA94 / MGA zone 55");
  form.button("Command_display_mapinfo")->click();
  EXPECT_EQ(form.box("Text_MapInfo_coordsys")->text(),
            "  CoordSys Earth Projection  8,116, 7, 147, 0, 0.9996, 500000, 10000000");

  // The user picks a system from the list.
  form.systemList()->activated(2);
  EXPECT_EQ(form.box("Text_EPSG_code")->text(), "28399");
  EXPECT_FALSE(form.button("Command_add_projection_to_list")->isEnabled());
  form.systemList()->activated(0);
  ASSERT_TRUE(form.button("Command_add_projection_to_list")->isEnabled());
  form.button("Command_add_projection_to_list")->click();
  EXPECT_TRUE(form.addProjectionFrame()->isVisible());
  EXPECT_FALSE(form.systemList()->isEnabled());
  EXPECT_EQ(form.panel()->projectionList()->currentText(), "Universal Transverse Mercator");
  EXPECT_EQ(form.panel()->ellipsoidList()->currentText(), "GRS80/GDA94/MGA94");
  EXPECT_EQ(form.panel()->falseEasting()->text(), "500000");
  form.button("Command_done_add_projection_to_list")->click();
  EXPECT_FALSE(form.addProjectionFrame()->isVisible());
  EXPECT_TRUE(form.systemList()->isEnabled());

  form.button("Command_View_Datum_Transforms")->click();
  EXPECT_TRUE(form.datumTransformFrame()->isVisible());
  EXPECT_EQ(form.targetList()->count(), 4);
  EXPECT_EQ(form.codeList()->currentText(), "1150");
  EXPECT_FALSE(form.rotationFrame()->isVisible());
  form.targetList()->activated(1);
  EXPECT_EQ(form.box("Text_datum_transform_name")->text(), "8048: GDA94 to GDA2020 (1)");
  EXPECT_TRUE(form.rotationFrame()->isVisible());
  EXPECT_FALSE(form.ordinateFrame()->isVisible());
  form.button("Command_create_new_datum")->click();
  EXPECT_TRUE(form.addDatumFrame()->isVisible());
  EXPECT_EQ(form.box("Text_new_datum_name")->text(), "GDA94 to GDA2020");
  EXPECT_FALSE(form.targetList()->isEnabled());
  form.button("Command_invert_datum_shift")->click();
  EXPECT_EQ(form.box("Text_new_datum_name")->text(), "GDA2020 to GDA94");
  form.button("Command_done_add_datum_to_list")->click();
  EXPECT_FALSE(form.addDatumFrame()->isVisible());
  form.button("Command_done_datum_transform")->click();
  EXPECT_FALSE(form.datumTransformFrame()->isVisible());
}

TEST_F(EpsgCodesFormTest, DoneAndCancelAnswerTheCaller) {
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 28354;
  // Pressed while the dialog is shown modally by the caller's command.
  const auto press_when_shown = [](const char* name) {
    QTimer::singleShot(0, [name] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<EpsgCodesForm*>(w); form && form->isVisible()) {
          form->systemList()->activated(1);
          form->button(name)->click();
        }
    });
  };
  press_when_shown("Command_done");
  EXPECT_EQ(show_epsg_codes_dialog(nullptr), 0);
  EXPECT_EQ(qelgrid::viewer::viewer_wide_settings().current_epsg_code, 28355);
  press_when_shown("Command_cancel");
  EXPECT_EQ(show_epsg_codes_dialog(nullptr), -1);
  EXPECT_EQ(qelgrid::viewer::viewer_wide_settings().current_epsg_code, 28355);
}

}  // namespace
