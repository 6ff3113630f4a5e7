// The profile line as plain geometry: its set-up and orientation, the sample positions one
// cell apart, the statistics and graph data, the strip's pixel mapping and turn, and the
// turned box of a rectangle.
#include "qelgrid/viewer/geometry_routines.h"
#include "qelgrid/viewer/profile/profile_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

// The line from (x1, y1) to (x2, y2) as set up from a drag box.
ProfileLine line_between(double x1, double y1, double x2, double y2) {
  ProfileLine line;
  int32_t drag_end = 0;
  setup_profile_line(line, {x1, x2, y1, y2}, drag_end);
  return line;
}

TEST(ViewerProfileLine, SetUpRunsWithIncreasingDominantCoordinate) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    bool reversed;
    double azimuth;  // of the line as it runs afterwards
  };
  const std::vector<Case> cases{
      {"east", 0, 0, 10, 0, false, 90},        {"west", 10, 0, 0, 0, true, 90},
      {"north", 0, 0, 0, 10, false, 0},        {"south", 0, 10, 0, 0, true, 0},
      {"north-east", 0, 0, 10, 10, false, 45}, {"south-west", 10, 10, 0, 0, true, 45},
      {"south-east", 0, 10, 10, 0, true, -45}, {"steep north-west", 3, 0, 0, 10, false, -16.7},
  };
  for (const Case& c : cases) {
    ProfileLine line;
    int32_t drag_end = 1;
    setup_profile_line(line, {c.x1, c.x2, c.y1, c.y2}, drag_end);
    EXPECT_EQ(line.vertex_count, 2) << c.name;
    EXPECT_EQ(drag_end, c.reversed ? 2 : 1) << c.name << ": a reversed line swaps the ends";
    EXPECT_EQ(line.vertex_x[0], c.reversed ? c.x2 : c.x1) << c.name;
    EXPECT_EQ(line.vertex_y[1], c.reversed ? c.y1 : c.y2) << c.name;
    EXPECT_NEAR(std::hypot(line.dir_x, line.dir_y), 1, 1e-12) << c.name;
    EXPECT_NEAR(line.dir_x * line.length, line.vertex_x[1] - line.vertex_x[0], 1e-9) << c.name;
    EXPECT_NEAR(line.azimuth, c.azimuth, 0.05) << c.name;
  }
  ProfileLine none = line_between(5, 5, 5, 5);
  EXPECT_EQ(none.vertex_count, 0);
  EXPECT_EQ(none.dir_x, 0);
  EXPECT_EQ(none.dir_y, 1);
  EXPECT_EQ(none.azimuth, 0);
}

TEST(ViewerProfileLine, SamplesAreOneCellWidthApart) {
  constexpr double dx = 2.5;
  struct Case {
    const char* name;
    double length_in_cells;
    size_t count;
    double last;  // distance of the last sample from vertex 1, in cells
  };
  const std::vector<Case> cases{
      {"exactly ten cells", 10, 11, 10},
      {"just short of ten", 9.995, 11, 10},  // 0.005 cell beyond vertex 2
      {"just beyond ten", 10.02, 11, 10},
      {"half a cell", 0.5, 1, 0},
  };
  for (const Case& c : cases) {
    const ProfileLine line = line_between(100, 50, 100 + c.length_in_cells * dx, 50);
    const auto s = profile_sample_positions(line, dx, 40);
    ASSERT_TRUE(s) << c.name;
    ASSERT_EQ(s->x.size(), c.count) << c.name;
    EXPECT_EQ(s->x.front(), 100) << c.name;
    EXPECT_NEAR(s->x.back(), 100 + c.last * dx, 1e-9) << c.name;
    EXPECT_EQ(s->y.back(), 50) << c.name;
    EXPECT_EQ(s->value, std::vector<float>(c.count, -1.0e32f)) << c.name;
  }
  // Up to 15 x nx cell widths are sampled, longer lines not at all.
  EXPECT_TRUE(profile_sample_positions(line_between(0, 0, 150, 0), 1, 10));
  EXPECT_FALSE(profile_sample_positions(line_between(0, 0, 150.5, 0), 1, 10));
  // Diagonal: the spacing is the cell width along the line.
  const auto d = profile_sample_positions(line_between(0, 0, 30, 40), 5, 40);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->x.size(), 11u);
  EXPECT_NEAR(d->x[1], 3, 1e-12);
  EXPECT_NEAR(d->y[1], 4, 1e-12);
}

