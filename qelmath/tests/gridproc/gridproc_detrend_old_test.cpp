// The older detrending routine: outline fit in stored row order, outputs stored from the
// south, and the plane at the valid cells in its second output.
#include <gtest/gtest.h>

#include <string>

#include "../support/gridproc_detrend_test_util.h"
#include "qelmath/qel_detrend.h"

namespace {

namespace fs = std::filesystem;
using detrend_test::kDummy;
using detrend_test::Point;
using gridfile_test::ScratchDir;

struct OldDetrendOutcome {
  int32_t status;
  float mean, a0, ax, ay;
};

OldDetrendOutcome run_old(const fs::path& grid, const fs::path& output) {
  OldDetrendOutcome o{55, 77, 77, 77, 77};
  const std::string g = grid.string(), out = output.string();
  GRID_DETREND_OLD(g.data(), static_cast<int32_t>(g.size()), out.data(),
                   static_cast<int32_t>(out.size()), &o.mean, &o.a0, &o.ax, &o.ay, &o.status);
  return o;
}

// Cells in stored order (row k from the first stored row), dummies where `hole` says.
constexpr int kOldCols = 7, kOldRows = 6;
constexpr double kOldDx = 2.0, kOldDy = 0.5;
bool hole(int c, int k) {
  return c + k < 2 || (c == 3 && k == 2) || (k == 4 && c >= 4) || (c == 6 && k == 0);
}
double value(int c, int k) { return 40.0 + 1.5 * c - 3.0 * k + ((c * 5 + k * 3) % 7); }

std::vector<float> stored_cells() {
  std::vector<float> cells;
  for (int k = 0; k < kOldRows; ++k)
    for (int c = 0; c < kOldCols; ++c)
      cells.push_back(hole(c, k) ? kDummy : static_cast<float>(value(c, k)));
  return cells;
}

float at(const std::vector<uint8_t>& b, int c, int k) {
  return gridfile_test::at<float>(b, 512 + 4 * static_cast<size_t>(k * kOldCols + c));
}

// The outline of the holed grid: each row's end cells and the cells between them that
// end their column, once per row; rows with one valid cell add nothing.
std::vector<Point> outline(int kx) {
  std::vector<int> cfirst(kOldCols, -1), clast(kOldCols, -1);
  for (int k = 0; k < kOldRows; ++k)
    for (int c = 0; c < kOldCols; ++c)
      if (!hole(c, k)) {
        if (cfirst[c] < 0) cfirst[c] = k;
        clast[c] = k;
      }
  std::vector<Point> pts;
  for (int k = 0; k < kOldRows; ++k) {
    int first = -1, last = -1;
    for (int c = 0; c < kOldCols; ++c)
      if (!hole(c, k)) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0 || first >= last) continue;
    const double y = kx == 1 ? k * kOldDy : (kOldRows - k) * kOldDy;
    for (int c = first; c <= last; ++c)
      if (c == first || c == last || cfirst[c] == k || clast[c] == k)
        pts.push_back({c * kOldDx, y, value(c, k)});
  }
  return pts;
}

TEST(GridDetrendOld, OutlineFitMirroredRowsAndPlaneAtValidCells) {
  for (int kx : {1, -2}) {
    SCOPED_TRACE(kx);
    ScratchDir dir;
    qel::geosoft::Header h = gridfile_test::real_header(kOldCols, kOldRows, kx);
    h.de = kOldDx, h.dv = kOldDy;
    gridfile_test::write_grid<float>(dir / "in.grd", h, stored_cells());
    const OldDetrendOutcome o = run_old(dir / "in.grd", dir / "out.v1.grd");
    ASSERT_EQ(o.status, 0);
    const auto want = detrend_test::reference_plane(outline(kx));
    EXPECT_NEAR(o.a0, want[0], 1e-4);
    EXPECT_NEAR(o.ax, want[1], 1e-5);
    EXPECT_NEAR(o.ay, want[2], 1e-5);

    const auto in = gridfile_test::read_bytes(dir / "in.grd");
    const auto out = gridfile_test::read_bytes(dir / "out.v1.grd");
    const auto side = gridfile_test::read_bytes(dir / "out_detrend.grd");
    ASSERT_EQ(out.size(), in.size());
    ASSERT_EQ(side.size(), in.size());
    EXPECT_EQ(gridfile_test::at<int32_t>(out, 16), 1);
    EXPECT_EQ(gridfile_test::at<int32_t>(side, 16), 1);
    EXPECT_TRUE(std::equal(in.begin() + 20, in.begin() + 512, out.begin() + 20));
    for (int k = 0; k < kOldRows; ++k) {
      const int ko = kx == 1 ? k : kOldRows - 1 - k;  // where stored row k lands
      const double y = kx == 1 ? k * kOldDy : (kOldRows - k) * kOldDy;
      for (int c = 0; c < kOldCols; ++c) {
        const double plane = double{o.a0} + c * kOldDx * o.ax + double{o.ay} * y;
        if (hole(c, k)) {
          EXPECT_EQ(at(out, c, ko), kDummy);
          EXPECT_EQ(at(side, c, ko), kDummy);
        } else {
          EXPECT_NEAR(at(out, c, ko), value(c, k) - plane, 1e-4) << c << "," << k;
          EXPECT_NEAR(at(side, c, ko), plane, 1e-4) << c << "," << k;
        }
      }
    }
  }
}

TEST(GridDetrendOld, StatusesLeaveNoFile) {
  ScratchDir dir;
  qel::geosoft::Header h = gridfile_test::real_header(3, 2);
  gridfile_test::write_grid<float>(dir / "empty.grd", h, std::vector<float>(6, kDummy));
  gridfile_test::write_grid<float>(dir / "in.grd", h, {1, 2, 3, 4, 5, 6});
  gridfile_test::write_grid<int16_t>(dir / "int.grd", h, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(run_old(dir / "none.grd", dir / "o.grd").status, -999);
  const OldDetrendOutcome none = run_old(dir / "empty.grd", dir / "o.grd");
  EXPECT_EQ(none.status, -1);
  EXPECT_EQ(none.mean, 0.0f);
  EXPECT_EQ(none.a0, 77.0f);
  EXPECT_EQ(run_old(dir / "int.grd", dir / "o.grd").status, -996);
  EXPECT_EQ(run_old(dir / "in.grd", dir / "in.grd").status, -998);
  EXPECT_EQ(run_old(dir / "in.grd", dir / "no" / "o.grd").status, -998);
  EXPECT_FALSE(fs::exists(dir / "o.grd"));
  EXPECT_FALSE(fs::exists(dir / "o_detrend.grd"));
  EXPECT_EQ(gridfile_test::read_bytes(dir / "in.grd").size(), 512u + 24u);
}

}  // namespace
