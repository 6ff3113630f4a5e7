#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "common/work_memory.h"
#include "qelmath/qel_colour.h"
#include "render/shading_derivatives.h"
#include "render/work_grid_access.h"
#include "../support/render_grid_fixture.h"
#include "../support/render_test_util.h"

namespace {

using namespace qel::render;
using render_test::D;

struct Derived {
  int32_t status = 99;
  std::vector<uint8_t> bytes;
  int nc = 0;
  // Code of record r (0 = north row), column j; y codes follow the x codes.
  int x(int r, int j) const {
    return static_cast<int16_t>(render_test::u16(bytes, 512 + 4 * nc * r + 2 * j));
  }
  int y(int r, int j) const {
    return static_cast<int16_t>(render_test::u16(bytes, 512 + 4 * nc * r + 2 * (nc + j)));
  }
};

Derived derive(const render_test::ScratchDir& dir, int nc,
               const std::vector<std::vector<float>>& rows, int kx = -2, double cw = 1,
               double ch = 1) {
  const auto grid = (dir / "g.grd").string();
  const auto sun = (dir / "g.sun").string();
  render_test::write_work_grid(grid, nc, rows, kx, cw, ch);
  qel::Ihdr ih;
  qel::Dhdr dh;
  EXPECT_EQ(read_work_grid_header(grid, ih, dh), 0);
  Derived d;
  d.nc = nc;
  GRDDRV(grid.data(), static_cast<int32_t>(grid.size()), ih.data(), dh.data(), sun.data(),
         static_cast<int32_t>(sun.size()), &d.status);
  if (std::filesystem::exists(sun)) d.bytes = render_test::read_all(sun);
  return d;
}

std::vector<std::vector<float>> plane(int nc, int nr, float east, float north) {
  std::vector<std::vector<float>> rows;
  for (int r = 0; r < nr; ++r) {
    std::vector<float> row;
    for (int c = 0; c < nc; ++c) row.push_back(east * c + north * r + 50.0f);
    rows.push_back(row);
  }
  return rows;
}

TEST(RenderShadingDerivatives, ShadeCurve) {
  const auto& t = slope_shade_table();
  EXPECT_EQ(t[0], 246);
  EXPECT_EQ(t[2047], 129);
  EXPECT_EQ(t[2048], 126);
  EXPECT_EQ(t[4094], 9);
  EXPECT_EQ(shade_code(-1.0), 246);
  EXPECT_EQ(shade_code(0.0), 129);
  EXPECT_EQ(shade_code(1.0), 9);
  EXPECT_EQ(shade_code(5.0), 9);
}

TEST(RenderShadingDerivatives, FileLayoutAndFlatGround) {
  render_test::ScratchDir dir;
  std::vector<std::vector<float>> rows(4, std::vector<float>(5, 7.0f));
  rows[1][2] = D;
  const Derived d = derive(dir, 5, rows, -2, 20.0, 30.0);
  ASSERT_EQ(d.status, 0);
  ASSERT_EQ(d.bytes.size(), 512u + 4 * 5 * 4);
  EXPECT_EQ(render_test::u32(d.bytes, 0), 2u);   // ES
  EXPECT_EQ(render_test::u32(d.bytes, 4), 0u);   // SF
  EXPECT_EQ(render_test::u32(d.bytes, 8), 10u);  // NE = 2 NC
  EXPECT_EQ(render_test::u32(d.bytes, 12), 4u);
  EXPECT_EQ(static_cast<int32_t>(render_test::u32(d.bytes, 16)), -2);
  EXPECT_EQ(render_test::f64(d.bytes, 20), 10.0);  // DE = CW / 2
  EXPECT_EQ(render_test::f64(d.bytes, 28), 30.0);
  EXPECT_EQ(render_test::f64(d.bytes, 36), 100.0);
  EXPECT_EQ(render_test::f64(d.bytes, 44), 200.0);
  for (int r = 0; r < 4; ++r)
    for (int j = 0; j < 5; ++j) {
      // Row 1 from the south is record 2; the south-row cell below it has neither
      // a south nor a north neighbour, so no rule applies there either.
      const bool hole = j == 2 && (r == 2 || r == 3);
      EXPECT_EQ(d.x(r, j), hole ? 0 : 129) << r << "," << j;
      EXPECT_EQ(d.y(r, j), hole ? 0 : 129) << r << "," << j;
    }
}

TEST(RenderShadingDerivatives, PlanesGiveSlopesOfTheirSense) {
  render_test::ScratchDir dir;
  Derived d = derive(dir, 6, plane(6, 5, 2.0f, 0.0f));
  ASSERT_EQ(d.status, 0);
  EXPECT_LT(d.x(2, 3), 129);
  EXPECT_EQ(d.y(2, 3), 129);
  d = derive(dir, 6, plane(6, 5, -2.0f, 0.0f));
  EXPECT_GT(d.x(2, 3), 129);

  // Rising north with slope s: the north row's inner cells see half of it. The scale
  // then settles at s / 0.8 (most slopes fill the top bin).
  const float s = 3.0f;
  d = derive(dir, 6, plane(6, 5, 0.0f, s));
  ASSERT_EQ(d.status, 0);
  const double scale = s / 0.8;
  for (int r = 0; r < 5; ++r)
    for (int j = 0; j < 6; ++j) {
      const bool half = r == 0 && j > 0 && j < 5;
      EXPECT_EQ(d.y(r, j), shade_code((half ? s / 2 : s) / scale)) << r << "," << j;
      EXPECT_EQ(d.x(r, j), 129);
    }

  // One cliff among gentle slopes: the scale shrinks to the 99 % point, so the gentle
  // slopes still shade strongly.
  auto rows = plane(40, 40, 1.0f, 0.0f);
  rows[20][20] = 1000.0f;
  d = derive(dir, 40, rows);
  ASSERT_EQ(d.status, 0);
  EXPECT_LT(d.x(5, 5), 60);
}

TEST(RenderShadingDerivatives, StorageOrderAndMemoryFormDoNotChangeTheFile) {
  render_test::ScratchDir dir;
  auto rows = plane(7, 6, 1.5f, -0.7f);
  rows[2][3] = D;
  rows[5][0] = D;
  const Derived north_first = derive(dir, 7, rows, -2);
  const Derived south_first = derive(dir, 7, rows, 1);
  ASSERT_EQ(north_first.status, 0);
  EXPECT_EQ(north_first.bytes, south_first.bytes);

  qel::set_work_memory_budget(7 * 4 * 2);  // two rows fit, two grids do not
  const Derived scratch = derive(dir, 7, rows, -2);
  qel::set_work_memory_budget(-1);
  ASSERT_EQ(scratch.status, 0);
  EXPECT_EQ(scratch.bytes, north_first.bytes);
}

TEST(RenderShadingDerivatives, GridsWithoutSlopes) {
  render_test::ScratchDir dir;
  Derived d = derive(dir, 1, {{1}, {5}, {9}});
  ASSERT_EQ(d.status, 0);
  ASSERT_EQ(d.bytes.size(), 512u + 3 * 4);
  for (size_t i = 512; i < d.bytes.size(); ++i) EXPECT_EQ(d.bytes[i], 0);

  // A single row: one-sided x slopes, y slope 0.
  d = derive(dir, 4, {{0, 1, 2, 3}});
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.y(0, 1), 129);
  EXPECT_LT(d.x(0, 0), 129);
}

