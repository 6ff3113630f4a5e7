// The output window of a transform run: holes, trend restoration, the three write
// modes, the reported range, and removal then restoration through the padded grid.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "qelmath/qel_transform_grids.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "../support/transform_grids_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace transform_grids_test;

struct Window {
  int32_t code = 101;
  int32_t holes = -1;
  int32_t mode = 0;
  int32_t sense = 1;
  int32_t extmode = 2;
  float dummy = D;
  int32_t nx = 5, ny = 4, nxp = 11, nyp = 9, px = 3, py = 2;
  float c0 = 40.0f, cx = 0.5f, cy = -0.25f;
};

class GridArrayOutput : public ::testing::Test {
 protected:
  kestrine::testing::ScratchFolder dir;
  TestGrid input;
  TestGrid work;

  // The input with two holes and a work grid whose cells tell where they came from.
  void make_grids(const Window& w) {
    input = TestGrid{w.nx, w.ny, w.sense};
    for (int32_t r = 0; r < w.ny; ++r) {
      for (int32_t i = 0; i < w.nx; ++i) input.z.push_back(static_cast<float>(i + 10 * r));
    }
    input.at(1, 1) = D;
    input.at(4, 3) = D;
    work = TestGrid{w.nxp, w.nyp, w.sense};
    for (int32_t r = 0; r < w.nyp; ++r) {
      for (int32_t i = 0; i < w.nxp; ++i)
        work.z.push_back(1000.0f + static_cast<float>(i + 100 * r));
    }
    write_grid(dir / "input.grd", input);
    write_grid(dir / "work.grd", work);
  }

  // Runs the writer on the two grids opened read-only on units.
  std::pair<float, float> run(const fs::path& out, const Window& w) {
    auto& units = qel::UnitTable::instance();
    const int32_t iu = units.free_unit();
    EXPECT_TRUE(units.open(iu, dir / "input.grd", qel::ByteFile::Mode::Read));
    const int32_t wu = units.free_unit();
    EXPECT_TRUE(units.open(wu, dir / "work.grd", qel::ByteFile::Mode::Read));
    const double xylim[4] = {input.x0, input.x0 + (w.nx - 1) * input.dx, input.y0,
                             input.y0 + (w.ny - 1) * input.dy};
    float zmin = 0.0f, zmax = 0.0f;
    const std::string o = out.string();
    WRITE_GRID_ARRAY(o.c_str(), static_cast<int32_t>(o.size()), &iu, &w.code, &w.holes, &w.mode,
                     &w.sense, &w.extmode, xylim, &input.dx, &input.dy, &w.dummy, &wu, &w.nx, &w.ny,
                     &w.nxp, &w.nyp, &w.px, &w.py, &w.c0, &w.cx, &w.cy, &zmin, &zmax);
    EXPECT_TRUE(units.connected(iu) && units.connected(wu)) << "the caller's units stay open";
    units.close(iu);
    units.close(wu);
    return {zmin, zmax};
  }

  float work_under(const Window& w, int32_t i, int32_t r) const {
    return work.at(i + w.px, r + w.py);
  }
};

TEST_F(GridArrayOutput, HolesAreKeptOrFilledAsAsked) {
  for (int32_t sense : {1, -2}) {
    for (int32_t holes : {-1, 0, 3}) {
      Window w;
      w.sense = sense;
      w.holes = holes;
      make_grids(w);
      const auto [zmin, zmax] = run(dir / "out.grd", w);
      const ReadBack b = read_grid(dir / "out.grd");
      ASSERT_EQ(b.header.kx, sense);
      float lo = 1e30f, hi = -1e30f;
      for (int32_t r = 0; r < w.ny; ++r) {
        for (int32_t i = 0; i < w.nx; ++i) {
          const bool hole = input.at(i, r) == D;
          const float want = hole && holes < 0 ? D : work_under(w, i, r);
          EXPECT_EQ(b.grid.at(i, r), want) << "sense " << sense << " holes " << holes;
          if (want > -1e30f) {
            lo = std::min(lo, want);
            hi = std::max(hi, want);
          }
        }
      }
      EXPECT_EQ(zmin, lo);
      EXPECT_EQ(zmax, hi);
    }
  }
}

