#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gridio/grid_format.h"
#include "../support/gridops_test_util.h"
#include "qelmath/qel_gridops.h"
#include "render/resample/grid_resample.h"

namespace {

using namespace gridops_test;
using qel::render::GridWindow;
namespace fs = std::filesystem;

// A plane, which the point-value service reproduces exactly wherever it samples.
float resample_plane(double x, double y) { return static_cast<float>(3.0 + 0.5 * x - 0.25 * y); }

Grid plane_grid(int nc, int nr, int kx = 1) {
  Grid g = make_grid(
      nc, nr, [](int, int) { return 0.0f; }, kx);
  for (int r = 0; r < nr; ++r)
    for (int c = 0; c < nc; ++c) g.at(c, r) = resample_plane(g.x0 + c * g.de, g.y0 + r * g.dv);
  return g;
}

struct ResampleCase {
  render_test::ScratchDir dir;
  std::string in = (dir / "in.grd").string(), out = (dir / "out.grd").string();
  qel::Ihdr ih;
  qel::Dhdr dh;
  explicit ResampleCase(const Grid& g) {
    write_grid(in, g);
    records(g, ih, dh);
  }
  int32_t resample(GridWindow& w, double dx, double dy) {
    int32_t status = 99;
    GRDRESAMP(in.data(), len(in), ih.data(), dh.data(), out.data(), len(out), &w.x1, &w.x2, &dx,
              &w.y1, &w.y2, &dy, &status);
    return status;
  }
};

TEST(GridopsResample, UnchangedCellSizesCopyAsTheSubsetDoes) {
  ResampleCase s(make_grid(
      12, 9, [](int c, int r) { return (c + r) % 5 == 0 ? D : 10.0f * c + r; }, -2));
  GridWindow w{112, 175, 205, 238};
  ASSERT_EQ(s.resample(w, 10, 5), 0);
  const auto resampled = render_test::read_all(s.out);
  const std::string sub = (s.dir / "sub.grd").string();
  GridWindow w2{112, 175, 205, 238};
  int32_t status = 99;
  GRDSUB(s.in.data(), len(s.in), s.ih.data(), s.dh.data(), sub.data(), len(sub), &w2.x1, &w2.x2,
         &w2.y1, &w2.y2, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(resampled, render_test::read_all(sub));
}

TEST(GridopsResample, NewCellSizesSampleTheInputAtTheOutputNodes) {
  struct Case {
    int kx;
    double dx, dy;
    int ne, nv;
  };
  // 10 x 10 block: 3 x DE gives 3 columns (truncated), 2 x DE gives 5.
  const Case cases[] = {
      {1, 30, 5, 3, 10}, {1, 20, 5, 5, 10}, {-2, 20, 7.5, 5, 6}, {-2, 5, 2.5, 20, 20}};
  for (const Case& k : cases) {
    ResampleCase s(plane_grid(10, 10, k.kx));
    GridWindow w{100, 190, 200, 245};
    ASSERT_EQ(s.resample(w, k.dx, k.dy), 0);
    const Grid out = read_grid(s.out);
    ASSERT_EQ(out.nc, k.ne);
    ASSERT_EQ(out.nr, k.nv);
    EXPECT_EQ(out.kx, k.kx);
    EXPECT_EQ(out.de, k.dx);
    EXPECT_EQ(out.dv, k.dy);
    for (int r = 0; r < out.nr; ++r)
      for (int c = 0; c < out.nc; ++c)
        EXPECT_NEAR(out.at(c, r), resample_plane(100 + c * k.dx, 200 + r * k.dy), 1e-4)
            << c << "," << r;
    // The statistics follow the written values.
    const auto bytes = render_test::read_all(s.out);
    EXPECT_EQ(i32_at(bytes, 156), k.ne * k.nv);
    EXPECT_NEAR(f32_at(bytes, 164), resample_plane(100 + (k.ne - 1) * k.dx, 200), 1e-4);
  }
}

TEST(GridopsResample, WindowsAndTheSinglePrecisionEntry) {
  const Grid g =
      make_grid(10, 8, [](int c, int r) { return c >= 2 && r >= 1 && r <= 6 ? 1.0f * c : D; });
  ResampleCase s(g);
  GridWindow w{0, 0, 0, 0};
  ASSERT_EQ(s.resample(w, 20, 5), 0);
  EXPECT_DOUBLE_EQ(w.x1, 120);
  EXPECT_DOUBLE_EQ(w.x2, 190);
  EXPECT_DOUBLE_EQ(w.y1, 205);
  EXPECT_DOUBLE_EQ(w.y2, 230);
  EXPECT_EQ(read_grid(s.out).nc, 4);

  qel::Shdr sh;
  for (size_t i = 0; i < sh.size(); ++i) sh[i] = static_cast<float>(s.dh[i]);
  const float x1 = 0, x2 = 0, y1 = 0, y2 = 0, dx = 20, dy = 5;
  int32_t status = 99;
  GRDRESAMPS(s.in.data(), len(s.in), s.ih.data(), sh.data(), s.out.data(), len(s.out), &x1, &x2,
             &dx, &y1, &y2, &dy, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_grid(s.out).nc, 4);
  EXPECT_EQ(x1, 0.0f);  // the caller's window is left as it was
  EXPECT_EQ(y2, 0.0f);
}

TEST(GridopsResample, RefusesBeforeWritingAnything) {
  ResampleCase s(plane_grid(10, 10));
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double dx, dy;
    GridWindow w;
  };
  const Case cases[] = {
      {0, 5, {100, 190, 200, 245}},   {-10, 5, {100, 190, 200, 245}},
      {nan, 5, {100, 190, 200, 245}}, {10, inf, {100, 190, 200, 245}},
      {1e6, 5, {100, 190, 200, 245}},  // no column fits
      {20, 5, {100, 130, 200, 245}},   // 3 columns wide
  };
  for (const Case& k : cases) {
    GridWindow w = k.w;
    EXPECT_EQ(s.resample(w, k.dx, k.dy), -1) << k.dx << " " << k.dy;
    EXPECT_FALSE(fs::exists(s.out));
  }
  GridWindow w{100, 190, 200, 245};
  EXPECT_EQ(qel::render::grid_resample(s.in, s.ih, s.dh, s.in, w, 20, 5), -1);
  EXPECT_EQ(qel::render::grid_resample((s.dir / "none.grd").string(), s.ih, s.dh, s.out, w, 20, 5),
            -1);
  EXPECT_FALSE(fs::exists(s.out));
}

TEST(GridopsResample, RefusedFormatGivesACompleteGridOfDummies) {
  ResampleCase s(plane_grid(10, 10));
  s.ih[qel::ih::FORMAT] = qel::GRID_FORMAT_BIL;
  GridWindow w{100, 190, 200, 245};
  EXPECT_EQ(s.resample(w, 20, 10), -1);
  const Grid out = read_grid(s.out);
  ASSERT_EQ(out.nc * out.nr, 25);
  for (float v : out.cells) EXPECT_EQ(v, D);
  EXPECT_EQ(i32_at(render_test::read_all(s.out), 156), 0);
}

}  // namespace
