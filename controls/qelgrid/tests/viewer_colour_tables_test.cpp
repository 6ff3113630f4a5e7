// The built-in colour tables as hosts receive them, and the colour sources the loading
// prepares for each style.
#include "qelgrid/viewer/histogram/colour_tables.h"

#include "viewer_library_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <stdexcept>

namespace qelgrid::viewer {
namespace {

struct ElevationRowCase {
  int32_t row;
  std::array<int, 3> rgb;  // 0-255, as drawn
};

class ElevationTableRows : public ::testing::TestWithParam<ElevationRowCase> {};

TEST_P(ElevationTableRows, RowIsTheColourDividedBy255) {
  HostSingleTable table(1, 255, 1, 3);
  int32_t ncol = -7;
  define_elevation_table(ncol, table);
  ASSERT_EQ(ncol, 255);
  const ElevationRowCase& c = GetParam();
  for (int32_t k = 1; k <= 3; ++k)
    EXPECT_EQ(table(c.row, k), static_cast<float>(c.rgb[k - 1] / 255.0))
        << "row " << c.row << " component " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ElevationTableRows,
    ::testing::Values(ElevationRowCase{1, {0, 75, 255}}, ElevationRowCase{2, {0, 76, 255}},
                      ElevationRowCase{64, {0, 198, 255}}, ElevationRowCase{66, {0, 198, 252}},
                      ElevationRowCase{128, {25, 116, 75}}, ElevationRowCase{130, {28, 115, 73}},
                      ElevationRowCase{192, {201, 126, 75}}, ElevationRowCase{194, {204, 128, 78}},
                      ElevationRowCase{255, {230, 227, 226}},
                      // One lower than the ramps give.
                      ElevationRowCase{127, {24, 117, 78}}, ElevationRowCase{172, {145, 123, 74}},
                      ElevationRowCase{198, {205, 135, 88}},
                      ElevationRowCase{250, {227, 219, 214}}));

TEST(ViewerColourTables, ElevationTableTooShortFailsAtTheLastColourUndivided) {
  HostSingleTable table(1, 254, 1, 3, -1.0f);
  int32_t ncol = 0;
  EXPECT_THROW(define_elevation_table(ncol, table), std::out_of_range);
  EXPECT_EQ(ncol, 255);
  EXPECT_EQ(table(1, 2), 75.0f);
  EXPECT_EQ(table(254, 1), 229.0f);
}

// Rows and columns outside 1..ncol and 1..3 of a wider host array keep their values.
TEST(ViewerColourTables, EveryTableLeavesTheRestOfAWiderArray) {
  using Define = void (*)(int32_t&, HostSingleTable&);
  struct Case {
    const char* name;
    Define define;
    int32_t count;
  };
  const std::array<Case, 3> cases{{{"elevation", define_elevation_table, 255},
                                   {"seismic", define_seismic_table, 3},
                                   {"grey", define_grey_table, 2}}};
  for (const Case& c : cases) {
    HostSingleTable table(0, 300, 0, 3, -5.0f);
    int32_t ncol = 0;
    c.define(ncol, table);
    EXPECT_EQ(ncol, c.count) << c.name;
    for (int32_t k = 0; k <= 3; ++k) EXPECT_EQ(table(0, k), -5.0f) << c.name;
    for (int32_t i = 0; i <= 300; ++i) EXPECT_EQ(table(i, 0), -5.0f) << c.name;
    for (int32_t i = c.count + 1; i <= 300; ++i)
      for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(table(i, k), -5.0f) << c.name << " row " << i;
  }
}

TEST(ViewerColourTables, SeismicAndGreyHoldTheirLiteralColours) {
  HostSingleTable seismic(1, 3, 1, 3);
  int32_t ncol = 0;
  define_seismic_table(ncol, seismic);
  EXPECT_EQ(ncol, 3);
  const std::array<std::array<float, 3>, 3> s{{{0, 0, 1}, {1, 1, 1}, {1, 0, 0}}};
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(seismic(i, k), s[i - 1][k - 1]);

  HostSingleTable grey(1, 2, 1, 3);
  define_grey_table(ncol, grey);
  EXPECT_EQ(ncol, 2);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(grey(1, k), 1.0f);
    EXPECT_EQ(grey(2, k), 254.0f);  // the 0-255 scale, as hosts receive it
  }
  // A table with room for one colour only fails at the second, count already set.
  HostSingleTable small(1, 1, 1, 3);
  ncol = 0;
  EXPECT_THROW(define_grey_table(ncol, small), std::out_of_range);
  EXPECT_EQ(ncol, 2);
}

class ViewerColourSourcesTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  static kestrine::qelmath::Palette builder_palette(int32_t style) {
    int32_t count = 0;
    kestrine::qelmath::Palette p;
    kestrine::qelmath::build_scheme_palette(style, {0.0f, 45.0f, 1.0f}, count, p,
                                            std::span<const int32_t>{},
                                            kestrine::qelmath::ColourTable{});
    return p;
  }
};

