// The choices of how ELREC binary coordinates are read: what the dialog shows, what
// Default, Cancel and Done store, and that they last from one opening to the next.
#include "../support/util_test_support.h"

#include "import/import_options.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orvex::import {
namespace {

using ElrecCoordinatesDialogTest = util::testing::UtilTest;

TEST_F(ElrecCoordinatesDialogTest, LoadShowsStartValues) {
  const ElrecCoordinatesDialog dialog;
  EXPECT_EQ(dialog.selection, (std::array<int32_t, 8>{4, 6, 0, 1, 2, 3, 4, 6}));
  for (const std::string& text : dialog.offset_text) EXPECT_EQ(text, "0.0");
  EXPECT_FALSE(dialog.convert_map_to_local);
}

TEST_F(ElrecCoordinatesDialogTest, DefaultCancelAndDone) {
  {
    ElrecCoordinatesDialog dialog;
    dialog.selection.fill(7);
    dialog.offset_text[2] = "1e3";
    dialog.done();
    EXPECT_FALSE(dialog.open);
  }
  ElrecCoordinateChoices& c = elrec_coordinate_choices();
  EXPECT_EQ(c.elrec_coord_source[0], 8);
  EXPECT_FLOAT_EQ(c.elrec_coord_offset[2], 1000);
  {
    // A second opening shows what Done stored; Default then Cancel stores nothing.
    ElrecCoordinatesDialog dialog;
    EXPECT_EQ(dialog.selection[5], 7);
    EXPECT_EQ(dialog.offset_text[2], "1000.0");
    dialog.default_sources();
    dialog.cancel();
  }
  EXPECT_EQ(c.elrec_coord_source[0], 8);
  {
    // Default then Done: start-up sources, offsets kept.
    ElrecCoordinatesDialog dialog;
    dialog.default_sources();
    dialog.done();
  }
  EXPECT_EQ(c.elrec_coord_source, ElrecCoordinateChoices::kStartSources);
  EXPECT_FLOAT_EQ(c.elrec_coord_offset[2], 1000);
}

TEST_F(ElrecCoordinatesDialogTest, InvalidOffsetKeepsWindowOpen) {
  ElrecCoordinatesDialog dialog;
  dialog.selection.fill(1);
  dialog.offset_text[1] = "2.5";
  dialog.offset_text[3] = "abc";
  dialog.convert_map_to_local = true;
  dialog.done();
  EXPECT_TRUE(dialog.open);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], "The coord offset: abc is not valid");
  const ElrecCoordinateChoices& c = elrec_coordinate_choices();
  // The items before it and its own source are stored, nothing after it.
  EXPECT_EQ(c.elrec_coord_source[3], 2);
  EXPECT_FLOAT_EQ(c.elrec_coord_offset[1], 2.5f);
  EXPECT_EQ(c.elrec_coord_source[4], 3);
  EXPECT_EQ(import_options().import_map_to_local, 0);
}

}  // namespace
}  // namespace orvex::import