TEST_F(GridArrayOutput, TrendIsRestoredWithTheRemovalConvention) {
  struct Case {
    int32_t sense, code, extmode;
    bool restored;
  };
  for (const Case k : {Case{1, 101, 1, true}, Case{-2, 101, 1, true}, Case{1, 112, 1, false},
                       Case{-2, 112, 1, false}, Case{1, 101, 0, false}, Case{-2, 101, 2, false}}) {
    Window w;
    w.sense = k.sense;
    w.code = k.code;
    w.extmode = k.extmode;
    w.holes = 0;
    make_grids(w);
    run(dir / "out.grd", w);
    const TestGrid out = read_grid(dir / "out.grd").grid;
    // South-west cell and its eastern neighbour; the y term is 0 for rows stored from the
    // south and NY*dy (the removal's y of the southern row) otherwise.
    const double y = k.sense == 1 ? 0.0 : w.ny * input.dy;
    for (int32_t i : {0, 1}) {
      const double z = work_under(w, i, 0);
      const float want = k.restored ? static_cast<float>(z + w.c0 + w.cy * y + w.cx * input.dx * i)
                                    : static_cast<float>(z);
      EXPECT_EQ(out.at(i, 0), want) << "sense " << k.sense << " code " << k.code << " column " << i;
    }
    if (k.restored && k.sense == 1) {
      EXPECT_EQ(out.at(0, 0), work_under(w, 0, 0) + w.c0);
      EXPECT_EQ(out.at(1, 0), work_under(w, 1, 0) + w.c0 + w.cx * static_cast<float>(input.dx));
    }
  }
}

TEST_F(GridArrayOutput, NewGridHasItsHeaderRangeAndExactSize) {
  for (int32_t sense : {1, -2}) {
    Window w;
    w.sense = sense;
    make_grids(w);
    // An older, longer file under the name must not leave bytes behind.
    write_bytes(dir / "out.grd", std::string(4096, 'x'));
    const auto [zmin, zmax] = run(dir / "out.grd", w);
    const ReadBack b = read_grid(dir / "out.grd");
    EXPECT_EQ(b.bytes.size(), 512u + static_cast<size_t>(w.nx * w.ny * 4));
    EXPECT_EQ(b.header.ne, w.nx);
    EXPECT_EQ(b.header.nv, w.ny);
    EXPECT_EQ(b.header.kx, sense);
    EXPECT_DOUBLE_EQ(b.header.x0, input.x0);
    EXPECT_DOUBLE_EQ(b.header.y0, input.y0);
    EXPECT_DOUBLE_EQ(b.header.de, input.dx);
    EXPECT_DOUBLE_EQ(b.header.dv, input.dy);
    EXPECT_EQ(field_at<float>(b.bytes, 160), zmin);
    EXPECT_EQ(field_at<float>(b.bytes, 164), zmax);
    EXPECT_EQ(b.header.zmed, D);
    EXPECT_EQ(b.header.zmean, D);
    EXPECT_EQ(b.header.prcs, 0);
    EXPECT_EQ(field_at<double>(b.bytes, 176), static_cast<double>(D));
    EXPECT_EQ(zmin, work_under(w, 0, 0));
    EXPECT_EQ(zmax, work_under(w, 3, 3));
  }
}

TEST_F(GridArrayOutput, RawRowsRunFromTheNorthWhateverTheSense) {
  for (int32_t sense : {1, -2}) {
    Window w;
    w.sense = sense;
    w.mode = 2;
    w.holes = 0;
    make_grids(w);
    run(dir / "raw", w);
    const std::string bytes = kestrine::testing::file_bytes(dir / "raw");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(w.nx * w.ny * 4));
    const TestGrid g = cells_in(bytes, 0, w.nx, w.ny, -2);
    for (int32_t r = 0; r < w.ny; ++r) {
      for (int32_t i = 0; i < w.nx; ++i) EXPECT_EQ(g.at(i, r), work_under(w, i, r));
    }
    fs::remove(dir / "raw");
  }
}

TEST_F(GridArrayOutput, ExistingGridKeepsItsHeaderAndGetsTheRows) {
  Window w;
  w.mode = 1;
  w.holes = 0;
  make_grids(w);
  TestGrid old{w.nx, w.ny, 1};
  old.z.assign(static_cast<size_t>(w.nx * w.ny), 5.0f);
  qel::geosoft::Header h = header_of(old);
  h.zmin = 5.0f;
  h.zmax = 5.0f;
  const std::string before = grid_bytes(old, h);
  write_bytes(dir / "old.grd", before);
  run(dir / "old.grd", w);
  const ReadBack b = read_grid(dir / "old.grd");
  EXPECT_EQ(b.bytes.substr(0, 512), before.substr(0, 512));
  EXPECT_EQ(b.bytes.size(), before.size());
  EXPECT_EQ(b.grid.at(2, 3), work_under(w, 2, 3));

  // A missing file is made: the rows at their places after a header-sized gap.
  run(dir / "new.grd", w);
  const std::string made = kestrine::testing::file_bytes(dir / "new.grd");
  ASSERT_EQ(made.size(), 512u + static_cast<size_t>(w.nx * w.ny * 4));
  EXPECT_EQ(cells_in(made, 512, w.nx, w.ny, 1).at(4, 0), work_under(w, 4, 0));
}

