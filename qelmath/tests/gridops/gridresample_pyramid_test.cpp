// Pyramid fill: the level sizes, the halving and growth kernels, and whole fills of grid
// files held in memory or worked through level files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gridio/header_reader.h"
#include "gridops/pyramid_fill.h"
#include "gridops/pyramid_levels.h"
#include "../support/gridresample_test_util.h"

#include "../support/grid_dummy_test_value.h"

namespace {

namespace fs = std::filesystem;

using gridfile_test::ScratchDir;
using resample_test::Budget;
using resample_test::read_bytes;
using resample_test::read_grid;

using grid_dummy_test::D;

TEST(PyramidFill, LevelSizesHalveWhileBothAreAtLeastFour) {
  using Sizes = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(qel::pyramid::level_sizes(4, 4), (Sizes{{4, 4}, {3, 3}}));
  EXPECT_EQ(qel::pyramid::level_sizes(10, 10), (Sizes{{10, 10}, {6, 6}, {4, 4}, {3, 3}}));
  EXPECT_EQ(qel::pyramid::level_sizes(4, 10), (Sizes{{4, 10}, {3, 6}}));
  EXPECT_EQ(qel::pyramid::level_sizes(9, 3), (Sizes{{9, 3}}));
}

// A level of nx x ny cells in memory, rows from the south.
std::unique_ptr<qel::pyramid::Level> memory_level(int32_t nx, int32_t ny,
                                                  const std::vector<float>& cells) {
  qel::Dhdr d{};
  d[qel::dh::DX] = d[qel::dh::DY] = 1.0;
  auto level = std::make_unique<qel::pyramid::Level>(nx, ny, qel::Ihdr{}, d);
  EXPECT_TRUE(level->allocate());
  EXPECT_TRUE(level->in_memory());
  for (int32_t j = 0; j < ny; ++j)
    level->write_row(j, std::span<const float>(cells).subspan(static_cast<size_t>(j * nx),
                                                              static_cast<size_t>(nx)));
  return level;
}

float cell(const qel::pyramid::Level& level, int32_t c, int32_t r) {
  std::vector<float> row(static_cast<size_t>(level.nx()));
  EXPECT_TRUE(level.read_row(r, row));
  return row[static_cast<size_t>(c)];
}

TEST(PyramidFill, GrowthNeedsHalfTheCentreWeight) {
  struct Case {
    const char* what;
    int32_t level;
    std::vector<float> cells;  // 3 x 3, rows from the south
    std::optional<float> centre;
  };
  const Case cases[] = {
      {"a single corner (1/16) does not fill", 1, {5, D, D, D, D, D, D, D, D}, std::nullopt},
      {"a single edge (1/8) fills", 1, {D, 5, D, D, D, D, D, D, D}, 5.0f},
      {"two corners (1/8) fill with their mean", 2, {4, D, D, D, D, D, D, D, 8}, 6.0f},
      {"edge and corner weigh 2 : 1", 1, {D, 3, 6, D, D, D, D, D, D}, 4.0f},
      {"from level 3 a single corner (1/9) fills", 3, {5, D, D, D, D, D, D, D, D}, 5.0f},
      {"-1.0E30 is neither used nor filled", 1, {D, -1.0E30f, D, D, D, D, D, D, D}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto level = memory_level(3, 3, c.cells);
    ASSERT_TRUE(qel::pyramid::grow(*level, qel::pyramid::kernel_for_level(c.level)));
    if (c.centre) {
      EXPECT_FLOAT_EQ(cell(*level, 1, 1), *c.centre);
    } else {
      EXPECT_EQ(cell(*level, 1, 1), D);
    }
  }
  // Cells are judged on the values from before growth: the far corner of a single
  // valid corner is not reached through cells filled in the same pass.
  auto level = memory_level(3, 3, {D, 5, D, D, D, D, D, D, D});
  ASSERT_TRUE(qel::pyramid::grow(*level, qel::pyramid::kernel_for_level(1)));
  EXPECT_EQ(cell(*level, 1, 2), D);
  EXPECT_EQ(cell(*level, 1, 1), 5.0f);
  EXPECT_EQ(cell(*level, 2, 0), 5.0f);
}

TEST(PyramidFill, HalvingUsesOnlyCompleteNeighbourhoods) {
  std::vector<float> fine(25);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) fine[static_cast<size_t>(r * 5 + c)] = 2.0f * c + 3.0f * r;
  for (bool hole : {false, true}) {
    SCOPED_TRACE(hole);
    std::vector<float> f = fine;
    if (hole) f[3 * 5 + 3] = D;
    auto level0 = memory_level(5, 5, f);
    auto level1 = memory_level(3, 3, std::vector<float>(9, D));
    double sum = 0.0;
    ASSERT_TRUE(qel::pyramid::reduce(*level0, *level1, qel::pyramid::kernel_for_level(1), sum));
    // Only the centre's 3 x 3 block lies inside the finer level; its mean is the plane
    // at fine node (2, 2).
    EXPECT_EQ(level1->values, hole ? 0 : 1);
    if (hole) {
      EXPECT_EQ(cell(*level1, 1, 1), D);
    } else {
      EXPECT_FLOAT_EQ(cell(*level1, 1, 1), 10.0f);
    }
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        if (r == 1 && c == 1) continue;
        EXPECT_EQ(cell(*level1, c, r), D);
      }
  }
}

