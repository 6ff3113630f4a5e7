// The pyramid fill and the grid fill, driven through the exported routines as callers do:
// grid files written here, outputs read back byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/text/file_units.h"
#include "gridops/pyramid_levels.h"
#include "qelmath.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include "../support/grid_dummy_test_value.h"

namespace {

namespace fs = std::filesystem;
using grid_dummy_test::D;

// Cells column fastest, row 0 the southern row.
struct MipmapGrid {
  int32_t ne = 0, nv = 0;
  std::vector<float> z;
  float& at(int32_t i, int32_t j) { return z[static_cast<size_t>(j * ne + i)]; }
  float at(int32_t i, int32_t j) const { return z[static_cast<size_t>(j * ne + i)]; }
};

MipmapGrid surface(int32_t ne, int32_t nv) {
  MipmapGrid g{ne, nv, {}};
  for (int32_t j = 0; j < nv; ++j)
    for (int32_t i = 0; i < ne; ++i)
      g.z.push_back(static_cast<float>(100.0 + 3.0 * std::sin(0.3 * i) * std::cos(0.2 * j) +
                                       0.5 * i - 0.25 * j));
  return g;
}

MipmapGrid constant(int32_t ne, int32_t nv, float c) {
  return MipmapGrid{ne, nv, std::vector<float>(static_cast<size_t>(ne * nv), c)};
}

// Holes inside, a dummy band along the west edge and a dummy corner.
MipmapGrid holed(MipmapGrid g) {
  for (int32_t j = 0; j < g.nv; ++j) g.at(0, j) = D;
  for (int32_t j = g.nv / 3; j < g.nv / 3 + 4 && j < g.nv; ++j)
    for (int32_t i = g.ne / 2; i < g.ne / 2 + 5 && i < g.ne; ++i) g.at(i, j) = D;
  for (int32_t j = g.nv - 3; j < g.nv; ++j)
    for (int32_t i = g.ne - 4; i < g.ne; ++i) g.at(i, j) = D;
  return g;
}

struct Geometry {
  double x0 = 1000.0, y0 = 2000.0, de = 10.0, dv = 20.0;
  int32_t kx = 1;
};

void write_grid(const fs::path& p, const MipmapGrid& g, const Geometry& geo = {}) {
  qel::ByteFile f;
  ASSERT_TRUE(f.open(p, qel::ByteFile::Mode::Create));
  qel::geosoft::Header h;
  h.ne = g.ne;
  h.nv = g.nv;
  h.kx = geo.kx;
  h.x0 = geo.x0;
  h.y0 = geo.y0;
  h.de = geo.de;
  h.dv = geo.dv;
  h.zmin = 1.5f;
  h.zmax = 2.5f;
  ASSERT_TRUE(qel::geosoft::write_header(f, h));
  for (int32_t j = 0; j < g.nv; ++j) {
    const int32_t stored = qel::geosoft::file_row_of(geo.kx, g.nv, j);
    ASSERT_TRUE(f.write_at(512 + int64_t{stored} * g.ne * 4, &g.z[static_cast<size_t>(j * g.ne)],
                           static_cast<size_t>(g.ne) * 4));
  }
}

MipmapGrid read_cells(const fs::path& p, int32_t ne, int32_t nv, int32_t kx = 1) {
  const std::string b = kestrine::testing::file_bytes(p);
  MipmapGrid g{ne, nv, std::vector<float>(static_cast<size_t>(ne * nv), 0.0f)};
  EXPECT_EQ(b.size(), 512 + g.z.size() * 4);
  if (b.size() < 512 + g.z.size() * 4) return g;
  for (int32_t j = 0; j < nv; ++j) {
    const int32_t stored = qel::geosoft::file_row_of(kx, nv, j);
    std::memcpy(&g.at(0, j), b.data() + 512 + static_cast<size_t>(stored * ne) * 4,
                static_cast<size_t>(ne) * 4);
  }
  return g;
}

qel::geosoft::Header read_header(const fs::path& p) {
  qel::ByteFile f;
  qel::geosoft::Header h;
  EXPECT_TRUE(f.open(p, qel::ByteFile::Mode::Read));
  EXPECT_TRUE(qel::geosoft::read_header(f, h));
  return h;
}

struct MipmapCall {
  int32_t nx = 0, ny = 0, ncol_off = 0, nrow_off = 0;
  bool in_memory = false;
  std::string output = "out.grd";  // empty: in place
  float zmin = 0.0f, zmax = 0.0f;
  Geometry geo;
};

struct MipmapOutcome {
  int32_t status = 99;
  int32_t nfilled = -7;
};

class MipmapFill : public testing::Test {
 protected:
  void SetUp() override {
    // The level files go under a temporary folder of this test's own.
    const char* old = std::getenv("TEMP");
    if (old != nullptr) old_temp_ = old;
    had_temp_ = old != nullptr;
    fs::create_directory(dir_ / "tmp");
    setenv("TEMP", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (had_temp_)
      setenv("TEMP", old_temp_.c_str(), 1);
    else
      unsetenv("TEMP");
    qel::set_work_memory_budget(-1);
  }

  MipmapOutcome mipmap(const MipmapGrid& in, MipmapCall c, std::vector<float>* grid = nullptr) {
    if (c.nx == 0) c.nx = in.ne;
    if (c.ny == 0) c.ny = in.nv;
    write_grid(dir_ / "in.grd", in, c.geo);
    return mipmap_existing(in.ne, in.nv, c, grid);
  }

  MipmapOutcome mipmap_existing(int32_t ne, int32_t nv, const MipmapCall& c,
                                std::vector<float>* grid = nullptr) {
    int32_t ihdr[17] = {};
    ihdr[3] = 512;
    ihdr[4] = 4;
    ihdr[5] = c.geo.kx;
    ihdr[6] = 2;
    ihdr[7] = ne;
    ihdr[8] = nv;
    double dhdr[22] = {};
    dhdr[0] = c.geo.x0;
    dhdr[1] = c.geo.x0 + (ne - 1) * c.geo.de;
    dhdr[2] = c.geo.y0;
    dhdr[3] = c.geo.y0 + (nv - 1) * c.geo.dv;
    dhdr[4] = c.geo.de;
    dhdr[5] = c.geo.dv;
    dhdr[6] = D;
    const std::string in = (dir_ / "in.grd").string();
    const std::string out = c.output.empty() ? std::string(8, ' ') : (dir_ / c.output).string();
    const int32_t mem = c.in_memory ? 1 : 0;
    std::vector<float> dummy_grid(1, 42.0f);
    float* g = grid != nullptr ? grid->data() : dummy_grid.data();
    MipmapOutcome o;
    GRDMIPMAP(in.c_str(), static_cast<int32_t>(in.size()), ihdr, dhdr, &c.nx, &c.ny, &c.ncol_off,
              &c.nrow_off, &mem, g, out.c_str(), static_cast<int32_t>(out.size()), &c.zmin, &c.zmax,
              &o.nfilled, &o.status);
    return o;
  }

  size_t files_in_temp() const {
    size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(dir_ / "tmp");
         it != fs::recursive_directory_iterator(); ++it)
      ++n;
    return n;
  }