TEST_F(GridArrayOutput, NoValidValueGivesTheEmptyRange) {
  Window w;
  make_grids(w);
  input.z.assign(input.z.size(), D);
  write_grid(dir / "input.grd", input);
  for (int32_t mode : {0, 2}) {
    w.mode = mode;
    const auto [zmin, zmax] = run(dir / ("out" + std::to_string(mode)), w);
    EXPECT_EQ(zmin, 1.0E30f);
    EXPECT_EQ(zmax, -1.0E30f);
  }
  EXPECT_EQ(field_at<float>(kestrine::testing::file_bytes(dir / "out0"), 160), 1.0E30f);
}

TEST_F(GridArrayOutput, NothingIsWrittenOverAnInputOrForSizesThatDoNotFit) {
  Window w;
  make_grids(w);
  const std::string input_before = kestrine::testing::file_bytes(dir / "input.grd");
  const auto [zmin, zmax] = run(dir / "input.grd", w);
  EXPECT_EQ(kestrine::testing::file_bytes(dir / "input.grd"), input_before);
  EXPECT_EQ(zmin, 1.0E30f);
  EXPECT_EQ(zmax, -1.0E30f);
  w.nxp = w.nx + w.px - 1;
  run(dir / "out.grd", w);
  EXPECT_FALSE(fs::exists(dir / "out.grd"));
  // A work grid shorter than its sizes claim: the new file is not left half-written.
  w = Window{};
  w.sense = -2;
  w.nyp = 40;
  run(dir / "out.grd", w);
  EXPECT_FALSE(fs::exists(dir / "out.grd"));
}

// An identity filter through the padded grid: the plane removed in extension mode 1 and
// put back by the writer is the input again, for either storage sense.
TEST(GridArrayRoundTrip, RemovedPlaneComesBackForBothSenses) {
  kestrine::testing::ScratchFolder dir;
  for (int32_t sense : {1, -2}) {
    const float c0 = 250.0f, cx = 0.75f, cy = 1.5f;
    TestGrid g{7, 5, sense};
    g.z.resize(35);
    for (int32_t r = 0; r < g.ny; ++r) {
      const double y = sense == 1 ? g.dy * r : g.dy * (g.ny - r);
      for (int32_t i = 0; i < g.nx; ++i)
        g.at(i, r) = static_cast<float>(c0 + cx * g.dx * i + cy * y + 2.0 * ((i + r) % 2));
    }
    const fs::path in = dir / "in.grd", pad = dir / "pad.grd", out = dir / "out.grd";
    write_grid(in, g);
    const int32_t tmode = 0, e = 1, p = 4, nxp = g.nx + 8, nyp = g.ny + 8, ext = 1, detrend = 0;
    const float average = 0.0f;
    float zmin = 0.0f, zmax = 0.0f;
    int32_t status = -1;
    const std::string i = in.string(), o = pad.string();
    MAKE_PADDED_GRID(i.c_str(), static_cast<int32_t>(i.size()), &tmode, &e, &p, &p, &nxp, &nyp,
                     o.c_str(), static_cast<int32_t>(o.size()), &zmin, &zmax, &average, &ext,
                     &detrend, &c0, &cx, &cy, &status);
    ASSERT_EQ(status, 0);

    auto& units = qel::UnitTable::instance();
    const int32_t iu = units.free_unit();
    ASSERT_TRUE(units.open(iu, in, qel::ByteFile::Mode::Read));
    const int32_t wu = units.free_unit();
    ASSERT_TRUE(units.open(wu, pad, qel::ByteFile::Mode::Read));
    const double xylim[4] = {g.x0, 0.0, g.y0, 0.0};
    const int32_t code = 101, holes = -1, mode = 0;
    const float dummy = D;
    const std::string os = out.string();
    WRITE_GRID_ARRAY(os.c_str(), static_cast<int32_t>(os.size()), &iu, &code, &holes, &mode, &sense,
                     &ext, xylim, &g.dx, &g.dy, &dummy, &wu, &g.nx, &g.ny, &nxp, &nyp, &p, &p, &c0,
                     &cx, &cy, &zmin, &zmax);
    units.close(iu);
    units.close(wu);
    const TestGrid back = read_grid(out).grid;
    for (int32_t r = 0; r < g.ny; ++r) {
      for (int32_t c = 0; c < g.nx; ++c)
        EXPECT_NEAR(back.at(c, r), g.at(c, r), 1e-3f) << "sense " << sense << " " << c << "," << r;
    }
  }
}

}  // namespace