TEST(RenderShadingDerivatives, RefusalsLeaveNoFile) {
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  const auto sun = (dir / "g.sun").string();
  render_test::write_work_grid(grid, 3, plane(3, 3, 1, 1));
  qel::Ihdr ih;
  qel::Dhdr dh;
  ASSERT_EQ(read_work_grid_header(grid, ih, dh), 0);
  auto call = [&](const std::string& in, qel::Ihdr h, const std::string& out) {
    int32_t st = 99;
    GRDDRV(in.data(), static_cast<int32_t>(in.size()), h.data(), dh.data(), out.data(),
           static_cast<int32_t>(out.size()), &st);
    return st;
  };
  qel::Ihdr other = ih;
  other[qel::ih::FORMAT] = qel::GRID_FORMAT_GXF;
  EXPECT_EQ(call(grid, other, sun), -1);
  EXPECT_EQ(call((dir / "none.grd").string(), ih, sun), -1);
  EXPECT_EQ(call("", ih, sun), -1);
  EXPECT_EQ(call(grid, ih, "  "), -1);
  EXPECT_FALSE(std::filesystem::exists(sun));
  std::filesystem::resize_file(grid, 512 + 20);  // shorter than its header says
  EXPECT_EQ(call(grid, ih, sun), -1);
  EXPECT_FALSE(std::filesystem::exists(sun));
  // Nothing but the (absent) output is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // The single-precision form writes the same file.
  render_test::write_work_grid(grid, 3, plane(3, 3, 1, 1));
  ASSERT_EQ(call(grid, ih, sun), 0);
  const auto expected = render_test::read_all(sun);
  qel::Shdr sh;
  for (size_t i = 0; i < sh.size(); ++i) sh[i] = static_cast<float>(dh[i]);
  const auto sun2 = (dir / "h.sun").string();
  int32_t st = 99;
  GRDDRVS(grid.data(), static_cast<int32_t>(grid.size()), ih.data(), sh.data(), sun2.data(),
          static_cast<int32_t>(sun2.size()), &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(render_test::read_all(sun2), expected);
}

}  // namespace