TEST_F(ViewerColourSourcesTest, RainbowTableIsTheRainbowPaletteWhateverCountComesIn) {
  const kestrine::qelmath::Palette rainbow = builder_palette(2);
  ASSERT_EQ(rainbow.size(), 236u);
  for (int32_t given : {0, 3, 500}) {
    HostSingleTable table(1, 256, 1, 3);
    int32_t ncol = given;
    define_rainbow_table(ncol, table);
    EXPECT_EQ(ncol, 236);
    for (int32_t i = 1; i <= 236; ++i)
      for (int32_t k = 1; k <= 3; ++k)
        ASSERT_EQ(table(i, k), static_cast<float>(rainbow[i - 1][k - 1])) << i;
  }
}

TEST_F(ViewerColourSourcesTest, EachStyleGetsItsSource) {
  kestrine::qelmath::ColourTable user;
  user.count = 2;
  user.set(0, 0.1f, 0.2f, 0.3f);
  user.set(1, 0.4f, 0.5f, 0.6f);
  kestrine::qelmath::ColourTable one_colour;
  one_colour.count = 1;

  struct Case {
    const char* name;
    ImageColourStyles style;
    const kestrine::qelmath::ColourTable* user;
    int32_t table_count;
    int32_t palette_style;  // 0: the palette is not built
    bool through_table;
  };
  const std::array<Case, 7> cases{{
      {"elevation", elevation, &one_colour, 255, 0, true},
      {"seismic", Seismic, &one_colour, 3, 0, true},
      {"greyscale", Greyscale, &one_colour, 0, 1, false},
      {"rainbow", Rainbow, &one_colour, 0, 2, false},
      {"user colours", UserDefined, &user, 2, 0, true},
      {"one user colour", UserDefined, &one_colour, 0, 2, false},
      {"unknown style", static_cast<ImageColourStyles>(9), &user, 0, 2, false},
  }};
  for (const Case& c : cases) {
    ColourSources s;
    s.palette_count = 17;
    prepare_colour_sources(c.style, *c.user, s);
    EXPECT_EQ(s.colour_table.count, c.table_count) << c.name;
    EXPECT_EQ(renders_through_colour_table(c.style, s), c.through_table) << c.name;
    if (c.palette_style != 0) {
      EXPECT_EQ(s.palette_count, 236) << c.name;
      EXPECT_EQ(s.palette, builder_palette(c.palette_style)) << c.name;
    } else if (c.style != UserDefined) {
      EXPECT_EQ(s.palette_count, 0) << c.name;
    } else {
      EXPECT_EQ(s.palette_count, 17) << c.name << ": the palette keeps what it held";
    }
  }
  ColourSources s;
  prepare_colour_sources(UserDefined, user, s);
  EXPECT_EQ(s.colour_table.at(1, 2), 0.6f);
  prepare_colour_sources(elevation, user, s);
  EXPECT_EQ(s.colour_table.at(254, 0), static_cast<float>(230 / 255.0));
}

}  // namespace
}  // namespace qelgrid::viewer