// A grid file of nc x nr reals from a formula, described by the header reader.
struct InputGrid {
  std::string name;
  qel::Ihdr ihdr{};
  qel::Dhdr dhdr{};
};

InputGrid write_input(const fs::path& p, int nc, int nr, const std::function<double(int, int)>& f,
                      int32_t kx = 1) {
  auto h = gridfile_test::real_header(nc, nr, kx);
  h.x0 = 100.0, h.y0 = 200.0, h.de = 10.0, h.dv = 5.0;
  resample_test::write_formula_grid<float>(p, h, f);
  qel::gridio::GridHeader gh;
  EXPECT_EQ(qel::gridio::read_grid_header(p.string(), gh), 0);
  return {p.string(), gh.ihdr, gh.dhdr};
}

qel::PyramidFillRequest request_for(const InputGrid& in, const std::string& out) {
  qel::PyramidFillRequest q;
  q.grid_file = in.name;
  q.ihdr = in.ihdr;
  q.dhdr = in.dhdr;
  q.nx = in.ihdr[qel::ih::NX];
  q.ny = in.ihdr[qel::ih::NY];
  q.out_file = out;
  q.zmin = -3.0f;
  q.zmax = 3.0f;
  return q;
}

double plane(int c, int r) { return 0.5 * c - 0.25 * r + 7.0; }

// A plane with a block of holes, one cell of exactly -1.0E30 and an empty corner.
double holed(int c, int r) {
  if (c >= 4 && c <= 6 && r >= 3 && r <= 4) return D;
  if (c == 9 && r == 8) return -1.0E30;
  if (c + r < 2) return D;
  return plane(c, r);
}

TEST(PyramidFill, FillsHolesAndKeepsEverythingElse) {
  ScratchDir dir;
  const auto in = write_input(dir / "in.grd", 12, 10, holed);
  const auto r = qel::grid_pyramid_fill(request_for(in, (dir / "out.grd").string()));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.nfill, 6 + 3);
  const auto g = read_grid(dir / "out.grd");
  EXPECT_EQ(g.h.ne, 12);
  EXPECT_EQ(g.h.nv, 10);
  EXPECT_EQ(g.h.zmin, -3.0f);
  EXPECT_DOUBLE_EQ(g.h.x0, 100.0);
  EXPECT_DOUBLE_EQ(g.h.de, 10.0);
  for (int row = 0; row < 10; ++row)
    for (int c = 0; c < 12; ++c) {
      const double v = holed(c, row);
      if (v == -1.0E30) {
        EXPECT_EQ(g.at(c, row), -1.0E30f);
      } else if (v > -1.0E30) {
        EXPECT_EQ(g.at(c, row), static_cast<float>(v));
      } else if (c >= 4) {
        // Holes fill from their surroundings, within the range of the ring round them.
        EXPECT_GE(g.at(c, row), plane(3, 5)) << c << "," << row;
        EXPECT_LE(g.at(c, row), plane(7, 2)) << c << "," << row;
      } else {
        EXPECT_TRUE(std::isfinite(g.at(c, row)) && g.at(c, row) > -1.0E30f) << c << "," << row;
      }
    }
}

TEST(PyramidFill, GridWithoutDummiesIsWrittenAsItIs) {
  // 4 x 4 builds a single 3 x 3 level that gets one value only.
  for (const auto& [nc, nr] : {std::pair{8, 6}, std::pair{4, 4}}) {
    SCOPED_TRACE(nc);
    ScratchDir dir;
    const auto in = write_input(dir / "in.grd", nc, nr, plane, -2);
    const auto r = qel::grid_pyramid_fill(request_for(in, (dir / "out.grd").string()));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.nfill, 0);
    const auto src = read_bytes(dir / "in.grd"), out = read_bytes(dir / "out.grd");
    ASSERT_EQ(out.size(), src.size());
    EXPECT_TRUE(std::equal(out.begin() + 512, out.end(), src.begin() + 512));
    EXPECT_EQ(read_grid(dir / "out.grd").h.kx, -2);
  }
}