TEST(ViewerProfileLine, StatisticsAndGraphDataSkipMissingValues) {
  const std::vector<float> values{12.0f, -1.0e32f, 12.69134f, -2e30f, 12.34567f};
  const ProfileStatistics s = profile_statistics(values);
  EXPECT_EQ(s.count, 3);
  EXPECT_FLOAT_EQ(s.minimum, 12.0f);
  EXPECT_FLOAT_EQ(s.maximum, 12.69134f);
  EXPECT_NEAR(s.mean(), 12.34567, 1e-5);

  const qel::HostArray2D<double> data = profile_graph_data(values, 0.5);
  EXPECT_EQ(data.ubound(1), 1);
  EXPECT_EQ(data.ubound(2), 5);
  EXPECT_EQ(data.at(0, 0), 1) << "column 0 holds the x values";
  EXPECT_EQ(data.at(1, 0), 0);
  EXPECT_EQ(data.at(0, 1), 0);
  EXPECT_EQ(data.at(0, 5), 2.0);
  EXPECT_EQ(data.at(1, 2), static_cast<double>(-1.0e32f));

  EXPECT_FALSE(profile_value_range(profile_statistics({-1.0e32f, -1.0e32f})));
  const auto flat = profile_value_range(profile_statistics({7, 7, 7}));
  ASSERT_TRUE(flat);
  EXPECT_LT((*flat)[0], 7);
  EXPECT_GT((*flat)[1], 7);
}

TEST(ViewerProfileLine, StripPixelsMapOntoTheLine) {
  const ProfileLine line = line_between(1000, 2000, 1000, 2100);  // north, 100 long
  constexpr double W = 400, H = 100;
  const ProfilePoint start = profile_pixel_to_grid(line, 0, H / 2, W, H);
  EXPECT_EQ(start.along, 0);
  EXPECT_EQ(start.across, 0);
  EXPECT_EQ(start.x, 1000);
  EXPECT_EQ(start.y, 2000);
  const ProfilePoint end = profile_pixel_to_grid(line, W, H / 2, W, H);
  EXPECT_DOUBLE_EQ(end.along, line.length);
  EXPECT_DOUBLE_EQ(end.y, 2100);
  // Rows below the middle lie to the right of the line's direction: east of a north line.
  const ProfilePoint below = profile_pixel_to_grid(line, 0, H, W, H);
  EXPECT_DOUBLE_EQ(below.across, 12.5);
  EXPECT_DOUBLE_EQ(below.x, 1012.5);

  EXPECT_EQ(strip_rotation(line), -90) << "north is turned to point right, a whole quarter";
  EXPECT_EQ(strip_rotation(line_between(0, 0, 10, 0)), 0) << "east is not turned";
  EXPECT_NEAR(strip_rotation(line_between(0, 0, 10, 10)), -45, 1e-5);

  const auto px = profile_line_to_pixels(line, {900, 1100, 1950, 2150}, 0.5, 400);
  EXPECT_EQ(px, (std::array<double, 4>{200, 300, 200, 100}));
}

TEST(ViewerProfileLine, StripSourceOfAnUnturnedImage) {
  // An east line across a 40 x 20 image of cells 10: the strip's top-left pixel reads the
  // image at the line's start, a quarter of the strip's width above it.
  const ProfileLine line = line_between(100, 100, 300, 100);
  const StripGrid grid{5, 5, 10, 10, 20};
  const auto s = strip_source_rectangle(line, 400, 200, 40, 20, strip_rotation(line), grid);
  EXPECT_NEAR(s[0], 10, 1e-6);       // column of x = 100
  EXPECT_NEAR(s[1], 20 - 15, 1e-6);  // row of y = 150 from the top
  EXPECT_NEAR(s[2], 30, 1e-6);
  EXPECT_NEAR(s[3], 20 - 5, 1e-6);
}

TEST(ViewerGeometryRoutines, TurnedBoxOfARectangle) {
  const CellBounds b = rotated_cell_bounds(0, 100, 0, 50, 1, 1, 90, 0, 0, 0, 0, 1, 1, false);
  EXPECT_NEAR(b.x_min, 0, 1e-4);
  EXPECT_NEAR(b.x_max, 50, 1e-4);
  EXPECT_NEAR(b.y_min, -100, 1e-4);
  EXPECT_NEAR(b.y_max, 0, 1e-4);
  EXPECT_EQ(b.nx, 50);
  EXPECT_EQ(b.ny, 100);
  // Snapped onto cells of 3 from the origin (2, 1): the edges move down.
  const CellBounds s = rotated_cell_bounds(0, 10, 0, 10, 3, 3, 0, 2, 1, 0, 0, 1, 1, true);
  EXPECT_DOUBLE_EQ(s.x_min, 2);
  EXPECT_DOUBLE_EQ(s.x_max, 11);
  EXPECT_DOUBLE_EQ(s.y_max, 10);
  EXPECT_EQ(s.nx, 3);
  const CellBounds none = rotated_cell_bounds(0, 10, 0, 10, 0, 1, 0, 0, 0, 0, 0, 1, 1, true);
  EXPECT_EQ(none.nx, 0);
  EXPECT_EQ(none.x_max, 10) << "no cells: not snapped";
}

}  // namespace
}  // namespace qelgrid::viewer