  kestrine::testing::ScratchFolder dir_;
  std::string old_temp_;
  bool had_temp_ = false;
};

TEST(MipmapLevels, SizesHalveUntilThreeCellsOrLess) {
  struct Case {
    int32_t nx, ny;
    std::vector<std::pair<int32_t, int32_t>> sizes;
  };
  const std::vector<Case> cases = {
      {4, 4, {{4, 4}, {3, 3}}},
      {10, 10, {{10, 10}, {6, 6}, {4, 4}, {3, 3}}},
      {100, 4, {{100, 4}, {51, 3}}},
  };
  for (const auto& c : cases) {
    const auto s = qel::pyramid::level_sizes(c.nx, c.ny);
    ASSERT_EQ(s.size(), c.sizes.size()) << c.nx << "x" << c.ny;
    for (size_t k = 0; k < s.size(); ++k) {
      EXPECT_EQ(s[k], c.sizes[k]);
    }
  }
  const auto big = qel::pyramid::level_sizes(1000, 800);
  ASSERT_EQ(big.size(), 10u);
  EXPECT_EQ(big.back(), std::make_pair(3, 3));
}

TEST_F(MipmapFill, RefusesSmallGridsAndWindowsThatDoNotFitBeforeOpeningAnything) {
  struct Case {
    const char* what;
    int32_t nx, ny, ncol_off, nrow_off;
    int32_t status;
  };
  const MipmapGrid in = surface(6, 5);
  const std::vector<Case> cases = {
      {"three columns", 3, 10, 0, 0, -1},
      {"three rows", 10, 3, 0, 0, -1},
      {"window beyond the east edge", 7, 5, 2, 0, -2},
      {"window beyond the north edge", 6, 6, 0, 2, -2},
      {"negative offset", 8, 8, -1, 0, -2},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "in.grd");  // a missing input shows that nothing was opened
    MipmapCall call;
    call.nx = c.nx;
    call.ny = c.ny;
    call.ncol_off = c.ncol_off;
    call.nrow_off = c.nrow_off;
    const MipmapOutcome o = mipmap_existing(in.ne, in.nv, call);
    EXPECT_EQ(o.status, c.status) << c.what;
    EXPECT_EQ(o.nfilled, -7) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "in.grd")) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out.grd")) << c.what;
  }
}

