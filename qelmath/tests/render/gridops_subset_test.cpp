#include <gtest/gtest.h>

#include <string>

#include "../support/gridops_test_util.h"
#include "qelmath/qel_gridops.h"
#include "render/resample/grid_subset.h"

namespace {

using namespace gridops_test;
using qel::render::GridWindow;

// Valid cells only in columns 2..7 and rows 1..6 (0-based) of a 10 x 8 grid.
Grid island(int kx = 1) {
  return make_grid(
      10, 8,
      [](int c, int r) {
        return (c >= 2 && c <= 7 && r >= 1 && r <= 6) ? 1000.0f + 10.0f * r + c : D;
      },
      kx);
}

struct SubsetRun {
  int32_t status = 99;
  GridWindow w;
  Grid out;
  std::vector<uint8_t> bytes;
};

SubsetRun subset(const render_test::ScratchDir& dir, const Grid& g, GridWindow w) {
  const std::string in = (dir / "in.grd").string(), out = (dir / "out.grd").string();
  write_grid(in, g);
  std::filesystem::remove(out);
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  SubsetRun run;
  GRDSUB(in.data(), len(in), ih.data(), dh.data(), out.data(), len(out), &w.x1, &w.x2, &w.y1, &w.y2,
         &run.status);
  run.w = w;
  if (std::filesystem::exists(out)) {
    run.out = read_grid(out);
    run.bytes = render_test::read_all(out);
  }
  return run;
}

void expect_block(const SubsetRun& run, const Grid& g, int c1, int r1, int nc, int nr) {
  ASSERT_EQ(run.out.nc, nc);
  ASSERT_EQ(run.out.nr, nr);
  EXPECT_DOUBLE_EQ(run.out.x0, g.x0 + c1 * g.de);
  EXPECT_DOUBLE_EQ(run.out.y0, g.y0 + r1 * g.dv);
  EXPECT_DOUBLE_EQ(run.out.de, g.de);
  EXPECT_DOUBLE_EQ(run.out.dv, g.dv);
  for (int r = 0; r < nr; ++r)
    for (int c = 0; c < nc; ++c) EXPECT_EQ(run.out.at(c, r), g.at(c1 + c, r1 + r)) << c << "," << r;
}

TEST(GridopsSubset, NoWindowCropsToValidDataAndReturnsItsExtent) {
  render_test::ScratchDir dir;
  const Grid g = island();
  const SubsetRun run = subset(dir, g, {0, 0, 0, 0});
  ASSERT_EQ(run.status, 0);
  expect_block(run, g, 2, 1, 6, 6);
  EXPECT_DOUBLE_EQ(run.w.x1, 120);
  EXPECT_DOUBLE_EQ(run.w.x2, 170);
  EXPECT_DOUBLE_EQ(run.w.y1, 205);
  EXPECT_DOUBLE_EQ(run.w.y2, 230);
  // Header: ES 4, SF 2, KX copied, ZMULT 1, and the statistics of the 36 cells.
  EXPECT_EQ(i32_at(run.bytes, 0), 4);
  EXPECT_EQ(i32_at(run.bytes, 4), 2);
  EXPECT_EQ(i32_at(run.bytes, 16), 1);
  EXPECT_DOUBLE_EQ(render_test::f64(run.bytes, 68), 1.0);
  EXPECT_EQ(i32_at(run.bytes, 156), 36);
  EXPECT_EQ(f32_at(run.bytes, 160), 1012.0f);
  EXPECT_EQ(f32_at(run.bytes, 164), 1067.0f);
  EXPECT_EQ(f32_at(run.bytes, 168), D);
  EXPECT_EQ(run.bytes.size(), 512u + 36 * 4);
}

TEST(GridopsSubset, WindowsSelectColumnsAndRows) {
  render_test::ScratchDir dir;
  const Grid full = make_grid(12, 10, [](int c, int r) { return 100.0f * r + c; });
  {  // Direct window in the northern half; clipped to the grid on the east.
    const SubsetRun run = subset(dir, full, {131, 500, 226, 246});
    ASSERT_EQ(run.status, 0);
    expect_block(run, full, 3, 5, 9, 5);
    EXPECT_DOUBLE_EQ(run.w.x1, 131);  // a given window comes back unchanged
  }
  {  // Only an x window (Y1 > Y2): the rows follow the valid data inside those columns.
    const Grid g = island();
    const SubsetRun run = subset(dir, g, {100, 150, 1, 0});
    ASSERT_EQ(run.status, 0);
    expect_block(run, g, 0, 1, 6, 6);
    EXPECT_DOUBLE_EQ(run.w.y1, 205);
    EXPECT_DOUBLE_EQ(run.w.y2, 230);
    EXPECT_DOUBLE_EQ(run.w.x1, 100);
  }
  {  // A window of 3 cells gives -1 and no file.
    const SubsetRun run = subset(dir, full, {100, 130, 200, 245});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.grd"));
  }
  {  // A grid without any valid cell has no extent.
    const SubsetRun run = subset(dir, make_grid(8, 8, [](int, int) { return D; }), {0, 0, 0, 0});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.grd"));
  }
}

TEST(GridopsSubset, NorthFirstGridStaysNorthFirst) {
  render_test::ScratchDir dir;
  const Grid g = island(-2);
  const SubsetRun run = subset(dir, g, {0, 0, 0, 0});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.kx, -2);
  expect_block(run, g, 2, 1, 6, 6);
  // The first stored row is the north row of the block.
  EXPECT_EQ(f32_at(run.bytes, 512), g.at(2, 6));
}

