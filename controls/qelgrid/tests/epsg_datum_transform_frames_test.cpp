// The datum-transform frames of the EPSG codes dialog: the applicable transforms grouped
// by target, the values shown (empty where the dataset has none, their frames hidden),
// the checks before a transform is copied, inverting it and saving it to the user's
// datum transforms and their store.
#include "qelgrid/projections/epsg_codes/epsg_datum_transform_frames.h"

#include "epsg_dialog_fixture.h"
#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/projections/projection_lists.h"

#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;
using qelgrid::testing::EpsgDialogTest;
using Strings = std::vector<std::string>;

class DatumFramesTest : public EpsgDialogTest {
 protected:
  // The frames of the dialog showing the system at that position.
  EpsgCodesDialog& dialog_on(int32_t system) {
    projection_dialog_state().selected_epsg_system = system;
    const EpsgDefinitionTables& t = epsg_definitions();
    const int32_t datum = t.projected_crss.records[static_cast<size_t>(system)].datum;
    projection_dialog_state().selected_epsg_group =
        t.datums.records[static_cast<size_t>(datum)].index_row;
    dialog_.open();
    dialog_.view_datum_transforms();
    return dialog_;
  }
  DatumTransformFrames& frames() { return dialog_.frames(); }
  DatumTransformFramesView& view() { return dialog_.frames().view(); }
  // Chooses the transform of that EPSG code.
  void choose(const char* code) {
    const EpsgDefinitionTables& t = epsg_definitions();
    for (int32_t g = 0; g < static_cast<int32_t>(view().targets.size()); ++g) {
      frames().choose_target(t, g);
      for (int32_t i = 0; i < static_cast<int32_t>(view().codes.size()); ++i)
        if (view().codes[static_cast<size_t>(i)] == code) {
          frames().choose_code(t, i);
          return;
        }
    }
    FAIL() << "no transform " << code;
  }

  EpsgCodesDialog dialog_{{}, data_folder(), folder_.path() / "user"};
};

TEST_F(DatumFramesTest, TransformsOfTheBaseSystemGroupedByTargetInOrderOfFirstAppearance) {
  dialog_on(qelgrid::testing::kMgaZone54);
  EXPECT_TRUE(view().frame_visible);
  // 1314 (OSGB 1936's) does not apply; 1280 leads to GDA94 and applies too.
  const EpsgDefinitionTables& t = epsg_definitions();
  std::vector<int32_t> codes;
  for (const int32_t k : frames().applicable())
    codes.push_back(t.transformations.records[static_cast<size_t>(k)].coord_op_code);
  EXPECT_EQ(codes, (std::vector<int32_t>{1150, 8048, 1280, 1151, 9001}));
  // 1151 joins 1150's group although two transforms lie between them, under 1150's name.
  EXPECT_EQ(view().targets, (Strings{"WGS 84", "GDA2020", "GDA94", "ITRF2014"}));
  EXPECT_EQ(view().target_index, 0);
  EXPECT_EQ(view().codes, (Strings{"1150", "1151"}));
  EXPECT_EQ(view().name, "1150: GDA94 to WGS 84 (1)");
  frames().choose_target(t, 2);
  EXPECT_EQ(view().codes, Strings{"1280"});
  EXPECT_EQ(view().source_code, "4202");
  EXPECT_EQ(view().source_name, "AGD66");
  EXPECT_EQ(view().target_code, "4283");
  EXPECT_EQ(view().method, "Coordinate Frame rotation (geog2D domain)");
  EXPECT_EQ(view().remarks, "Remarks of 1280");
  EXPECT_TRUE(view().reversible);
  frames().close_frame();
  EXPECT_FALSE(view().frame_visible);
}

TEST_F(DatumFramesTest, ASystemWithoutTransformsSaysSoAndShowsNoFrame) {
  // A base system no transform starts or ends at.
  epsg_definitions().projected_crss.records[qelgrid::testing::kWgsUtm54].base_crs_code = 4979;
  dialog_on(qelgrid::testing::kWgsUtm54);
  EXPECT_EQ(prompt_->texts(), Strings{"There are no datum transforms defined for this projection"});
  EXPECT_FALSE(view().frame_visible);
}