TEST_F(MipmapFill, SingleHoleTakesTheMeanOfTheCoarseLevel) {
  MipmapGrid in = surface(5, 5);
  in.at(1, 1) = D;
  const MipmapOutcome o = mipmap(in, {});
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.nfilled, 1);
  double sum = 0.0;
  for (int32_t j : {0, 2, 4})
    for (int32_t i : {0, 2, 4}) sum += in.at(i, j);
  const MipmapGrid out = read_cells(dir_ / "out.grd", 5, 5);
  EXPECT_NEAR(out.at(1, 1), sum / 9.0, 1e-4);
  for (size_t k = 0; k < in.z.size(); ++k) {
    if (k != 6) {
      EXPECT_EQ(std::memcmp(&in.z[k], &out.z[k], 4), 0) << k;
    }
  }
}

TEST_F(MipmapFill, FullGridIsCopiedAndCountsTheCoarseReplacements) {
  const MipmapGrid in = surface(10, 10);
  // A longer file of the output's name keeps none of its bytes.
  std::ofstream(dir_ / "out.grd") << std::string(5000, 'x');
  const MipmapOutcome o = mipmap(in, {});
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.nfilled, 2);
  EXPECT_EQ(read_cells(dir_ / "out.grd", 10, 10).z, in.z);
}

TEST_F(MipmapFill, ConstantGridFillsEveryHoleWithTheConstant) {
  const MipmapGrid in = holed(constant(23, 17, 7.25f));
  const MipmapOutcome o = mipmap(in, {});
  ASSERT_EQ(o.status, 0);
  for (float v : read_cells(dir_ / "out.grd", 23, 17).z) EXPECT_NEAR(v, 7.25f, 1e-5);
}

TEST_F(MipmapFill, OffsetsPlaceTheInputAndMoveTheOrigin) {
  MipmapGrid in = surface(12, 9);
  in.at(6, 4) = D;
  for (bool in_memory : {false, true}) {
    MipmapCall c;
    c.nx = 16;
    c.ny = 14;
    c.ncol_off = 2;
    c.nrow_off = 3;
    c.in_memory = in_memory;
    std::vector<float> grid(16 * 14, D);
    for (int32_t j = 0; j < in.nv; ++j)
      for (int32_t i = 0; i < in.ne; ++i)
        grid[static_cast<size_t>((j + 3) * 16 + i + 2)] = in.at(i, j);
    const MipmapOutcome o = mipmap(in, c, &grid);
    ASSERT_EQ(o.status, 0);
    const MipmapGrid out = read_cells(dir_ / "out.grd", 16, 14);
    EXPECT_EQ(out.at(2, 3), in.at(0, 0)) << in_memory;
    EXPECT_EQ(out.at(5, 7), in.at(3, 4)) << in_memory;
    for (float v : out.z) EXPECT_GT(v, -1.0E30f);
    const auto h = read_header(dir_ / "out.grd");
    EXPECT_EQ(h.ne, 16);
    EXPECT_EQ(h.nv, 14);
    EXPECT_DOUBLE_EQ(h.x0, 1000.0 - 2 * 10.0);
    EXPECT_DOUBLE_EQ(h.y0, 2000.0 - 3 * 20.0);
    if (in_memory) {
      EXPECT_EQ(grid, out.z);
    }
  }
}

TEST_F(MipmapFill, GridIsWrittenOnlyWhenTheCellsComeFromIt) {
  const MipmapGrid in = holed(surface(9, 8));
  std::vector<float> untouched(9 * 8, 55.0f);
  MipmapCall c;
  ASSERT_EQ(mipmap(in, c, &untouched).status, 0);
  EXPECT_EQ(untouched, std::vector<float>(9 * 8, 55.0f));

  std::vector<float> grid = in.z;
  c.in_memory = true;
  c.output = "mem.grd";
  ASSERT_EQ(mipmap(in, c, &grid).status, 0);
  EXPECT_EQ(grid, read_cells(dir_ / "mem.grd", 9, 8).z);
  EXPECT_EQ(read_cells(dir_ / "mem.grd", 9, 8).z, read_cells(dir_ / "out.grd", 9, 8).z);
}