TEST(GridopsSubset, StatisticsOfConstantBlockAndDoubleDummy) {
  render_test::ScratchDir dir;
  // Equal values and single-precision dummies, the header dummy being the double -1.0E32:
  // the count and range are written all the same.
  const Grid g = make_grid(7, 6, [](int c, int r) { return (c + r) % 3 == 0 ? D : 7.5f; });
  const SubsetRun run = subset(dir, g, {100, 160, 200, 225});
  ASSERT_EQ(run.status, 0);
  int valid = 0;
  for (float v : run.out.cells) valid += v == 7.5f;
  EXPECT_EQ(i32_at(run.bytes, 156), valid);
  EXPECT_EQ(f32_at(run.bytes, 160), 7.5f);
  EXPECT_EQ(f32_at(run.bytes, 164), 7.5f);
}

TEST(GridopsSubset, RefusesMissingShortOrOverwrittenInput) {
  render_test::ScratchDir dir;
  const Grid g = island();
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  const std::string in = (dir / "in.grd").string(), out = (dir / "out.grd").string();
  GridWindow w{0, 0, 0, 0};
  EXPECT_EQ(qel::render::grid_subset((dir / "none.grd").string(), ih, dh, out, w), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.grd"));
  EXPECT_FALSE(std::filesystem::exists(out));

  write_grid(in, g);
  const auto before = render_test::read_all(in);
  EXPECT_EQ(qel::render::grid_subset(in, ih, dh, in, w), -1);
  EXPECT_EQ(render_test::read_all(in), before);
  EXPECT_EQ(qel::render::grid_subset("", ih, dh, out, w), -1);
  EXPECT_EQ(qel::render::grid_subset(in, ih, dh, "", w), -1);

  std::filesystem::resize_file(in, 512 + 4 * 10 * 7);
  EXPECT_EQ(qel::render::grid_subset(in, ih, dh, out, w), -1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(GridopsSubset, SinglePrecisionTwinNarrowsLimitsAndHeader) {
  render_test::ScratchDir dir;
  Grid g = island();
  g.x0 = 100.1, g.y0 = 200.3;
  const std::string in = (dir / "in.grd").string(), out = (dir / "out.grd").string();
  write_grid(in, g);
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  qel::Shdr sh;
  for (size_t i = 0; i < sh.size(); ++i) sh[i] = static_cast<float>(dh[i]);
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  int32_t status = 99;
  GRDSUBS(in.data(), len(in), ih.data(), sh.data(), out.data(), len(out), &x1, &x2, &y1, &y2,
          &status);
  ASSERT_EQ(status, 0);
  const double sx0 = static_cast<double>(static_cast<float>(100.1));
  EXPECT_EQ(x1, static_cast<float>(sx0 + 2 * 10.0));
  EXPECT_EQ(x2, static_cast<float>(sx0 + 7 * 10.0));
  EXPECT_EQ(y1, static_cast<float>(static_cast<double>(static_cast<float>(200.3)) + 5.0));
  EXPECT_EQ(sh[qel::dh::X0], static_cast<float>(100.1));
}

TEST(GridopsLoad, ReadsCellsAsStoredAndRefusesMissingFiles) {
  render_test::ScratchDir dir;
  const Grid g = island(-2);
  const std::string in = (dir / "in.grd").string();
  write_grid(in, g);
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  std::vector<float> values(80, 0.0f);
  int32_t status = 99;
  GRDLOAD(in.data(), len(in), ih.data(), dh.data(), values.data(), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(values[0], g.at(0, 7));  // north row first, as stored
  EXPECT_EQ(values[12], g.at(2, 6));
  qel::Shdr sh{};
  const std::string none = (dir / "none.grd").string();
  GRDLOADS(none.data(), len(none), ih.data(), sh.data(), values.data(), &status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(std::filesystem::exists(none));
  GRDLOAD(" ", 1, ih.data(), dh.data(), values.data(), &status);
  EXPECT_EQ(status, -1);
  std::filesystem::resize_file(in, 600);
  GRDLOAD(in.data(), len(in), ih.data(), dh.data(), values.data(), &status);
  EXPECT_EQ(status, -1);
}

}  // namespace