TEST_F(DatumFramesTest, AbsentValuesAreEmptyBoxesAndHideTheirFrames) {
  dialog_on(qelgrid::testing::kMgaZone54);
  struct Case {
    const char* code;
    std::array<std::string, 3> translation;
    std::array<std::string, 4> rotation_scale;
    std::array<std::string, 3> ordinates;
    bool rotations, ordinate_frame;
  };
  const Case cases[] = {
      {"1150", {"0.0000", "0.0000", "0.0000"}, {"", "", "", ""}, {"", "", ""}, false, false},
      {"1151", {"1.0000", "2.0000", "3.0000"}, {"", "", "", "0.5000"}, {"", "", ""}, true, false},
      {"8048",
       {"0.0616", "-0.0109", "-0.0402"},
       {"-0.0395", "-0.0327", "-0.0329", "-0.0100"},
       {"", "", ""},
       true,
       false},
      {"9001",
       {"10.0000", "20.0000", "30.0000"},
       {"", "", "", ""},
       {"-4052052.73", "617198.08", "4867789.24"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    choose(c.code);
    EXPECT_EQ(view().translation, c.translation);
    EXPECT_EQ(view().rotation_scale, c.rotation_scale);
    EXPECT_EQ(view().ordinates, c.ordinates);
    EXPECT_EQ(view().rotations_visible, c.rotations);
    EXPECT_EQ(view().ordinates_visible, c.ordinate_frame);
  }
}

TEST_F(DatumFramesTest, ShownValuesAreCheckedBeforeTheAddFrameOpens) {
  dialog_on(qelgrid::testing::kMgaZone54);
  choose("8048");
  struct Case {
    int box;  // 0..2 translation, 3..6 rotations and scale
    const char* text;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {0, "", "The dx value is invalid"},
      {0, "1,5", "The dx value is invalid"},
      {1, "x", "The dy value is invalid"},
      {2, "", "The dz value is invalid"},
      {3, "0.1.2", "The rx value is invalid"},
      {4, "y", "The ry value is invalid"},
      {5, "--1", "The rz value is invalid"},
      {6, "ppm", "The SC value is invalid"},
      {3, "", nullptr},
      {6, "  ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    choose("8048");
    std::string& box = c.box < 3 ? view().translation[static_cast<size_t>(c.box)]
                                 : view().rotation_scale[static_cast<size_t>(c.box - 3)];
    box = c.text;
    prompt_->clear();
    dialog_.open_add_datum();
    if (c.message) {
      EXPECT_EQ(prompt_->texts(), Strings{c.message});
      EXPECT_FALSE(view().add_frame_visible);
      EXPECT_TRUE(view().transform_selection_enabled);
      EXPECT_EQ(dialog_.view().height_twips, 8930);
    } else {
      EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
      EXPECT_TRUE(view().add_frame_visible);
      // An empty rotation or scale box reads 0.
      EXPECT_EQ(view().datum_values[static_cast<size_t>(c.box)], "0.0000");
      dialog_.close_add_datum();
    }
  }
}

TEST_F(DatumFramesTest, TheAddFrameTakesTheShownValuesAndNames) {
  dialog_on(qelgrid::testing::kMgaZone54);
  choose("8048");
  dialog_.open_add_datum();
  EXPECT_TRUE(view().add_frame_visible);
  EXPECT_TRUE(view().add_frame_over_ordinates);  // the rotation frame is shown
  EXPECT_EQ(dialog_.view().height_twips, 10500);
  EXPECT_FALSE(view().transform_selection_enabled);
  EXPECT_FALSE(frames().inverted());
  EXPECT_EQ(view().new_name, "GDA94 to GDA2020");
  EXPECT_EQ(view().description, "Coordinate Frame rotation (geog2D domain)");
  // The values as shown, not as the dataset holds them.
  EXPECT_EQ(view().datum_values,
            (std::array<std::string, 7>{"0.0616", "-0.0109", "-0.0402", "-0.0395", "-0.0327",
                                        "-0.0329", "-0.0100"}));
  EXPECT_DOUBLE_EQ(frames().transform().parameters[7], 1 + frames().transform().sc * 1e-6);
  // The user's list is loaded: "None" and the built-in transforms.
  EXPECT_GE(datum_transforms().count, 2);
  EXPECT_EQ(datum_transforms().entries[0].name, "None");
  dialog_.close_add_datum();
  EXPECT_FALSE(view().add_frame_visible);
  EXPECT_TRUE(view().transform_selection_enabled);
  EXPECT_EQ(dialog_.view().height_twips, 8930);

  choose("1150");  // translations only: the frame lies over the translations
  dialog_.open_add_datum();
  EXPECT_FALSE(view().add_frame_over_ordinates);
  EXPECT_EQ(dialog_.view().height_twips, 8170);
}

TEST_F(DatumFramesTest, InvertingTwiceRestoresTheNameAndTheValues) {
  dialog_on(qelgrid::testing::kMgaZone54);
  choose("1280");
  dialog_.open_add_datum();
  const DatumTransformRecord first = frames().transform();
  EXPECT_EQ(view().new_name, "AGD66 to GDA94");
  frames().invert();
  EXPECT_TRUE(frames().inverted());
  EXPECT_EQ(view().new_name, "GDA94 to AGD66");
  const DatumTransformRecord& inverse = frames().transform();
  EXPECT_NEAR(inverse.rx, -first.rx, 1e-12);
  EXPECT_NEAR(inverse.sc, (1 / (1 + first.sc * 1e-6) - 1) * 1e6, 1e-9);
  EXPECT_EQ(view().datum_values[3], "-0.2920");
  frames().invert();
  EXPECT_FALSE(frames().inverted());
  EXPECT_EQ(view().new_name, "AGD66 to GDA94");
  const DatumTransformRecord& back = frames().transform();
  for (const auto& [a, b] : {std::pair{back.dx, first.dx},
                             {back.dy, first.dy},
                             {back.dz, first.dz},
                             {back.rx, first.rx},
                             {back.ry, first.ry},
                             {back.rz, first.rz},
                             {back.sc, first.sc}})
    EXPECT_NEAR(a, b, 1e-6);
  EXPECT_EQ(view().datum_values,
            (std::array<std::string, 7>{"-117.7630", "-51.5100", "139.0610", "0.2920", "0.4430",
                                        "0.2770", "-0.1910"}));
}

TEST_F(DatumFramesTest, SavingNeedsANameADescriptionAndValuesOfItsOwn) {
  dialog_on(qelgrid::testing::kMgaZone54);
  choose("1150");
  dialog_.open_add_datum();
  view().new_name = "  ";
  EXPECT_EQ(frames().add_datum(), -1);
  view().new_name = "GDA94 to WGS 84";
  view().description = "";
  EXPECT_EQ(frames().add_datum(), -1);
  view().description = "Zero shift";
  EXPECT_EQ(frames().add_datum(), -1);  // all seven values 0: "None"
  EXPECT_EQ(prompt_->texts(),
            (Strings{"No datum name has been specified", "No datum description has been specified",
                     "The specified parameters are the same as the datum: None"}));
  EXPECT_EQ(stored("DatumTransform", "GDA94 to WGS 84"), "<none>");

  prompt_->clear();
  choose("8048");
  dialog_.open_add_datum();
  EXPECT_EQ(frames().add_datum(), 0);
  EXPECT_EQ(prompt_->texts(), Strings{"The datum transform has been saved"});
  // The values as the boxes showed them (the store keeps no outer blanks).
  EXPECT_EQ(stored("DatumTransform", "GDA94 to GDA2020"),
            ".0616;-.0109;-.0402;-.0395;-.0327;-.0329;-.01;Coordinate Frame rotation (geog2D "
            "domain)");
  const int32_t count = datum_transforms().count;
  // Saved again with other values under the same name: the entry is replaced.
  dialog_.close_add_datum();
  choose("1151");
  dialog_.open_add_datum();
  view().new_name = "GDA94 to GDA2020";
  prompt_->clear();
  EXPECT_EQ(frames().add_datum(), 0);
  EXPECT_EQ(prompt_->texts(), Strings{"The datum transform has been saved"});
  EXPECT_EQ(datum_transforms().count, count);
  EXPECT_EQ(stored("DatumTransform", "GDA94 to GDA2020").substr(0, 8), "1; 2; 3;");
  prompt_->clear();
  EXPECT_EQ(frames().add_datum(), -1);
  EXPECT_EQ(prompt_->texts(),
            Strings{"The specified parameters are the same as the datum: GDA94 to GDA2020"});
}

}  // namespace