TEST_F(MipmapFill, BlankOutputRewritesTheInputRowsAndKeepsItsHeader) {
  const MipmapGrid in = holed(surface(11, 7));
  ASSERT_EQ(mipmap(in, {}).status, 0);
  const std::string before = kestrine::testing::file_bytes(dir_ / "in.grd");
  MipmapCall c;
  c.output.clear();
  ASSERT_EQ(mipmap(in, c).status, 0);
  const std::string after = kestrine::testing::file_bytes(dir_ / "in.grd");
  EXPECT_EQ(after.substr(0, 512), before.substr(0, 512));
  EXPECT_EQ(after.substr(512), kestrine::testing::file_bytes(dir_ / "out.grd").substr(512));
}

TEST_F(MipmapFill, OtherStorageSenseGivesTheSameGrid) {
  const MipmapGrid in = holed(surface(14, 11));
  ASSERT_EQ(mipmap(in, {}).status, 0);
  MipmapCall c;
  c.geo.kx = -1;
  c.output = "north.grd";
  ASSERT_EQ(mipmap(in, c).status, 0);
  EXPECT_EQ(read_cells(dir_ / "north.grd", 14, 11, -1).z, read_cells(dir_ / "out.grd", 14, 11).z);
}

TEST_F(MipmapFill, LevelsHeldInFilesGiveTheSameBytesAndLeaveNoFile) {
  const MipmapGrid in = holed(surface(40, 31));
  ASSERT_EQ(mipmap(in, {}).status, 0);
  const std::string all_in_memory = kestrine::testing::file_bytes(dir_ / "out.grd");
  // 0: every coarser level in its file; 21 x 16 x 4: level 1 in its file, the rest in memory.
  for (int64_t budget : {int64_t{0}, int64_t{21 * 16 * 4 - 1}}) {
    qel::set_work_memory_budget(budget);
    MipmapCall c;
    c.output = "budget.grd";
    const MipmapOutcome o = mipmap(in, c);
    qel::set_work_memory_budget(-1);
    ASSERT_EQ(o.status, 0) << budget;
    EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "budget.grd"), all_in_memory) << budget;
    EXPECT_EQ(files_in_temp(), 0u) << budget;
  }
  EXPECT_TRUE(fs::is_empty(fs::current_path()) ||
              !fs::exists(fs::current_path() / "mmap_level_001.grd"));
}

// A grid placed inside a larger frame, as the transform pads it: only the dummy cells of
// a row are sampled when the level above is whole, every cell otherwise (levels in their
// files); the filled frame is the same either way.
TEST_F(MipmapFill, PaddingRingIsTheSameWhicheverCellsAreSampled) {
  const MipmapGrid in = holed(surface(40, 31));
  MipmapCall c;
  c.nx = 57, c.ny = 46, c.ncol_off = 9, c.nrow_off = 7;
  c.output = "memory.grd";
  ASSERT_EQ(mipmap(in, c).status, 0);
  qel::set_work_memory_budget(0);
  c.output = "files.grd";
  ASSERT_EQ(mipmap(in, c).status, 0);
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "memory.grd"),
            kestrine::testing::file_bytes(dir_ / "files.grd"));
  // Every cell of the frame has a value.
  const MipmapGrid out = read_cells(dir_ / "memory.grd", c.nx, c.ny);
  for (const float v : out.z) ASSERT_GT(v, -1.0E30f);
}

TEST_F(MipmapFill, DroppedFirstLevelGivesTheMeanGridAndLeavesTheInput) {
  // Level 1 holds one valid cell: it is dropped, level 0 becomes the top.
  MipmapGrid in = constant(7, 6, D);
  in.at(2, 2) = 4.5f;
  in.at(3, 1) = 9.0f;  // an even cell: not on level 1
  for (int64_t budget : {int64_t{-1}, int64_t{0}}) {
    qel::set_work_memory_budget(budget);
    std::vector<float> grid = in.z;
    MipmapCall c;
    c.in_memory = true;
    const MipmapOutcome o = mipmap(in, c, &grid);
    qel::set_work_memory_budget(-1);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.nfilled, 40);
    EXPECT_EQ(read_cells(dir_ / "out.grd", 7, 6).z, std::vector<float>(42, 4.5f));
    EXPECT_EQ(grid, std::vector<float>(42, 4.5f));
    EXPECT_EQ(read_cells(dir_ / "in.grd", 7, 6).z, in.z);
    EXPECT_EQ(files_in_temp(), 0u);
  }
}

