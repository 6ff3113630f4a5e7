// Plane removal from a grid window, in memory and through the grid's file, with the
// frame the detrending fit reports.
#include <gtest/gtest.h>

#include <string>

#include "common/byte_file.h"
#include "gridproc/detrend/grid_detrend.h"
#include "gridproc/detrend/grid_trend_removal.h"
#include "../support/gridproc_detrend_test_util.h"

namespace {

namespace fs = std::filesystem;
using detrend_test::kDummy;
using gridfile_test::ScratchDir;
using resample_test::read_grid;

constexpr int kRemovalCols = 6, kRemovalRows = 5;
constexpr float kNearDummy = -5.0E31f;  // neither valid nor the dummy: still corrected

float cell(int c, int r) {
  if (c == 2 && r == 2) return kDummy;
  if (c == 3 && r == 1) return kNearDummy;
  return static_cast<float>(10 * r + c);
}

// The expected grid after removal; r counted from the south.
float expected(const qel::TrendWindow& w, const qel::Plane& p, int c, int r) {
  const float v = cell(c, r);
  const int i = c - w.ic + 1, m = r - w.ir + 1;
  if (i < 1 || i > w.nc || m < 1 || m > w.nr || !(v > kDummy)) return v;
  const double y = w.sense == 1 ? w.dy * (m - 1) : w.dy * (w.nr - m + 1);
  return static_cast<float>(v - double{p.a0} - double{p.ay} * y - double{p.ax} * w.dx * (i - 1));
}

struct WindowCase {
  int32_t sense;
  bool in_memory;
};

TEST(GridTrendRemoval, WindowCellsLoseThePlaneInEitherMode) {
  const qel::Plane p{1.5f, 0.25f, -0.75f};
  const WindowCase cases[] = {{1, true}, {1, false}, {-2, true}, {-2, false}};
  for (const WindowCase& wc : cases) {
    SCOPED_TRACE(testing::Message() << "sense " << wc.sense << " memory " << wc.in_memory);
    const qel::TrendWindow w{3, 3, 2.0, 4.0, wc.sense, kRemovalCols, kRemovalRows, 2, 1};
    ScratchDir dir;
    detrend_test::write_real_grid(dir / "g.grd", kRemovalCols, kRemovalRows, wc.sense, 2.0, 4.0,
                                  cell);
    std::vector<float> grid;
    if (wc.in_memory) {
      for (int r = 0; r < kRemovalRows; ++r)
        for (int c = 0; c < kRemovalCols; ++c) grid.push_back(cell(c, r));
      ASSERT_TRUE(qel::grdext_remove_trend(nullptr, w, true, grid, p, 1));
    } else {
      qel::ByteFile f;
      ASSERT_TRUE(f.open(dir / "g.grd", qel::ByteFile::Mode::Update));
      grid.assign(kRemovalCols, 0.0f);
      ASSERT_TRUE(qel::grdext_remove_trend(&f, w, false, grid, p, 0));
    }
    const auto g = read_grid(dir / "g.grd");
    for (int r = 0; r < kRemovalRows; ++r)
      for (int c = 0; c < kRemovalCols; ++c) {
        const float got =
            wc.in_memory ? grid[static_cast<size_t>(r * kRemovalCols + c)] : g.at(c, r);
        EXPECT_FLOAT_EQ(got, expected(w, p, c, r)) << c << "," << r;
      }
  }
}

TEST(GridTrendRemoval, NothingToRemoveOrNoRoomChangesNothing) {
  const qel::Plane p{1.0f, 1.0f, 1.0f};
  std::vector<float> grid(kRemovalCols * kRemovalRows, 3.0f);
  const qel::TrendWindow w{kRemovalCols, kRemovalRows, 1.0, 1.0, 1,
                           kRemovalCols, kRemovalRows, 0,   0};
  for (int32_t option : {2, 5}) {
    EXPECT_TRUE(qel::grdext_remove_trend(nullptr, w, true, grid, p, option));
    EXPECT_EQ(grid, std::vector<float>(kRemovalCols * kRemovalRows, 3.0f));
  }
  const qel::TrendWindow outside{4, 3, 1.0, 1.0, 1, kRemovalCols, kRemovalRows, 3, 0};
  EXPECT_FALSE(qel::grdext_remove_trend(nullptr, outside, true, grid, p, 0));
  std::vector<float> small(kRemovalCols * kRemovalRows - 1, 3.0f);
  EXPECT_FALSE(qel::grdext_remove_trend(nullptr, w, true, small, p, 0));
  EXPECT_EQ(grid, std::vector<float>(kRemovalCols * kRemovalRows, 3.0f));
}

// The plane fitted by detrending and removed here leaves zeros whatever the row order.
TEST(GridTrendRemoval, FitThenRemovalLeavesZerosForBothSenses) {
  for (int32_t sense : {1, -2}) {
    SCOPED_TRACE(sense);
    ScratchDir dir;
    detrend_test::write_real_grid(
        dir / "g.grd", kRemovalCols, kRemovalRows, sense, 2.0, 4.0, [](int c, int r) {
          return (c == 4 && r == 3) ? kDummy : 7.0 + 0.5 * c * 2.0 + 0.125 * r * 4.0;
        });
    qel::DetrendResult fit;
    ASSERT_EQ(qel::detrend_grid_plane(1, (dir / "g.grd").string(), "", fit), 0);
    qel::ByteFile f;
    ASSERT_TRUE(f.open(dir / "g.grd", qel::ByteFile::Mode::Update));
    std::vector<float> row(kRemovalCols);
    const qel::TrendWindow w{kRemovalCols, kRemovalRows, 2.0, 4.0, sense,
                             kRemovalCols, kRemovalRows, 0,   0};
    ASSERT_TRUE(qel::grdext_remove_trend(&f, w, false, row, fit.plane, 1));
    f.close();
    const auto g = read_grid(dir / "g.grd");
    for (int r = 0; r < kRemovalRows; ++r)
      for (int c = 0; c < kRemovalCols; ++c) {
        if (c == 4 && r == 3) {
          EXPECT_EQ(g.at(c, r), kDummy);
        } else {
          EXPECT_NEAR(g.at(c, r), 0.0, 1e-5) << c << "," << r;
        }
      }
  }
}

}  // namespace
