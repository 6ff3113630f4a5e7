// Outlines of grids' valid areas and of scattered points as DXF polylines, through the
// exported routines: grids written with the library's grid writer, point files written
// here, the DXF read back line by line (and by GDAL's ogrinfo where it is installed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gridproc/boundary/grid_boundary.h"
#include "gridproc/boundary/outline_dxf.h"
#include "qelmath.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include "../support/grid_dummy_test_value.h"

namespace {

namespace fs = std::filesystem;
using grid_dummy_test::D;

class GridBoundaryTest : public ::testing::Test {
 protected:
  kestrine::testing::ScratchFolder scratch_{false, "qel-boundary-"};
  std::string path(const std::string& name) const { return (scratch_.path() / name).string(); }

  // A grid of 1 x 1 cells at (0, 0) whose cell (c, r), r from the south, is valid where
  // `valid` says so.
  void write_grid(const std::string& name, int32_t ne, int32_t nv,
                  const std::function<bool(int32_t, int32_t)>& valid) {
    std::vector<float> z;
    for (int32_t r = 0; r < nv; ++r)
      for (int32_t c = 0; c < ne; ++c) z.push_back(valid(c, r) ? 5.0f : D);
    const std::string file = path(name);
    const int32_t mode = 0, kx = 1, transform = 0;
    const double x0 = 0, y0 = 0, d = 1;
    const float dummy = D;
    float zmin = 0, zmax = 0;
    int32_t status = -1;
    GEOOUT(file.data(), static_cast<int32_t>(file.size()), &mode, &ne, &nv, z.data(), &kx, &x0, &y0,
           &d, &d, &dummy, &transform, &zmin, &zmax, &status);
    ASSERT_EQ(status, 0);
  }

  int32_t from_grid(const std::string& grid, const std::string& dxf, int32_t inner,
                    int32_t& count) {
    const std::string g = path(grid), x = path(dxf);
    int32_t status = 99;
    GENERATE_GRID_BOUNDARY_FROM_GRID(g.data(), static_cast<int32_t>(g.size()), x.data(),
                                     static_cast<int32_t>(x.size()), &inner, &count, &status);
    return status;
  }

  // A point file of records x, y and the values given.
  void write_points(
      const std::string& name,
      const std::vector<std::pair<std::pair<double, double>, std::vector<float>>>& pts) {
    std::ofstream out(path(name), std::ios::binary);
    for (const auto& [xy, values] : pts) {
      out.write(reinterpret_cast<const char*>(&xy.first), 8);
      out.write(reinterpret_cast<const char*>(&xy.second), 8);
      out.write(reinterpret_cast<const char*>(values.data()),
                static_cast<std::streamsize>(4 * values.size()));
    }
  }

  struct DataCall {
    double x0 = 0, y0 = 0, dx = 1, dy = 1;
    int32_t nx = 10, ny = 10;
    float radius = 1.5f;
    int32_t channel = 1;
    float dummy = -9999;
    int32_t nvalues = 1;
  };
  int32_t from_data(const std::string& points, const std::string& dxf, const DataCall& c,
                    int32_t& count) {
    const std::string p = path(points), x = path(dxf);
    const int32_t type = 0;
    int32_t status = 99;
    GENERATE_GRID_BOUNDARY_FROM_DATA(x.data(), static_cast<int32_t>(x.size()), &c.x0, &c.y0, &c.dx,
                                     &c.dy, &c.nx, &c.ny, &c.radius, p.data(),
                                     static_cast<int32_t>(p.size()), &c.channel, &c.dummy,
                                     &c.nvalues, &type, &count, &status);
    return status;
  }

  std::vector<std::string> lines(const std::string& dxf) const {
    const std::string text = kestrine::testing::file_bytes(path(dxf));
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "a line without CR LF";
      if (end == std::string::npos) break;
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }

