// The padded work grid of the wavenumber transforms: placement, fill, trend removal,
// taper, the header that carries the plane, row mode against memory, and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "gridproc/extension/padded_grid.h"
#include "qelmath/qel_transform_grids.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "../support/transform_grids_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace transform_grids_test;

struct Call {
  int32_t tmode = 0;
  int32_t padding = 1;
  int32_t px = 4, py = 4, nxp = 0, nyp = 0;  // 0: the driver's sizes for the padding
  float average = 50.0f;
  int32_t extmode = 2;
  float c0 = 7.0f, cx = 0.25f, cy = -0.5f;
};

struct Made {
  int32_t status = 12345;
  float zmin = 0.0f, zmax = 0.0f;
  ReadBack out;
};

// The driver's sizes: the input 3E + 1 cells in from every side.
Call driver_call(const TestGrid& in, int32_t padding) {
  Call c;
  c.padding = padding;
  c.px = c.py = 3 * padding + 1;
  c.nxp = in.nx + 6 * padding + 2;
  c.nyp = in.ny + 6 * padding + 2;
  return c;
}

Made make(const fs::path& in, const fs::path& out, const Call& c) {
  Made m;
  const std::string i = in.string(), o = out.string();
  const int32_t detrend = 0;
  MAKE_PADDED_GRID(i.c_str(), static_cast<int32_t>(i.size()), &c.tmode, &c.padding, &c.px, &c.py,
                   &c.nxp, &c.nyp, o.c_str(), static_cast<int32_t>(o.size()), &m.zmin, &m.zmax,
                   &c.average, &c.extmode, &detrend, &c.c0, &c.cx, &c.cy, &m.status);
  m.out = read_grid(out);
  return m;
}

// Values 100 + noise-like pattern, so that edges differ and the fill has work to do.
TestGrid sample_grid(int32_t nx, int32_t ny, int32_t sense) {
  TestGrid g{nx, ny, sense};
  for (int32_t r = 0; r < ny; ++r) {
    for (int32_t i = 0; i < nx; ++i)
      g.z.push_back(100.0f + 3.0f * static_cast<float>((i * 7 + r * 11) % 5) + 0.5f * i -
                    0.25f * r);
  }
  return g;
}

// The plane as the grid detrending fits it: x from the western column, y (r from the
// south, 1-based) (r - 1)*dy for sense 1 and (ny - r + 1)*dy otherwise.
double plane_at(const TestGrid& g, const Call& c, int32_t i, int32_t r) {
  const double y = g.sense == 1 ? g.dy * r : g.dy * (g.ny - r);
  return c.c0 + c.cx * g.dx * i + c.cy * y;
}

TestGrid plane_grid(int32_t nx, int32_t ny, int32_t sense, const Call& c) {
  TestGrid g{nx, ny, sense};
  g.z.resize(static_cast<size_t>(nx * ny));
  for (int32_t r = 0; r < ny; ++r) {
    for (int32_t i = 0; i < nx; ++i) g.at(i, r) = static_cast<float>(plane_at(g, c, i, r));
  }
  return g;
}

// The ramp weight as the taper defines it, in single precision.
float ramp_weight(int32_t k, int32_t length) {
  if (k == 1) return 0.0f;
  return (1.0f - std::cos(static_cast<float>(k - 1) * 3.1415925f / static_cast<float>(length))) *
         0.5f;
}

class PaddedGrid : public ::testing::TestWithParam<int32_t> {
 protected:
  kestrine::testing::ScratchFolder dir;
  fs::path in = dir / "input.grd";
  fs::path out = dir / "padded.grd";
};

INSTANTIATE_TEST_SUITE_P(BothSenses, PaddedGrid, ::testing::Values(1, -2));

