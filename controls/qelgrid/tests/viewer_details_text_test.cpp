// The details panel's texts and the read-out formats: the format names, the number
// formats the Part gives, and '.' as the decimal point under a comma locale.
#include "qelgrid/viewer/display/grid_details.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

// A 50 x 49 grid of cells 0.5 by 2 with the given dummy value.
GridRealHeader details_header(double dummy) {
  GridRealHeader d{};
  d[0] = 500000.25;
  d[1] = 500024.75;
  d[2] = -24;
  d[3] = 72;
  d[4] = 0.5;
  d[5] = 2;
  d[6] = dummy;
  d[15] = -30;
  return d;
}

GridIntegerHeader details_ihdr(int32_t code, int32_t number_type) {
  GridIntegerHeader h{};
  h[0] = code;
  h[6] = number_type;
  h[7] = 50;
  h[8] = 49;
  return h;
}

void expect_details_texts() {
  GridDetailsText t;
  fill_grid_details(t, "C:\\data\\survey.grd", details_ihdr(2, 2), details_header(-1.0e32), 3);
  EXPECT_EQ(t.file_name, "survey.grd");
  EXPECT_EQ(t.format, "Geosoft binary");
  EXPECT_EQ(t.min_east, "500000.3");
  EXPECT_EQ(t.x_cell, "0.5000");
  EXPECT_EQ(t.y_cell, "2.0000");
  EXPECT_EQ(t.num_x, "50");
  EXPECT_EQ(t.rotation, "-30.00");
  EXPECT_EQ(t.null_value, "-1.00E+32");
  EXPECT_EQ(t.read_increment, "3");
  fill_grid_details(t, "/d/a.grd", details_ihdr(2, 2), details_header(-9999), 1);
  EXPECT_EQ(t.null_value, "-9999.00");

  GridRealHeader s = details_header(-9999);
  s[9] = 0.004;
  s[10] = 12;
  s[11] = 6.5;
  s[12] = -9999.05;  // within 0.1 of the dummy: not shown
  t.zvar = "before";
  fill_grid_statistics(t, s);
  EXPECT_EQ(t.zmin, "0.0040");
  EXPECT_EQ(t.zmax, "12.0000");
  EXPECT_EQ(t.zmean, "6.5000");
  EXPECT_EQ(t.zvar, "before");
}

TEST(ViewerDetailsText, FormatNamesByCode) {
  struct Case {
    int32_t code, number_type;
    const char* name;  // nullptr: the box keeps its text
  };
  for (const Case& c : {Case{1, 0, "Ermapper"}, Case{2, 2, "Geosoft binary"},
                        Case{15, 2, "GeoTIFF Float32"}, Case{15, 0, "BITMAP"},
                        Case{25, 0, "Geodysy binary"}, Case{26, 0, nullptr}, Case{0, 0, nullptr}}) {
    const auto name = grid_format_name(details_ihdr(c.code, c.number_type));
    if (c.name) {
      EXPECT_EQ(name, std::string(c.name)) << c.code;
    } else {
      EXPECT_FALSE(name) << c.code;
    }
  }
  GridDetailsText t;
  t.format = "previous";
  fill_grid_details(t, "a.xyz", details_ihdr(40, 0), details_header(0), 1);
  EXPECT_EQ(t.format, "previous");
}

TEST(ViewerDetailsText, StatisticsAndCoordinateFormats) {
  struct Case {
    double minimum, maximum;
    const char* format;
  };
  for (const Case& c : {Case{0.004, 12, "0.0000"}, Case{0, 0.004, "0.0"}, Case{0.003, 5, "0.0000"},
                        Case{-250, 3000, "0.0"}, Case{-0.5, 0.2, "0.00"}}) {
    GridRealHeader d{};
    d[9] = c.minimum;
    d[10] = c.maximum;
    EXPECT_EQ(statistics_format(d), c.format) << c.minimum << " " << c.maximum;
  }
  struct Cell {
    double size;
    const char* format;
  };
  for (const Cell& c :
       {Cell{2, "0.000"}, Cell{0.5, "0.0000"}, Cell{0.05, "0.00000"}, Cell{0.005, "0.000000"},
        Cell{0.0005, "0.0000000"}, Cell{0.00005, "0.000e+00"}})
    EXPECT_EQ(coordinate_format_for_cell(c.size), c.format) << c.size;
}

TEST(ViewerDetailsText, TextsOfAGrid) { expect_details_texts(); }

TEST(CommaLocaleViewerDetailsText, TextsKeepTheDecimalPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  expect_details_texts();
}

}  // namespace
}  // namespace qelgrid::viewer