  // The vertices of each polyline, as (x, y) pairs.
  std::vector<std::vector<std::pair<double, double>>> polylines(const std::string& dxf) const {
    std::vector<std::vector<std::pair<double, double>>> out;
    const auto l = lines(dxf);
    for (size_t i = 0; i + 1 < l.size(); ++i) {
      if (l[i] == "POLYLINE") out.emplace_back();
      if (l[i] == "VERTEX" && i + 4 < l.size() && !out.empty())
        out.back().emplace_back(std::stod(l[i + 2]), std::stod(l[i + 4]));
    }
    return out;
  }
};

TEST(OutlineDxfTextTest, NumbersAndLayers) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {2.5, "        2.50"},           {-0.25, "       -0.25"},  {0, "        0.00"},
      {123456789.125, "123456789.12"}, {1.0e9, "1000000000.00"},  // wider than 12: written in full
      {-1.0e8, "-100000000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(qel::gridproc::dxf_coordinate(c.v), c.text) << c.v;
  EXPECT_EQ(qel::gridproc::dxf_layer(1), "     1");
  EXPECT_EQ(qel::gridproc::dxf_layer(123456), "123456");
  EXPECT_EQ(qel::gridproc::dxf_layer(1234567), "******");
}

TEST_F(GridBoundaryTest, ValidBlockIsOneClockwisePolylineFromItsLowestLeftmostCell) {
  write_grid("block.grd", 10, 8,
             [](int32_t c, int32_t r) { return c >= 2 && c <= 6 && r >= 1 && r <= 4; });
  int32_t count = -7;
  ASSERT_EQ(from_grid("block.grd", "block.dxf", 0, count), 0);
  EXPECT_EQ(count, 1);
  const std::vector<std::string> expected = {
      "  0", "SECTION",      "  2", "HEADER",       "  0", "ENDSEC",       "  0", "SECTION",
      "  2", "ENTITIES",     "  0", "POLYLINE",     "  8", "     1",       " 66", "  1",
      "  0", "VERTEX",       " 10", "        2.00", " 20", "        1.00", "  0", "VERTEX",
      " 10", "        2.00", " 20", "        4.00", "  0", "VERTEX",       " 10", "        6.00",
      " 20", "        4.00", "  0", "VERTEX",       " 10", "        6.00", " 20", "        1.00",
      "  0", "VERTEX",       " 10", "        2.00", " 20", "        1.00", "  0", "SEQEND",
      "  8", "     1",       "  0", "ENDSEC",       "  0", "EOF"};
  EXPECT_EQ(lines("block.dxf"), expected);
}

TEST_F(GridBoundaryTest, HoleIsOutlinedOnlyWithTheInnerOption) {
  // A 9 x 9 block with a 3 x 3 hole in its middle.
  write_grid("holed.grd", 13, 13, [](int32_t c, int32_t r) {
    const bool block = c >= 2 && c <= 10 && r >= 2 && r <= 10;
    const bool hole = c >= 5 && c <= 7 && r >= 5 && r <= 7;
    return block && !hole;
  });
  struct Case {
    int32_t inner, count;
  } cases[] = {{0, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inner);
    int32_t count = 0;
    const std::string dxf = "holed" + std::to_string(c.inner) + ".dxf";
    ASSERT_EQ(from_grid("holed.grd", dxf, c.inner, count), 0);
    EXPECT_EQ(count, c.count);
    const auto p = polylines(dxf);
    ASSERT_EQ(p.size(), size_t(c.count));
    EXPECT_EQ(p[0].front(), std::make_pair(2.0, 2.0));
    EXPECT_EQ(p[0].size(), 5u);
    if (c.count == 2) {
      // The hole's rim: the valid cells beside its edges (not the diagonal corners),
      // from the lowest, leftmost one.
      EXPECT_EQ(p[1].front(), std::make_pair(5.0, 4.0));
      EXPECT_EQ(p[1].front(), p[1].back());
    }
  }
}

TEST_F(GridBoundaryTest, GridFailuresWriteNothingAndLeaveCount) {
  write_grid("three.grd", 6, 6, [](int32_t c, int32_t r) { return r == 2 && c >= 1 && c <= 3; });
  struct Case {
    std::string grid;
    bool negative;
  } cases[] = {{"three.grd", true}, {"missing.grd", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    int32_t count = 77;
    EXPECT_LT(from_grid(c.grid, "f.dxf", 0, count), 0);
    EXPECT_EQ(count, 77);
    EXPECT_FALSE(fs::exists(path("f.dxf")));
  }
}

TEST_F(GridBoundaryTest, DxfThatCannotBeWrittenIsAFailure) {
  write_grid("block.grd", 10, 8,
             [](int32_t c, int32_t r) { return c >= 2 && c <= 6 && r >= 1 && r <= 4; });
  int32_t count = 0;
  EXPECT_EQ(from_grid("block.grd", "no_such_folder/block.dxf", 0, count), -1);
  EXPECT_FALSE(fs::exists(path("no_such_folder")));
}

TEST_F(GridBoundaryTest, OneCellNeckBetweenTwoAreas) {
  // Two 4 x 4 blocks joined by a neck one cell wide and two cells long.
  write_grid("neck.grd", 14, 8, [](int32_t c, int32_t r) {
    const bool west = c >= 1 && c <= 4 && r >= 2 && r <= 5;
    const bool east = c >= 7 && c <= 10 && r >= 2 && r <= 5;
    const bool neck = (c == 5 || c == 6) && r == 3;
    return west || east || neck;
  });
  int32_t count = 0;
  ASSERT_EQ(from_grid("neck.grd", "neck.dxf", 0, count), 0);
  const auto p = polylines("neck.dxf");
  ASSERT_EQ(p.size(), size_t(count));
  // Which outlines survive: every polyline is closed, and the west block's outline starts
  // at its lowest, leftmost cell.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(p[0].front(), p[0].back());
  EXPECT_EQ(p[0].front(), std::make_pair(1.0, 2.0));
  double east_most = 0;
  for (const auto& v : p[0]) east_most = std::max(east_most, v.first);
  // The walk enters the neck, gets stuck there with no rule to resume, and its cells are
  // discarded: the east block's outline is lost (nothing reaches x = 10). A walk that
  // stops resuming this way is the one rule that would keep it.
  EXPECT_EQ(east_most, 5.0);
}

TEST_F(GridBoundaryTest, DenseSquareOfPointsIsOutlined) {
  std::vector<std::pair<std::pair<double, double>, std::vector<float>>> pts;
  for (int32_t i = 2; i <= 7; ++i)
    for (int32_t j = 2; j <= 7; ++j) pts.push_back({{double(i), double(j)}, {1.0f}});
  write_points("square.pts", pts);
  int32_t count = -1;
  ASSERT_EQ(from_data("square.pts", "square.dxf", DataCall{}, count), 0);
  EXPECT_EQ(count, 1);
  const auto p = polylines("square.dxf");
  ASSERT_EQ(p.size(), 1u);
  // Every outline point is a point on the square's edge; the polyline closes.
  // The points along the sides have all eight neighbours covered after the spreading
  // and are interior; the four corners remain and the outline runs through them.
  const std::vector<std::pair<double, double>> corners = {{2, 2}, {2, 7}, {7, 7}, {7, 2}, {2, 2}};
  EXPECT_EQ(p[0], corners);
}

TEST_F(GridBoundaryTest, DataPointsUsedAndSkipped) {
  const float dummy = -9999;
  const float near = std::nextafter(dummy, 0.0f);
  auto four = [&](float last) {
    return std::vector<std::pair<std::pair<double, double>, std::vector<float>>>{
        {{2, 2}, {1}}, {{3, 2}, {1}}, {{2, 3}, {1}}, {{3, 3}, {last}}};
  };
  write_points("dummy.pts", four(dummy));
  write_points("near.pts", four(near));
  write_points("apart.pts", {{{0, 0}, {1}}, {{9, 0}, {1}}, {{0, 9}, {1}}, {{9, 9}, {1}}});
  struct Case {
    std::string file;
    int32_t status, count;
    bool dxf;
  } cases[] = {
      {"dummy.pts", -1, 55, false},  // three usable points
      {"near.pts", 0, 1, true},
      {"apart.pts", 0, 0, false},  // no outline closes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int32_t count = 55;
    const std::string dxf = c.file + ".dxf";
    EXPECT_EQ(from_data(c.file, dxf, DataCall{}, count), c.status);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(fs::exists(path(dxf)), c.dxf);
  }
}

TEST_F(GridBoundaryTest, DataArgumentsThatCannotDescribeAWorkGridAreRefused) {
  write_points("p.pts", {{{2, 2}, {1, 1}}, {{3, 2}, {1, 1}}, {{2, 3}, {1, 1}}, {{3, 3}, {1, 1}}});
  auto with = [](std::function<void(DataCall&)> f) {
    DataCall c;
    c.nvalues = 2;
    f(c);
    return c;
  };
  struct Case {
    const char* name;
    DataCall call;
    std::string file;
  } cases[] = {
      {"channel 0", with([](DataCall& c) { c.channel = 0; }), "p.pts"},
      {"channel beyond the values", with([](DataCall& c) { c.channel = 3; }), "p.pts"},
      {"no values", with([](DataCall& c) { c.nvalues = 0; }), "p.pts"},
      {"dx 0", with([](DataCall& c) { c.dx = 0; }), "p.pts"},
      {"dy negative", with([](DataCall& c) { c.dy = -1; }), "p.pts"},
      {"negative radius", with([](DataCall& c) { c.radius = -1; }), "p.pts"},
      {"missing point file", with([](DataCall&) {}), "missing.pts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = 55;
    EXPECT_EQ(from_data(c.file, "refused.dxf", c.call, count), -1);
    EXPECT_EQ(count, 55);
    EXPECT_FALSE(fs::exists(path("refused.dxf")));
  }
}

TEST(PointOutlineGridTest, CoarseningAndWorkGridSize) {
  struct Case {
    float radius;
    int32_t m, g;
  } cases[] = {
      {0, 1, 0},
      {86.5f, 1, 50},  // 0.5777 x 86.5 = 49.97
      {86.7f, 2, 26},  // 50.09 rounds up to 51: the spacing doubles
  };
  for (const auto& c : cases) {
    qel::gridproc::PointOutlineRequest q;
    q.dx = q.dy = 1;
    q.nx = 20;
    q.ny = 10;
    q.radius = c.radius;
    const auto w = qel::gridproc::point_outline_grid(q);
    EXPECT_EQ(w.m, c.m) << c.radius;
    EXPECT_EQ(w.g, c.g) << c.radius;
    const int64_t ncx = (20 - 1) / c.m + 1 + ((20 - 1) % c.m ? 1 : 0);
    const int64_t ncy = (10 - 1) / c.m + 1 + ((10 - 1) % c.m ? 1 : 0);
    EXPECT_EQ(w.columns, ncx + 4 * w.g + 2);
    EXPECT_EQ(w.rows, ncy + 4 * w.g + 2);
  }
}

TEST_F(GridBoundaryTest, GdalReadsTheOutlinesAsClosedLines) {
  if (std::system("command -v ogrinfo > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "ogrinfo not installed";
  write_grid("block.grd", 10, 8,
             [](int32_t c, int32_t r) { return c >= 2 && c <= 6 && r >= 1 && r <= 4; });
  int32_t count = 0;
  ASSERT_EQ(from_grid("block.grd", "block.dxf", 0, count), 0);
  std::string out;
  if (FILE* f = popen(("ogrinfo -al '" + path("block.dxf") + "' 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
  }
  EXPECT_NE(out.find("Layer (String) =      1"), std::string::npos) << out;
  EXPECT_NE(out.find("LINESTRING (2 1,2 4,6 4,6 1,2 1)"), std::string::npos) << out;
}

}  // namespace
