#include <gtest/gtest.h>

#include <string>

#include "gridio/grid_format.h"
#include "../support/gridops_test_util.h"
#include "qelmath/qel_gridops.h"
#include "render/masks/depth_mask.h"
#include "render/masks/grid_value_mask.h"

namespace {

using namespace gridops_test;
namespace fs = std::filesystem;

struct TwoGrids {
  render_test::ScratchDir dir;
  std::string target = (dir / "target.grd").string(), mask = (dir / "mask.grd").string();
  qel::Ihdr ih1, ih2;
  qel::Dhdr dh1, dh2;
  TwoGrids(const Grid& t, const Grid& m) {
    write_grid(target, t);
    write_grid(mask, m);
    records(t, ih1, dh1);
    records(m, ih2, dh2);
  }
  int32_t mask_op(int32_t op) {
    int32_t status = 99;
    GRDMSKOP(&op, target.data(), len(target), ih1.data(), dh1.data(), mask.data(), len(mask),
             ih2.data(), dh2.data(), &status);
    return status;
  }
  int32_t mask_depth(int32_t mode) {
    int32_t status = 99;
    GRDMSK2(&mode, target.data(), len(target), ih1.data(), dh1.data(), mask.data(), len(mask),
            ih2.data(), dh2.data(), &status);
    return status;
  }
};

// Target: 10 x 10 cells at x 100..190, y 200..290 (spacing 10), one dummy. Mask: 6 x 5 at
// x 120..170, y 220..260 on the same nodes, value 10c + r + 1.
Grid target_grid(int kx) {
  Grid g = make_grid(
      10, 10, [](int c, int r) { return c == 9 && r == 9 ? D : 1.0f + c; }, kx);
  g.dv = 10;
  return g;
}
Grid mask_grid() {
  Grid m = make_grid(6, 5, [](int c, int r) { return 10.0f * c + r + 1.0f; });
  m.x0 = 120, m.y0 = 220, m.dv = 10;
  return m;
}

TEST(GridopsValueMask, OperationsOnSampledMaskValues) {
  // Mask value at target cell (c, r) inside the mask: 10 (c - 2) + (r - 2) + 1.
  struct Case {
    int32_t op;
    bool (*blank)(bool in_mask, float z);
  };
  const Case cases[] = {
      {0, [](bool in, float) { return !in; }},
      {1, [](bool in, float) { return in; }},
      {2, [](bool in, float z) { return !in || z < 22.0f; }},  // DHDR2(14) = 22 itself is kept
      {3, [](bool in, float z) { return !in || z > 33.0f; }},
      {9, [](bool in, float) { return !in; }},
  };
  for (int kx : {1, -2}) {
    for (const Case& k : cases) {
      const Grid t = target_grid(kx);
      TwoGrids g(t, mask_grid());
      g.dh2[qel::dh::HIST_LO] = 22.0, g.dh2[qel::dh::HIST_HI] = 33.0;
      const auto mask_before = render_test::read_all(g.mask);
      ASSERT_EQ(g.mask_op(k.op), 0);
      const Grid out = read_grid(g.target);
      for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
          const bool in_mask = c >= 2 && c <= 7 && r >= 2 && r <= 6;
          const float z = 10.0f * (c - 2) + (r - 2) + 1.0f;
          // Rows north or south of the mask are blanked by every operation but 1.
          const bool row_outside = r < 2 || r > 6;
          const bool blank = row_outside ? k.op != 1 : k.blank(in_mask, z);
          EXPECT_EQ(out.at(c, r), blank ? D : t.at(c, r))
              << "op " << k.op << " kx " << kx << " " << c << "," << r;
        }
      EXPECT_EQ(render_test::read_all(g.mask), mask_before);
    }
  }
}

TEST(GridopsValueMask, RefusesTouchingExtentsAndMismatchedFiles) {
  Grid m = mask_grid();
  m.x0 = 190;  // touches the target's east column only
  {
    TwoGrids g(target_grid(1), m);
    const auto before = render_test::read_all(g.target);
    EXPECT_EQ(g.mask_op(0), -1);
    EXPECT_EQ(g.mask_depth(1), -1);
    EXPECT_EQ(render_test::read_all(g.target), before);
  }
  {
    TwoGrids g(target_grid(1), mask_grid());
    const auto before = render_test::read_all(g.target);
    g.ih2[qel::ih::NY] = 6;  // the mask file holds 5 rows
    EXPECT_EQ(g.mask_op(0), -1);
    EXPECT_EQ(g.mask_depth(0), -1);
    g.ih2[qel::ih::NY] = 5;
    fs::remove(g.mask);
    EXPECT_EQ(g.mask_op(0), -1);
    EXPECT_FALSE(fs::exists(g.mask));
    EXPECT_EQ(render_test::read_all(g.target), before);
    int32_t op = 0, status = 99;
    GRDMSKOP(&op, "", 0, g.ih1.data(), g.dh1.data(), g.mask.data(), len(g.mask), g.ih2.data(),
             g.dh2.data(), &status);
    EXPECT_EQ(status, -1);
  }
  {  // A mask of a format the point-value service refuses: rows inside its range stay.
    TwoGrids g(target_grid(1), mask_grid());
    g.ih2[qel::ih::FORMAT] = qel::GRID_FORMAT_BIP;
    EXPECT_EQ(g.mask_op(0), -1);
    const Grid out = read_grid(g.target);
    EXPECT_EQ(out.at(0, 4), 1.0f);
    EXPECT_EQ(out.at(0, 0), D);
  }
}