TEST_F(MipmapFill, MeanOfTheFirstLevelIsAccumulatedInDoublePrecision) {
  // The east half is empty, so its far cells come from the mean of the top level; a
  // single-precision running sum of this many values near 10050 loses whole units.
  MipmapGrid in = constant(1201, 1201, 10050.3f);
  for (int32_t j = 0; j < in.nv; ++j)
    for (int32_t i = 600; i < in.ne; ++i) in.at(i, j) = D;
  ASSERT_EQ(mipmap(in, {}).status, 0);
  const MipmapGrid out = read_cells(dir_ / "out.grd", in.ne, in.nv);
  for (int32_t j : {0, 600, 1200}) EXPECT_NEAR(out.at(1200, j), 10050.3f, 0.01f) << j;
}

TEST_F(MipmapFill, ReadOnlyInputServesWhenAnOutputIsGiven) {
  const MipmapGrid in = holed(surface(8, 8));
  write_grid(dir_ / "in.grd", in);
  fs::permissions(dir_ / "in.grd", fs::perms::owner_read | fs::perms::group_read);
  MipmapCall c;
  c.nx = c.ny = 8;
  const MipmapOutcome o = mipmap_existing(8, 8, c);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "in.grd").size(), 512u + 8 * 8 * 4);
  fs::permissions(dir_ / "in.grd", fs::perms::owner_all);
}

TEST_F(MipmapFill, FileFailuresAreReportedAndLeaveNoOutput) {
  struct Case {
    const char* what;
    bool missing;
    bool short_file;
  };
  for (const Case c : {Case{"missing input", true, false}, Case{"short input", false, true}}) {
    fs::remove(dir_ / "in.grd");
    if (c.short_file) {
      write_grid(dir_ / "in.grd", surface(8, 8));
      fs::resize_file(dir_ / "in.grd", 512 + 8 * 4 * 3);
    }
    MipmapCall call;
    call.nx = call.ny = 8;
    const MipmapOutcome o = mipmap_existing(8, 8, call);
    EXPECT_EQ(o.status, -3) << c.what;
    EXPECT_EQ(o.nfilled, -7) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out.grd")) << c.what;
    EXPECT_EQ(fs::exists(dir_ / "in.grd"), !c.missing) << c.what;
    EXPECT_EQ(files_in_temp(), 0u) << c.what;
  }
  // An output that is the input would be emptied before it is read.
  write_grid(dir_ / "in.grd", surface(8, 8));
  MipmapCall same;
  same.output = "in.grd";
  same.nx = same.ny = 8;
  EXPECT_EQ(mipmap_existing(8, 8, same).status, -4);
  EXPECT_EQ(read_cells(dir_ / "in.grd", 8, 8).z, surface(8, 8).z);
}

TEST_F(MipmapFill, NonFiniteCellsAreFilledLikeDummies) {
  MipmapGrid in = surface(9, 9);
  MipmapGrid dummies = in;
  in.at(4, 4) = std::nanf("");
  dummies.at(4, 4) = D;
  in.at(2, 6) = INFINITY;
  dummies.at(2, 6) = D;
  ASSERT_EQ(mipmap(in, {}).status, 0);
  const auto nan_out = kestrine::testing::file_bytes(dir_ / "out.grd");
  MipmapCall c;
  c.output = "dummies.grd";
  ASSERT_EQ(mipmap(dummies, c).status, 0);
  EXPECT_EQ(nan_out, kestrine::testing::file_bytes(dir_ / "dummies.grd"));
}

// GRID_FILL on the file in.grd.
struct FillOutcome {
  int32_t status = 99, nfilled = -7;
  float zmin = -5.0f, zmax = -5.0f;
};

FillOutcome grid_fill(const fs::path& in, const fs::path& out, int32_t method, int32_t npass = 0) {
  const std::string i = in.string(), o = out.string();
  FillOutcome r;
  const int32_t word9 = 12345;
  GRID_FILL(i.c_str(), static_cast<int32_t>(i.size()), o.c_str(), static_cast<int32_t>(o.size()),
            &method, &npass, &r.zmin, &r.zmax, &word9, &r.nfilled, &r.status);
  return r;
}