TEST(PyramidFill, LevelFilesGiveTheResultOfLevelsInMemory) {
  ScratchDir dir;
  const auto in = write_input(dir / "in.grd", 13, 11, holed);
  auto q = request_for(in, "");
  q.nx = 17, q.ny = 14, q.ioff = 2, q.joff = 1;
  std::vector<std::vector<uint8_t>> files;
  std::vector<int64_t> fills;
  // No limit; level 0 only on file; every level on file.
  for (int64_t budget : {int64_t{-1}, int64_t{17 * 14 * 4 - 1}, int64_t{0}}) {
    Budget b(budget);
    q.out_file = (dir / ("out" + std::to_string(files.size()) + ".grd")).string();
    const auto r = qel::grid_pyramid_fill(q);
    ASSERT_EQ(r.status, 0) << budget;
    fills.push_back(r.nfill);
    files.push_back(read_bytes(q.out_file));
  }
  EXPECT_GT(fills[0], 17 * 14 - 13 * 11);
  for (size_t k = 1; k < files.size(); ++k) {
    EXPECT_EQ(fills[k], fills[0]) << k;
    EXPECT_EQ(files[k], files[0]) << k;
  }

  // The same working grid from memory comes back in the caller's array.
  std::vector<float> values(17 * 14, 123.0f);
  const auto src = read_grid(dir / "in.grd");
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 13; ++c) values[static_cast<size_t>((r + 1) * 17 + c + 2)] = src.at(c, r);
  q.in_memory = true;
  q.values = values;
  q.grid_file = "not read.grd";
  q.out_file = (dir / "mem.grd").string();
  const auto r = qel::grid_pyramid_fill(q);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_bytes(dir / "mem.grd"), files[0]);
  const auto g = read_grid(dir / "mem.grd");
  for (int row = 0; row < 14; ++row)
    for (int c = 0; c < 17; ++c) EXPECT_EQ(values[static_cast<size_t>(row * 17 + c)], g.at(c, row));
}

TEST(PyramidFill, LevelFilesHaveUniqueNamesAndAreRemoved) {
  ScratchDir dir;
  const fs::path temp = dir / "temp";
  fs::create_directory(temp);
  const char* old = std::getenv("TEMP");
  const std::string saved = old ? old : "";
  setenv("TEMP", temp.c_str(), 1);
  gridfile_test::write_bytes(dir / "mmap_level_001.grd", {'m', 'i', 'n', 'e'});
  const auto in = write_input(dir / "in.grd", 10, 10, holed);
  qel::PyramidFillResult r;
  {
    Budget b(0);
    r = qel::grid_pyramid_fill(request_for(in, (dir / "out.grd").string()));
  }
  if (old)
    setenv("TEMP", saved.c_str(), 1);
  else
    unsetenv("TEMP");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_EQ(read_bytes(dir / "mmap_level_001.grd"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
}

TEST(PyramidFill, BlankOutputRewritesTheInputsDataUnderItsHeader) {
  ScratchDir dir;
  const auto in = write_input(dir / "in.grd", 12, 10, holed);
  ASSERT_EQ(qel::grid_pyramid_fill(request_for(in, (dir / "new.grd").string())).status, 0);
  const auto before = read_bytes(dir / "in.grd");
  const auto r = qel::grid_pyramid_fill(request_for(in, ""));
  ASSERT_EQ(r.status, 0);
  const auto after = read_bytes(dir / "in.grd"), fresh = read_bytes(dir / "new.grd");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 512, before.begin()));
  EXPECT_TRUE(std::equal(after.begin() + 512, after.end(), fresh.begin() + 512));
}

TEST(PyramidFill, RefusesWhatItCannotFill) {
  ScratchDir dir;
  const auto in = write_input(dir / "in.grd", 6, 5, holed);
  const auto before = read_bytes(dir / "in.grd");
  struct Case {
    const char* what;
    std::function<void(qel::PyramidFillRequest&)> change;
  };
  const Case cases[] = {
      {"fewer than 4 columns", [](auto& q) { q.nx = 3; }},
      {"fewer than 4 rows", [](auto& q) { q.ny = 3; }},
      {"input outside the working grid", [](auto& q) { q.ioff = 1; }},
      {"negative offset", [](auto& q) { q.nx = 8, q.joff = -1; }},
      {"in place into a larger working grid",
       [](auto& q) { q.nx = 8, q.ioff = 1, q.out_file.clear(); }},
      {"caller's array too small", [](auto& q) { q.in_memory = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto q = request_for(in, (dir / "out.grd").string());
    c.change(q);
    EXPECT_EQ(qel::grid_pyramid_fill(q).status, -1);
    EXPECT_FALSE(fs::exists(dir / "out.grd"));
    EXPECT_EQ(read_bytes(dir / "in.grd"), before);
  }
}

TEST(PyramidFill, TooFewValuesWritesTheGridUnfilledAndSaysSo) {
  ScratchDir dir;
  const auto in = write_input(dir / "in.grd", 9, 9, [](int c, int r) {
    return c == 4 && r == 4 ? 1.0 : static_cast<double>(D);
  });
  const auto r = qel::grid_pyramid_fill(request_for(in, (dir / "out.grd").string()));
  EXPECT_EQ(r.status, qel::pyramid_status::kTooFew);
  EXPECT_EQ(r.nfill, 0);
  const auto src = read_bytes(dir / "in.grd"), out = read_bytes(dir / "out.grd");
  ASSERT_EQ(out.size(), src.size());
  EXPECT_TRUE(std::equal(out.begin() + 512, out.end(), src.begin() + 512));
}

}  // namespace
