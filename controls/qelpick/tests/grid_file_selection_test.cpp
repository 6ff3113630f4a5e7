// The grid file selector's decisions without widgets: the dialog filter, which dropped
// files are taken, the tie option, the property bag and the layout after a resize.
#include "qelpick/grid_file_selection.h"
#include "qelpick/grid_file_types.h"

#include "desktop/file_requests.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(GridFileTypes, TheFilterOffersTwentyOneEntriesStartingWithTheCombinedOnes) {
  const auto filters = kestrine::desktop::parse_filter_list(grid_file_filter());
  ASSERT_EQ(filters.size(), 21u);
  EXPECT_EQ(filters[0].description, "All supported grid formats");
  EXPECT_EQ(filters[0].pattern,
            "*.grd;*.ers;*.gxf;*.gdd;*.asc;*.xyz;*.hgt;*.flt;*.dt1;*.dt3;*.ga;*.bmp;*.jpg;*.j2k;"
            "*.tif;*.tiff;*.png");
  EXPECT_EQ(filters[2].description, "All raster grid formats");
  EXPECT_EQ(filters[7].description, "$$GRID$$ files (*.grd)");
  EXPECT_EQ(filters[13].pattern, "*.hgt;*.flt;*.dt1;*.dt2;*.dt3;*.ga");
  EXPECT_EQ(filters[19].pattern, "*.bil;*.bip");
  EXPECT_EQ(filters[20].description, "All files (*.*)");
  EXPECT_EQ(filters[20].pattern, "*.*");
}

// The whole extension is compared: a part of a listed one, or none, is not taken.
TEST(GridFileTypes, DroppedFilesAreTakenByTheirWholeExtension) {
  struct Case {
    const char* path;
    bool taken;
  };
  const Case cases[] = {
      {"/data/b.grd", true},
      {"/data/B.GRD", true},
      {"x.tiff", true},
      {"x.tif", true},
      {"x.ga", true},
      {"x.pix", true},
      {"x.Dt1", true},
      {"x.gd", false},
      {"x.a", false},
      {"x.if", false},
      {"noextension", false},
      {"/data/a.txt", false},
      {"/dir.grd/file", false},
      {"x.grd.bak", false},
      {"x.", false},
      {"x.dt2", false},  // offered by the dialog's SRTM entry, not taken by a drop
      {"C:\\maps\\mag.ers", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_grid_file_extension(c.path), c.taken) << c.path;

  EXPECT_EQ(first_grid_file({"a.txt", "b.grd", "c.ers"}), "b.grd");
  EXPECT_EQ(first_grid_file({"plain", "x.gd", "c.tif"}), "c.tif");
  EXPECT_EQ(first_grid_file({"plain", "x.gd"}), std::nullopt);
  EXPECT_EQ(first_grid_file({}), std::nullopt);
}

TEST(GridFileSelection, ADropTakesTheFirstSupportedFileOrNothing) {
  GridFileSelection s;
  s.set_file_name("/old/mag.grd");
  EXPECT_EQ(s.drop({"notes.txt", "readme"}), std::nullopt);
  EXPECT_EQ(s.file_name(), "/old/mag.grd");
  EXPECT_EQ(s.drop({"/new/a.txt", "/new/b.grd"}), "/new/b.grd");
  EXPECT_EQ(s.file_name(), "/new/b.grd");
  EXPECT_EQ(s.shown_name(), "b.grd");
  s.clear();
  EXPECT_EQ(s.file_name(), "");
  EXPECT_EQ(s.shown_name(), "");
}

TEST(GridFileSelection, TheTieBoxReportsVisibleChangesOnly) {
  struct Case {
    bool stored, visible, checked;
    std::optional<bool> reported;
    bool stored_after;
  };
  const Case cases[] = {
      {true, true, false, false, false},        {false, true, true, true, true},
      {true, true, true, std::nullopt, true},   {false, true, false, std::nullopt, false},
      {true, false, false, std::nullopt, true}, {false, false, true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    GridFileSelection s;
    s.set_tie_to_master(c.stored);
    EXPECT_EQ(s.tie_box_changed(c.visible, c.checked), c.reported)
        << c.stored << c.visible << c.checked;
    EXPECT_EQ(s.tie_to_master(), c.stored_after) << c.stored << c.visible << c.checked;
  }
}

TEST(GridFileSelection, PropertyBagDefaultsToTrueAndLeavesDefaultsOut) {
  GridFileSelection s;
  EXPECT_TRUE(s.write_properties().isEmpty());
  s.read_properties({{"ShowTieToMasterGrid", false}});
  EXPECT_FALSE(s.show_tie_option());
  EXPECT_TRUE(s.tie_to_master());
  EXPECT_EQ(s.write_properties(), (QVariantMap{{"ShowTieToMasterGrid", false}}));
  s.read_properties({{"TieToMasterGrid", false}});
  EXPECT_TRUE(s.show_tie_option());
  EXPECT_FALSE(s.tie_to_master());
  EXPECT_EQ(s.write_properties(), (QVariantMap{{"TieToMasterGrid", false}}));
  s.read_properties({});
  EXPECT_TRUE(s.tie_to_master());
  EXPECT_TRUE(s.show_tie_option());
}

TEST(SelectorLayout, WideEnoughControlsMoveTheRightHandWidgets) {
  const SelectorLayout design;
  EXPECT_EQ(resized_layout(design, 4999, 440), std::nullopt);
  EXPECT_EQ(resized_layout(design, 8000, 369), std::nullopt);
  struct Case {
    int width;
    int frame_width, clear_left, tie_left, select_left, box_width;
  };
  for (const Case& c :
       {Case{5000, 4975, 4120, 3850, 3440, 2480}, Case{9000, 8975, 8120, 7850, 7440, 6480}}) {
    const auto layout = resized_layout(design, c.width, 370);
    ASSERT_TRUE(layout.has_value()) << c.width;
    EXPECT_EQ(layout->frame.width, c.frame_width);
    EXPECT_EQ(layout->clear_button.left, c.clear_left);
    EXPECT_EQ(layout->tie_box.left, c.tie_left);
    EXPECT_EQ(layout->select_button.left, c.select_left);
    EXPECT_EQ(layout->file_box.width, c.box_width);
    // Heights, tops and the box's left stay.
    EXPECT_EQ(layout->file_box.left, 930);
    EXPECT_EQ(layout->frame.height, design.frame.height);
    EXPECT_EQ(layout->clear_button.top, design.clear_button.top);
    EXPECT_EQ(layout->label, design.label);
  }
}

}  // namespace
}  // namespace qel