TEST(GridopsDepthMask, MaskClosesUpwardWithMarkersInModeTwo) {
  constexpr float V = 5.0f;
  // 5 columns, 4 rows, south row first.
  const std::vector<float> start = {
      V, V,        V, V, V,                    // south row
      D, V,        V, D, D,                    // two values: margins marked in mode 2
      D, -1500.0f, D, D, D, D, D, 7.0f, D, D,  // one value: no margins
  };
  struct Case {
    int32_t mode;
    std::vector<float> want;
  };
  const Case cases[] = {
      {1, {V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V, V}},
      {2, {V, V, V, V, V, D, V, V, D, D, D, D, V, D, D, D, D, 7.0f, D, D}},
  };
  for (const Case& k : cases) {
    for (int sense : {1, -2}) {
      qel::Ihdr ih{};
      ih[qel::ih::NX] = 5, ih[qel::ih::NY] = 4, ih[qel::ih::SENSE] = sense;
      std::vector<float> cells(20);
      for (int i = 0; i < 4; ++i)  // storage order
        for (int j = 0; j < 5; ++j)
          cells[static_cast<size_t>(i * 5 + j)] =
              start[static_cast<size_t>((sense == 1 ? i : 3 - i) * 5 + j)];
      qel::render::close_mask_upward(k.mode, ih, cells);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
          EXPECT_EQ(cells[static_cast<size_t>(i * 5 + j)],
                    k.want[static_cast<size_t>((sense == 1 ? i : 3 - i) * 5 + j)])
              << "mode " << k.mode << " sense " << sense << " " << j << "," << i;
    }
  }
}

TEST(GridopsDepthMask, OwnCoordinatesAndNorthEdge) {
  // Mode 0: mask 8 x 5 on the target's nodes (y 200..240), columns 0..2 without any value,
  // column 6 valid only in its south row, the others valid from row 1 up. The target
  // reaches to y 290: its cells north of the mask are sampled on the mask's north row.
  Grid m = make_grid(8, 5, [](int c, int r) {
    if (c <= 2) return D;
    if (c == 6) return r == 0 ? 4.0f : D;
    return r >= 1 ? 4.0f : D;
  });
  m.dv = 10;
  Grid t = make_grid(
      8, 10, [](int c, int) { return 1.0f + c; }, -2);
  t.dv = 10;
  TwoGrids g(t, m);
  ASSERT_EQ(g.mask_depth(0), 0);
  const Grid out = read_grid(g.target);
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(out.at(c, r), D) << c << "," << r;
    // Column 6 closed upward from its south cell; rows above y 240 on the north edge.
    for (int c = 5; c <= 7; ++c)
      if (r >= 3) {
        EXPECT_EQ(out.at(c, r), t.at(c, r)) << c << "," << r;
      }
  }
  EXPECT_EQ(out.at(5, 0), D);  // below the lowest valid mask cell of column 5
  EXPECT_EQ(read_grid(g.mask).cells, m.cells);
}

TEST(GridopsDepthMask, DepthBelowTheTopOfEachColumn) {
  // Mask in depth: y -80..0, valid from -40 up. Target columns have their tops at
  // different rows (cells above the top are dummies); x overlap is all that mode 1 needs.
  Grid m = make_grid(10, 9, [](int, int r) { return r >= 4 ? 2.0f : D; });
  m.y0 = -80, m.dv = 10;
  const int top_row[10] = {9, 8, 7, 9, 6, 9, 9, 5, 9, 9};
  Grid t = make_grid(10, 10, [&](int c, int r) { return r <= top_row[c] ? 1.0f : D; });
  t.dv = 10;
  TwoGrids g(t, m);
  EXPECT_EQ(g.mask_depth(0), -1);  // mode 0 needs the y ranges to overlap too
  ASSERT_EQ(g.mask_depth(1), 0);
  const Grid out = read_grid(g.target);
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r <= top_row[c]; ++r) {
      const int depth = (r - top_row[c]) * 10;
      if (depth <= -50) {
        EXPECT_EQ(out.at(c, r), D) << c << "," << r;
      } else if (depth >= -20) {
        EXPECT_EQ(out.at(c, r), 1.0f) << c << "," << r;
      }
    }
}

}  // namespace
