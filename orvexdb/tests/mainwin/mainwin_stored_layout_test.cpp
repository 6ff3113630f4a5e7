// The stored layout sections: the window layout, the panel colour sections (with counts
// the window cannot show), the colour display modes and the projection texts, read and
// written back.
#include "mainwin/preferences/stored_layout.h"

#include <gtest/gtest.h>

namespace orvex::mainwin {
namespace {

TEST(StoredLayout, FormSizeTable) {
  struct Case {
    const char* text;
    bool valid;
    double width, height, top, left;
  };
  const Case cases[] = {
      {"9000;9000;0.3;0.6;0.8;0.5;0.5", true, 12000, 10000, 0.5, 0.5},
      {" 15000; 11000; .24; .673; .8; .4; .6", true, 15000, 11000, 0.4, 0.6},
      {"15000;wide;0.3;0.6;0.8;0.5;0.5", false, 15000, 0, 0.5, 0.5},
      {"15000;11000;0.3;0.95;0.8;0.5;0.9", false, 15000, 11000, 0.5, 0.9},
      {"15000;11000;0.05;0.6;0.8", false, 15000, 11000, 0, 0},
      {"15000;11000;0.3;0.6;0.8", true, 15000, 11000, 0, 0},
      {"<no value>", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const StoredLayout l = parse_form_size(c.text);
    EXPECT_EQ(l.valid, c.valid) << c.text;
    EXPECT_EQ(l.width, c.width) << c.text;
    EXPECT_EQ(l.height, c.height) << c.text;
    EXPECT_EQ(l.panel_ratio_top, c.top) << c.text;
    EXPECT_EQ(l.panel_ratio_left, c.left) << c.text;
  }
  EXPECT_EQ(parse_form_size("9000;9000;0.3;0.6;0.8").splitter_ratios,
            (std::array<double, 3>{0.3, 0.6, 0.8}));
  EXPECT_TRUE(panel_ratio_applies(0.5));
  EXPECT_FALSE(panel_ratio_applies(0.9));
  EXPECT_FALSE(panel_ratio_applies(0.1));
}

TEST(StoredLayout, FormSizeTextReadsBack) {
  const std::string text = form_size_text(15000, 11000, {0.24f, 0.673f, 0.8f}, 0.5f, 0.5f);
  EXPECT_EQ(text, " 15000; 11000; .24; .673; .8; .5; .5");
  const StoredLayout l = parse_form_size(text);
  EXPECT_TRUE(l.valid);
  EXPECT_NEAR(l.splitter_ratios[1], 0.673, 1e-9);
}

TEST(StoredLayout, PanelColourSectionsTable) {
  struct Case {
    const char* text;
    int32_t count, first, second;
  };
  const Case cases[] = {
      {"2,5,1", 2, 5, 1},
      {"1,7", 1, 7, 1},  // the second slot keeps its value
      {"3,0,1", 2, 0, 1},
      {"2,5,17", 2, 0, 1},
      {"2,5", 2, 0, 1},
      {"2,x,3", 2, 0, 1},
      // Counts the window cannot show fall back to the two panels.
      {"50,1,2", 2, 0, 1},
      {"-3", 2, 0, 1},
      {"<no value>", 2, 0, 1},
  };
  for (const auto& c : cases) {
    int32_t count = -1;
    std::array<int32_t, 33> sections{};
    sections[1] = 1;
    restore_panel_colour_sections(c.text, count, sections);
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(sections[0], c.first) << c.text;
    EXPECT_EQ(sections[1], c.second) << c.text;
  }
  std::array<int32_t, 33> sections{};
  sections[0] = 5;
  sections[1] = 1;
  EXPECT_EQ(panel_colour_sections_text(2, sections), "2,5,1");
}

TEST(StoredLayout, ColourDisplayModes) {
  std::array<int32_t, 33> modes{};
  modes.fill(1);
  restore_colour_display_modes("1011", modes);
  EXPECT_EQ(modes[0], 1);
  EXPECT_EQ(modes[1], 0);
  EXPECT_EQ(modes[2], 1);
  EXPECT_EQ(modes[3], 1);
  EXPECT_EQ(modes[4], 1);
  EXPECT_EQ(modes[16], 1);
  restore_colour_display_modes("<no value>", modes);
  EXPECT_EQ(colour_display_modes_text(modes), std::string(33, '0'));
}

// Sections past the seventeenth (the lists have 24, and 5 + n) keep their choice too.
TEST(StoredLayout, ColourDisplayModesOfEverySectionSurviveARun) {
  std::array<int32_t, 33> modes{};
  for (size_t section : {size_t{0}, size_t{16}, size_t{17}, size_t{23}, size_t{32}})
    modes[section] = 1;
  const std::string text = colour_display_modes_text(modes);
  ASSERT_EQ(text.size(), 33u);
  std::array<int32_t, 33> restored{};
  restore_colour_display_modes(text, restored);
  EXPECT_EQ(restored, modes);
  // A text written by an earlier run with 17 sections leaves the later ones as they are.
  restored.fill(1);
  restore_colour_display_modes("00000000000000000", restored);
  EXPECT_EQ(restored[16], 0);
  EXPECT_EQ(restored[17], 1);
}

TEST(StoredLayout, ProjectionRoundTripAndShortTexts) {
  util::CoordinateSystemRecord r;
  r.name = " UTM 54 ";
  r.projection = 1;
  r.ellipsoid = 23;
  r.central_meridian.value = 141;
  r.standard_parallel_1.value = -999;
  r.zone_number = 54;
  const ProjectionTexts t = projection_texts(r);
  EXPECT_EQ(t.name, "UTM 54");
  EXPECT_EQ(t.parameters1, " 23; 1; 2; 141; 0;-999; 0");
  EXPECT_EQ(t.parameters2, " 500000; 10000000; .9996; 6; 54");
  util::CoordinateSystemRecord back;
  restore_projection(t, back);
  EXPECT_EQ(back.ellipsoid, 23);
  EXPECT_EQ(back.central_meridian.value, 141);
  EXPECT_EQ(back.standard_parallel_1.value, -999);
  EXPECT_EQ(back.scale_factor.value, 0.9996);
  EXPECT_EQ(back.zone_number, 54);
  // An empty name still restores the parameters; missing parts read as 0.
  util::CoordinateSystemRecord shortened;
  restore_projection({"", " 5; 2", " 400000"}, shortened);
  EXPECT_EQ(shortened.name, "");
  EXPECT_EQ(shortened.ellipsoid, 5);
  EXPECT_EQ(shortened.projection, 2);
  EXPECT_EQ(shortened.hemisphere, 0);
  EXPECT_EQ(shortened.false_easting.value, 400000);
  EXPECT_EQ(shortened.false_northing.value, 0);
  EXPECT_EQ(shortened.zone_number, 0);
}

}  // namespace
}  // namespace orvex::mainwin