using GridFill = MipmapFill;

TEST_F(GridFill, InteriorMethodMatchesTheExtensionAndLeavesBorderDummies) {
  const MipmapGrid in = holed(surface(15, 12));
  write_grid(dir_ / "in.grd", in);
  for (int32_t npass : {0, 5}) {
    const FillOutcome r = grid_fill(dir_ / "in.grd", dir_ / "fill.grd", 0, npass);
    ASSERT_EQ(r.status, 0);
    const MipmapGrid out = read_cells(dir_ / "fill.grd", 15, 12);
    EXPECT_LT(out.at(0, 5), -1.0E30f);    // the west band reaches the border
    EXPECT_LT(out.at(14, 11), -1.0E30f);  // so does the corner
    EXPECT_GT(out.at(7, 5), -1.0E30f);    // the enclosed hole is filled
    const auto h = read_header(dir_ / "fill.grd");
    EXPECT_EQ(h.zmin, r.zmin);
    EXPECT_EQ(h.zmax, r.zmax);

    // The same as the extension called directly at the grid's own size.
    const int32_t unit = qel::open_existing_on_unit(dir_ / "in.grd");
    const int32_t kx = 1, ne = 15, nv = 12, zero = 0, mode = 0;
    const double xylim[4] = {1000.0, 1140.0, 2000.0, 2220.0};
    const double de = 10.0, dv = 20.0;
    const float dummy = D;
    float zmin = 0, zmax = 0, zfill = D;
    int32_t nfill = 0, istat = 9;
    const std::string name = (dir_ / "ext.grd").string();
    GRDEXT(&unit, &kx, &ne, &nv, xylim, &de, &dv, &dummy, &npass, &ne, &nv, &zero, &zero,
           name.c_str(), static_cast<int32_t>(name.size()), &zmin, &zmax, &zfill, &mode, &nfill,
           &istat);
    qel::close_unit(unit);
    ASSERT_EQ(istat, 0);
    EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "ext.grd"),
              kestrine::testing::file_bytes(dir_ / "fill.grd"));
    EXPECT_EQ(r.nfilled, nfill);
  }
}

TEST_F(GridFill, EveryOtherMethodUsesThePyramidAndReportsTheFilledRange) {
  const MipmapGrid in = holed(surface(15, 12));
  write_grid(dir_ / "in.grd", in);
  const MipmapOutcome direct = mipmap(in, {});
  ASSERT_EQ(direct.status, 0);
  const MipmapGrid expected = read_cells(dir_ / "out.grd", 15, 12);
  float lo = expected.z[0], hi = expected.z[0];
  for (float v : expected.z) lo = std::min(lo, v), hi = std::max(hi, v);
  for (int32_t method : {1, -1, 7}) {
    const FillOutcome r = grid_fill(dir_ / "in.grd", dir_ / "fill.grd", method);
    ASSERT_EQ(r.status, 0) << method;
    EXPECT_EQ(r.nfilled, direct.nfilled);
    EXPECT_EQ(read_cells(dir_ / "fill.grd", 15, 12).z, expected.z) << method;
    EXPECT_EQ(r.zmin, lo);
    EXPECT_EQ(r.zmax, hi);
    const auto h = read_header(dir_ / "fill.grd");
    EXPECT_EQ(h.zmin, lo);
    EXPECT_EQ(h.zmax, hi);
    EXPECT_DOUBLE_EQ(h.x0, 1000.0);
    EXPECT_EQ(h.ne, 15);
  }
}

TEST_F(GridFill, FailuresReturnTheirStatusAndWriteNothing) {
  write_grid(dir_ / "narrow.grd", surface(3, 50));
  const FillOutcome narrow = grid_fill(dir_ / "narrow.grd", dir_ / "fill.grd", 1);
  EXPECT_EQ(narrow.status, -1);
  EXPECT_EQ(narrow.nfilled, 0);
  EXPECT_EQ(narrow.zmin, 0.0f);
  EXPECT_FALSE(fs::exists(dir_ / "fill.grd"));
  for (int32_t method : {0, 1}) {
    const FillOutcome missing = grid_fill(dir_ / "nothing.grd", dir_ / "fill.grd", method);
    EXPECT_LT(missing.status, 0);
    EXPECT_EQ(missing.nfilled, 0);
    EXPECT_FALSE(fs::exists(dir_ / "fill.grd"));
    EXPECT_FALSE(fs::exists(dir_ / "nothing.grd"));
  }
}

}  // namespace
