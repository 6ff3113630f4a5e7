// The arithmetic of the grid stitch: the window on the mesh, the merge of one output cell,
// the running mean along the line, the side-file names and the mismatch table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "stitching/stitch_levelling.h"

namespace {

using qel::DUMMY_R4;
using qel::stitch::CellInputs;
using qel::stitch::Levelling;

constexpr float kCode1 = qel::stitch::kGrid1Side;  // -2
constexpr float kCode2 = qel::stitch::kGrid2Side;  // -1

TEST(StitchMerge, TableOfCases) {
  // s = 3, c* = 0.5; grid 1 value 10, grid 2 value 4, window grids 11 and 5.
  struct Case {
    const char* what;
    CellInputs in;
    float mode0, mode1;
  };
  const float D = DUMMY_R4;
  const Case cases[] = {
      {"1 both invalid", {D, D, 0.5f, true, 0.5f, 11, 5}, D, D},
      {"2 outside, grid 1 valid: as it stands", {10, 4, 0.5f, false}, 10, 10},
      {"2 outside, only grid 2: levelled", {D, 4, 0.5f, false}, 4, 7.5f},
      {"3 inside, no code, grid 1 valid", {10, 4, 0.5f, true, D, 11, 5}, 6.5f, 10},
      {"3 inside, no code, only grid 2", {D, 4, 0.5f, true, D, 11, 5}, 4, 7.5f},
      {"4 band: blend of the window grids",
       {10, 4, 0.5f, true, 0.25f, 11, 5},
       0.25f * 7.5f + 0.75f * 5.0f,
       0.25f * 11.0f + 0.75f * 8.5f},
      {"5 grid 2's side: window grid 2", {10, 4, 0.5f, true, kCode2, 11, 5}, 5, 8.5f},
      {"6 grid 1's side: grid 1", {10, 4, 0.5f, true, kCode1, 11, 5}, 6.5f, 10},
      {"7 window grids missing, grid 1 valid, grid 2's side",
       {10, 4, 0.5f, true, kCode2, D, 5},
       D,
       D},
      {"8 window grids missing, grid 1 valid", {10, 4, 0.5f, true, 0.5f, 11, D}, 6.5f, 10},
      {"9 window grids missing, grid 1 gap on its side", {D, 4, 0.5f, true, kCode1, D, D}, D, D},
      {"10 window grids missing, only grid 2", {D, 4, 0.5f, true, 0.5f, D, 5}, 4, 7.5f},
  };
  for (const Case& k : cases) {
    EXPECT_FLOAT_EQ(merge_cell(Levelling{0, 3.0f}, k.in), k.mode0) << "MODE 0: " << k.what;
    EXPECT_FLOAT_EQ(merge_cell(Levelling{1, 3.0f}, k.in), k.mode1) << "MODE 1: " << k.what;
  }
}

TEST(StitchMerge, RunningMeanHalfWidth) {
  struct Case {
    float h;
    int32_t n, half;
  };
  // DX = 10: 2H/DX + 1.
  const Case cases[] = {
      {19.9f, 1000, 5},  // below 2 DX: 5 whatever the count
      {19.9f, 4, 5},
      {0.0f, 100, 5},
      {-3.0f, 100, 5},
      {20.0f, 100, 5},
      {50.0f, 100, 11},
      {50.0f, 22, 11},
      {50.0f, 21, 5},  // half of 21 is 10 < 11: a quarter of the
                       // points
      {200.0f, 40, 10},
  };
  for (const Case& k : cases)
    EXPECT_EQ(qel::stitch::running_mean_half_width(k.h, 10.0, k.n), k.half)
        << k.h << " over " << k.n;
}

TEST(StitchMerge, RunningMeanWrapsOnAClosedLine) {
  const std::vector<float> d{0, 0, 0, 0, 10, 0, 0, 0, 0, 20};
  const auto open = qel::stitch::running_mean(d, 1, false);
  const auto closed = qel::stitch::running_mean(d, 1, true);
  EXPECT_FLOAT_EQ(open[0], 0.0f);            // (0 + 0 + 0) / 3, the end repeated
  EXPECT_FLOAT_EQ(open[9], 40.0f / 3.0f);    // (0 + 20 + 20) / 3
  EXPECT_FLOAT_EQ(closed[0], 20.0f / 3.0f);  // (20 + 0 + 0) / 3, wrapped
  EXPECT_FLOAT_EQ(closed[9], 20.0f / 3.0f);  // (0 + 20 + 0) / 3
  EXPECT_FLOAT_EQ(open[4], 10.0f / 3.0f);
}

TEST(StitchNames, SideFilesAreNamedFromTheBase) {
  struct Case {
    const char* base;
    const char* table;
  };
  const Case cases[] = {
      {"a.b.grd", "a.b_mismatch.dat"},
      {"stitched", "stitched_mismatch.dat"},
      {"out/run.1", "out/run_mismatch.dat"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(qel::stitch::side_file_name(k.base, "_mismatch.dat"), k.table) << k.base;
}

TEST(StitchMismatch, FixedWidthLinesWithAsterisksForWideValues) {
  const std::vector<qel::stitch::MismatchPoint> points{
      {1234.56, -78.94, 1.5f, 1.25f},
      {123456789.0, 2.0, 12345678.0f, -0.5f},
  };
  EXPECT_EQ(qel::stitch::mismatch_table(points),
            "Num,X,Y,grid1,grid2,grid1-grid2\n"
            "     1    1234.6     -78.9      1.5000      1.2500      0.2500\n"
            "     2**********       2.0************     -0.5000************\n");
}

struct WindowCase {
  const char* what;
  std::vector<double> x, y;
  float w, e;
  bool placed;
};

TEST(StitchWindow, OnTheMeshOrRefused) {
  // Mesh 0..100 by 0..50, cells of 2.
  const qel::stitch::Mesh mesh{0.0, 100.0, 2.0, 51, 0.0, 50.0, 2.0, 26};
  const WindowCase cases[] = {
      {"inside", {20, 60}, {25, 25}, 4.0f, 2.0f, true},
      {"east of the mesh", {120, 160}, {25, 25}, 4.0f, 2.0f, false},
      {"west of the mesh", {-80, -20}, {25, 25}, 4.0f, 2.0f, false},
      {"north of the mesh", {20, 60}, {70, 70}, 4.0f, 2.0f, false},
      {"south of the mesh", {20, 60}, {-20, -20}, 4.0f, 2.0f, false},
      {"lower than the band is wide", {20, 60}, {25, 25}, 60.0f, 0.0f, false},
  };
  for (const WindowCase& k : cases) {
    const auto m = qel::stitch::place_window(k.x, k.y, k.w + k.e, k.w, mesh, std::nullopt);
    EXPECT_EQ(m.has_value(), k.placed) << k.what;
  }
  const auto m = qel::stitch::place_window(std::vector<double>{21, 61}, std::vector<double>{25, 25},
                                           6.0f, 4.0f, mesh, std::nullopt);
  ASSERT_TRUE(m.has_value());
  EXPECT_DOUBLE_EQ(m->window.west, 14.0);  // 15 down to a whole cell
  EXPECT_DOUBLE_EQ(m->window.east, 66.0);  // 67 down to a whole cell
  EXPECT_DOUBLE_EQ(m->window.south, 18.0);
  EXPECT_DOUBLE_EQ(m->window.north, 30.0);
  EXPECT_EQ(m->window.nw, 27);
  EXPECT_EQ(m->window.nh, 7);
  EXPECT_EQ(m->col_first, 8);
  EXPECT_EQ(m->col_last, 34);
  EXPECT_EQ(m->row_first, 10);
  EXPECT_EQ(m->row_last, 16);

  // With smoothing the window grows to the levelled grid's extent within the mesh.
  const auto grown =
      qel::stitch::place_window(std::vector<double>{21, 61}, std::vector<double>{25, 25}, 6.0f,
                                4.0f, mesh, qel::stitch::Extent{-10.0, 40.0, 2.0, 80.0});
  ASSERT_TRUE(grown.has_value());
  EXPECT_DOUBLE_EQ(grown->window.west, 0.0);
  EXPECT_DOUBLE_EQ(grown->window.east, 66.0);
  EXPECT_DOUBLE_EQ(grown->window.south, 2.0);
  EXPECT_DOUBLE_EQ(grown->window.north, 50.0);
}

}  // namespace