TEST_P(PaddedGrid, InnerBlockKeepsTheInputAndEveryOtherCellIsFilled) {
  for (bool hole : {false, true}) {
    TestGrid g = sample_grid(8, 6, GetParam());
    if (hole) g.at(3, 2) = D;
    write_grid(in, g);
    const Call c = driver_call(g, 1);
    const Made m = make(in, out, c);
    ASSERT_EQ(m.status, 0);
    const TestGrid& p = m.out.grid;
    for (int32_t r = 0; r < g.ny; ++r) {
      for (int32_t i = 0; i < g.nx; ++i) {
        if (hole && i == 3 && r == 2) continue;
        EXPECT_EQ(p.at(i + c.px, r + c.py), g.at(i, r)) << "cell " << i << "," << r;
      }
    }
    float lo = 1e30f, hi = -1e30f;
    for (float v : p.z) {
      EXPECT_GT(v, -1.0E30f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (hole) {
      EXPECT_GT(p.at(3 + c.px, 2 + c.py), 90.0f) << "the hole is filled from its neighbours";
    }
    EXPECT_EQ(m.zmin, lo);
    EXPECT_EQ(m.zmax, hi);
  }
}

TEST_P(PaddedGrid, HeaderCarriesThePlaneTheAverageAndTheMode) {
  for (int32_t extmode : {0, 1, 2, 3}) {
    for (int32_t padding : {1, 4}) {
      TestGrid g = sample_grid(8, 6, GetParam());
      write_grid(in, g);
      Call c = driver_call(g, padding);
      c.extmode = extmode;
      const Made m = make(in, out, c);
      ASSERT_EQ(m.status, 0);
      const auto& h = m.out.header;
      EXPECT_EQ(h.ne, g.nx + 6 * padding + 2);
      EXPECT_EQ(h.nv, g.ny + 6 * padding + 2);
      EXPECT_EQ(h.kx, GetParam());
      EXPECT_EQ(h.es, 4);
      EXPECT_EQ(h.sf, 2);
      EXPECT_DOUBLE_EQ(h.x0, g.x0 - (3 * padding + 1) * g.dx);
      EXPECT_DOUBLE_EQ(h.y0, g.y0 - (3 * padding + 1) * g.dy);
      EXPECT_DOUBLE_EQ(h.de, g.dx);
      EXPECT_DOUBLE_EQ(h.dv, g.dy);
      EXPECT_EQ(h.zmin, c.cx);
      EXPECT_EQ(h.zmax, c.cy);
      EXPECT_EQ(h.zmed, c.c0);
      EXPECT_EQ(h.zmean, c.average);
      EXPECT_EQ(h.prcs, extmode);
      EXPECT_EQ(m.out.bytes.size(),
                512u + 4u * static_cast<size_t>(h.ne) * static_cast<size_t>(h.nv));
    }
  }
}

TEST_P(PaddedGrid, TrendRemovalFollowsTheDetrendingConvention) {
  for (int32_t extmode : {0, 1}) {
    Call c;
    const TestGrid g = plane_grid(8, 6, GetParam(), c);
    write_grid(in, g);
    c = driver_call(g, 1);
    c.extmode = extmode;
    const Made m = make(in, out, c);
    ASSERT_EQ(m.status, 0);
    for (int32_t r = 0; r < g.ny; ++r) {
      for (int32_t i = 0; i < g.nx; ++i)
        EXPECT_NEAR(m.out.grid.at(i + c.px, r + c.py), 0.0f, 1e-4f) << i << "," << r;
    }
  }
}

struct TaperCase {
  int32_t extmode;
  int32_t padding;
};

class PaddedGridTaper : public ::testing::TestWithParam<TaperCase> {
 protected:
  kestrine::testing::ScratchFolder dir;
};

INSTANTIATE_TEST_SUITE_P(Modes, PaddedGridTaper,
                         ::testing::Values(TaperCase{0, 4}, TaperCase{1, 5}, TaperCase{2, 4},
                                           TaperCase{3, 6}, TaperCase{0, 1}, TaperCase{2, 1},
                                           TaperCase{2, 2}, TaperCase{1, 3}, TaperCase{2, 3}),
                         [](const ::testing::TestParamInfo<TaperCase>& taper) {
                           return "extension" + std::to_string(taper.param.extmode) + "_padding" +
                                  std::to_string(taper.param.padding);
                         });

TEST_P(PaddedGridTaper, RampsWeightTheBandAndNeverReachTheData) {
  const auto [extmode, padding] = GetParam();
  TestGrid g = sample_grid(9, 7, -2);
  g.at(0, 0) = D;  // a hole at the corner of the data stays filled, never tapered
  write_grid(dir / "in.grd", g);
  Call c = driver_call(g, padding);
  c.extmode = extmode;
  const Made plain = make(dir / "in.grd", dir / "plain.grd", c);
  c.tmode = 1;
  const Made tapered = make(dir / "in.grd", dir / "tapered.grd", c);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(tapered.status, 0);
  const TestGrid& p = plain.out.grid;
  const TestGrid& t = tapered.out.grid;
  const bool toward_average = extmode >= 2;
  const float level = toward_average ? c.average : 0.0f;

  // The outermost column, row and corner take the taper level exactly.
  for (int32_t i = 0; i < t.nx; ++i) {
    EXPECT_EQ(t.at(i, 0), level);
    EXPECT_EQ(t.at(i, t.ny - 1), level);
  }
  for (int32_t r = 0; r < t.ny; ++r) {
    EXPECT_EQ(t.at(0, r), level);
    EXPECT_EQ(t.at(t.nx - 1, r), level);
  }

  // Along a row outside the y ramps each column carries its weight.
  const int32_t length = padding >= 4 ? 2 * padding + 5 : c.px;
  const int32_t mid = t.ny / 2;
  for (int32_t k = 1; k <= length + 1; ++k) {
    for (int32_t i : {k - 1, t.nx - k}) {
      const float z = p.at(i, mid);
      float want = z;
      if (k <= length) {
        const float w = ramp_weight(k, length);
        want = toward_average ? c.average + w * (z - c.average) : w * z;
      }
      EXPECT_EQ(t.at(i, mid), want) << "column weight " << k;
    }
  }

  // The data block keeps the filled values bit for bit in the mode that keeps the data.
  if (extmode >= 2) {
    for (int32_t r = 0; r < g.ny; ++r) {
      for (int32_t i = 0; i < g.nx; ++i) {
        EXPECT_EQ(t.at(i + c.px, r + c.py), p.at(i + c.px, r + c.py));
        if (!(i == 0 && r == 0)) {
          EXPECT_EQ(t.at(i + c.px, r + c.py), g.at(i, r));
        }
      }
    }
  }
}

TEST(PaddedGridTransformModes, OnlyTheInMemoryTransformModeTapers) {
  kestrine::testing::ScratchFolder dir;
  const TestGrid g = sample_grid(8, 6, 1);
  write_grid(dir / "in.grd", g);
  Call c = driver_call(g, 2);
  c.tmode = 0;
  ASSERT_EQ(make(dir / "in.grd", dir / "mode0.grd", c).status, 0);
  for (int32_t tmode : {-1, 2, 3}) {
    c.tmode = tmode;
    ASSERT_EQ(make(dir / "in.grd", dir / "other.grd", c).status, 0);
    EXPECT_EQ(kestrine::testing::file_bytes(dir / "other.grd"),
              kestrine::testing::file_bytes(dir / "mode0.grd"))
        << "transform mode " << tmode;
  }
}

TEST_P(PaddedGrid, RowModeWritesTheSameFileAsMemory) {
  TestGrid g = sample_grid(13, 9, GetParam());
  g.at(5, 4) = D;
  g.at(6, 4) = D;
  for (int32_t i = 0; i < g.nx; ++i) g.at(i, 7) = D;  // a row without data
  write_grid(in, g);
  for (int32_t extmode : {1, 2}) {
    Call c = driver_call(g, 2);
    c.tmode = 1;
    c.extmode = extmode;
    qel::gridproc::PaddedGridRequest q;
    q.input = in.string();
    q.transform_mode = c.tmode;
    q.padding = c.padding;
    q.px = c.px;
    q.py = c.py;
    q.nxp = c.nxp;
    q.nyp = c.nyp;
    q.average = c.average;
    q.extension_mode = extmode;
    q.c0 = c.c0;
    q.cx = c.cx;
    q.cy = c.cy;
    q.output = dir / "memory.grd";
    const auto memory = qel::gridproc::make_padded_grid(q);
    // Room for a few rows, never for the whole grid.
    qel::set_work_memory_budget(int64_t{4} * c.nxp * 3);
    q.output = dir / "rows.grd";
    const auto rows = qel::gridproc::make_padded_grid(q);
    qel::set_work_memory_budget(-1);
    ASSERT_EQ(memory.status, 0);
    ASSERT_EQ(rows.status, 0);
    EXPECT_TRUE(memory.in_memory);
    EXPECT_FALSE(rows.in_memory);
    EXPECT_EQ(rows.zmin, memory.zmin);
    EXPECT_EQ(rows.zmax, memory.zmax);
    EXPECT_EQ(kestrine::testing::file_bytes(dir / "rows.grd"),
              kestrine::testing::file_bytes(dir / "memory.grd"));
  }
}

TEST_P(PaddedGrid, UnreadableInputTouchesNoFile) {
  const std::string before = "an earlier padded grid";
  for (const std::string& content : {std::string(), std::string("not a grid at all")}) {
    fs::remove(in);
    if (!content.empty()) write_bytes(in, content);
    write_bytes(out, before);
    Call c = driver_call(sample_grid(8, 6, 1), 1);
    const Made m = make(in, out, c);
    EXPECT_EQ(m.status, -999);
    EXPECT_EQ(kestrine::testing::file_bytes(out), before);
  }
  fs::remove(out);
  const Made m = make(in, out, driver_call(sample_grid(8, 6, 1), 1));
  EXPECT_EQ(m.status, -999);
  EXPECT_FALSE(fs::exists(out));
}

TEST_P(PaddedGrid, FailedFillLeavesTheProvisionalHeader) {
  // Three rows with no padding rows: too small for the fill.
  TestGrid g = sample_grid(6, 3, GetParam());
  g.at(2, 1) = D;
  write_grid(in, g);
  Call c;
  c.px = 2;
  c.py = 0;
  c.nxp = 10;
  c.nyp = 3;
  c.extmode = 2;
  const Made m = make(in, out, c);
  EXPECT_EQ(m.status, -1);
  const auto& h = m.out.header;
  EXPECT_EQ(h.ne, 10);
  EXPECT_EQ(h.nv, 3);
  EXPECT_EQ(h.kx, GetParam());
  EXPECT_EQ(h.zmin, c.cx);
  EXPECT_EQ(h.zmed, c.c0);
  EXPECT_EQ(h.prcs, 2);
  ASSERT_EQ(m.out.bytes.size(), 512u + 4u * 30u);
  // The unfilled rows: the data at its place, dummies around it and in the hole.
  EXPECT_EQ(m.out.grid.at(0, 0), D);
  EXPECT_EQ(m.out.grid.at(2 + 2, 1), D);
  EXPECT_EQ(m.out.grid.at(2 + 0, 2), g.at(0, 2));
}

TEST(PaddedGridInput, ReadOnlyInputIsReadAndLeftAsItWas) {
  kestrine::testing::ScratchFolder dir;
  const TestGrid g = sample_grid(8, 6, 1);
  write_grid(dir / "in.grd", g);
  const std::string before = kestrine::testing::file_bytes(dir / "in.grd");
  fs::permissions(dir / "in.grd", fs::perms::owner_read | fs::perms::group_read);
  Call c = driver_call(g, 1);
  c.extmode = 1;
  c.tmode = 1;
  EXPECT_EQ(make(dir / "in.grd", dir / "out.grd", c).status, 0);
  EXPECT_EQ(kestrine::testing::file_bytes(dir / "in.grd"), before);
  fs::permissions(dir / "in.grd", fs::perms::owner_all);
}

TEST(PaddedGridInput, SizesThatCannotHoldTheInputAndTheInputAsOutputAreRefused) {
  kestrine::testing::ScratchFolder dir;
  const TestGrid g = sample_grid(8, 6, 1);
  write_grid(dir / "in.grd", g);
  const std::string before = kestrine::testing::file_bytes(dir / "in.grd");
  struct Case {
    int32_t px, py, nxp, nyp, status;
  };
  for (const Case k : {Case{4, 4, 11, 14, -2}, Case{4, 4, 16, 9, -2}, Case{-1, 4, 16, 14, -2}}) {
    Call c;
    c.px = k.px;
    c.py = k.py;
    c.nxp = k.nxp;
    c.nyp = k.nyp;
    EXPECT_EQ(make(dir / "in.grd", dir / "out.grd", c).status, k.status);
    EXPECT_FALSE(fs::exists(dir / "out.grd"));
  }
  EXPECT_EQ(make(dir / "in.grd", dir / "in.grd", driver_call(g, 1)).status, -4);
  EXPECT_EQ(kestrine::testing::file_bytes(dir / "in.grd"), before);
}

}  // namespace
