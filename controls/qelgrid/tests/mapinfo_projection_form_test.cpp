// The MapInfo projection dialog's form offscreen: its lists and boxes follow the dialog,
// the pages switch, and Continue and Cancel answer the caller through the clause and
// flags.
#include "qelgrid/projections/mapinfo/mapinfo_projection_form.h"

#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "viewer_test_support.h"

#include "desktop/desktop.h"
#include "support/scripted_file_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace qelgrid::projections;

class MapInfoFormTest : public qelgrid::testing::ViewerHomeTest {};

TEST_F(MapInfoFormTest, BoxesListsAndPagesFollowTheDialog) {
  // No projection file anywhere: the built-in definitions after the file choice is
  // cancelled.
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  dialogs->answer(std::nullopt);
  kestrine::desktop::install_file_dialogs(dialogs);
  initialise_coordinate_systems();
  kestrine::desktop::install_file_dialogs(nullptr);
  ASSERT_GT(mapinfo_projection_list().mapinfo_group_count, 0);

  MapInfoProjectionForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Projection Definitions");
  EXPECT_TRUE(form.planarOption()->isChecked());
  EXPECT_TRUE(form.projectionPage()->isVisible());
  EXPECT_FALSE(form.transformPage()->isVisible());
  EXPECT_EQ(form.list("Combo_group")->count(), mapinfo_projection_list().mapinfo_group_count);
  EXPECT_EQ(form.list("Combo_group")->currentIndex(), 0);
  EXPECT_EQ(form.list("Combo_system")->currentIndex(), 0);
  EXPECT_FALSE(form.definitionLabel()->text().isEmpty());
  EXPECT_FALSE(form.list("Combo_ellipsoid")->isEnabled());
  EXPECT_EQ(form.transparencyCheck()->toolTip(),
            "Turn this checkbox off if you do not wish the image to have a transparent background "
            "in MapInfo");

  // Longitude/Latitude: no units and no parameters.
  const int32_t lon_lat = mapinfo_projection_type_position(mapinfo_lists(), 1) - 1;
  form.list("Combo_projection")->activated(lon_lat);
  EXPECT_FALSE(form.list("Combo_units")->isEnabled());
  EXPECT_EQ(form.list("Combo_units")->currentIndex(), -1);
  EXPECT_FALSE(form.box("Text_longitude_origin")->isEnabled());
  EXPECT_EQ(form.box("Text_longitude_origin")->text(), "NA");
  // Transverse Mercator: its five boxes, at 0.
  const int32_t tm = mapinfo_projection_type_position(mapinfo_lists(), 8) - 1;
  form.list("Combo_projection")->activated(tm);
  EXPECT_TRUE(form.list("Combo_units")->isEnabled());
  EXPECT_TRUE(form.box("Text_scale")->isEnabled());
  EXPECT_EQ(form.box("Text_scale")->text(), "0");
  EXPECT_FALSE(form.box("Text_azimuth")->isEnabled());
  form.list("Combo_units")->activated(mapinfo_unit_position(mapinfo_lists(), 7) - 1);
  form.box("Text_longitude_origin")->setText("117");
  form.button("Command_display_string")->click();
  EXPECT_TRUE(form.box("Text_coordsys")->text().startsWith("  CoordSys Earth Projection  8,"));
  EXPECT_TRUE(form.box("Text_coordsys")->text().endsWith(", 7, 117, 0, 0, 0, 0"));

  form.verticalOption()->setChecked(true);
  EXPECT_FALSE(form.projectionPage()->isVisible());
  EXPECT_TRUE(form.transformPage()->isVisible());
  EXPECT_EQ(form.box("Text_depth_scale")->text(), "1.0");
  form.planarOption()->setChecked(true);
  EXPECT_TRUE(form.projectionPage()->isVisible());
}

TEST_F(MapInfoFormTest, ContinueAndCancelAnswerTheCaller) {
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  dialogs->answer(std::nullopt);  // the projection file asked for by the first opening
  kestrine::desktop::install_file_dialogs(dialogs);
  ProjectionDialogState& state = projection_dialog_state();
  const auto press_when_shown = [](const char* name, bool transparent) {
    QTimer::singleShot(0, [name, transparent] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<MapInfoProjectionForm*>(w); form && form->isVisible()) {
          form->transparencyCheck()->setChecked(transparent);
          form->button(name)->click();
        }
    });
  };
  press_when_shown("Command_save", true);
  EXPECT_EQ(show_mapinfo_projection_dialog(nullptr), 0);
  EXPECT_FALSE(state.mapinfo.mapinfo_coordsys.empty());
  EXPECT_EQ(state.mapinfo.mapinfo_transparency, -1);
  const std::string clause = state.mapinfo.mapinfo_coordsys;
  press_when_shown("Command_cancel", false);
  EXPECT_EQ(show_mapinfo_projection_dialog(nullptr), -1);
  EXPECT_EQ(state.mapinfo.mapinfo_coordsys, clause);
  EXPECT_EQ(state.mapinfo.mapinfo_transparency, -1);
  kestrine::desktop::install_file_dialogs(nullptr);
}

}  // namespace
