// Minimum-curvature gridding over several panels: the strips handed from one panel to
// the next, the nodes each panel writes, the result against a single-panel run, and
// the failures that must stop a run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "../support/gridding_test_util.h"
#include "../support/minc_test_util.h"
#include "numerics/min_curvature/min_curvature_driver.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using gridding_test::MincCall;
using gridding_test::read_grid;
using minc_test::Record;
using qel::minc::MincWorkState;

float surface(double x, double y) {
  return static_cast<float>(0.05 * x + 0.1 * y + 20.0 * std::sin(x / 60.0) * std::cos(y / 45.0));
}

std::vector<Record> scattered(double w, double h, int n) {
  return minc_test::random_records(w, h, n, 11, surface);
}

// The number after a label at the start of a log line, or -1.
int32_t log_number(const std::string& log, const std::string& label) {
  const auto at = log.find("\n" + label);
  if (at == std::string::npos) return -1;
  return std::stoi(log.substr(at + 1 + label.size()));
}

// Runs the panel solution of an nx x ny grid split by a budget that refuses one whole
// panel, keeping a copy of every relaxed panel. The grid scratch file starts as NaN so
// that nodes no panel writes stand out.
struct PanelRun {
  MincWorkState w;
  std::map<std::pair<int32_t, int32_t>, std::vector<float>> panels;  // (tier, section)
  std::vector<float> grid;
  std::string log;

  void run(int32_t nx, int32_t ny, const fs::path& data_file) {
    qel::minc::set_frame(w, nx, ny, 1);
    {
      minc_test::BudgetScope budget(3'000'000);
      ASSERT_EQ(qel::minc::plan_panels(w), 0);
    }
    ASSERT_EQ(w.S * w.T, 2);
    ASSERT_TRUE(qel::minc::open_scratch(w.bucket_file));
    ASSERT_TRUE(qel::minc::open_scratch(w.grid_file));
    ASSERT_TRUE(qel::minc::open_scratch(w.mask_file));
    const std::vector<float> nan(static_cast<size_t>(nx) * ny,
                                 std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(w.grid_file.write_at(0, nan.data(), nan.size() * 4));
    const std::vector<int32_t> zeros(static_cast<size_t>(w.MC) * w.MR, 0);
    ASSERT_TRUE(w.mask_file.write_at(0, zeros.data(), zeros.size() * 4));

    qel::ByteFile data = minc_test::open_read(data_file);
    ASSERT_EQ(qel::minc::sort_data_to_panels(w, data, {true, 1, 1, -1.0e32f, 0}, 1.0, 0, 0), 0);
    ASSERT_EQ(qel::minc::solve_coarse_grid(w), 0);
    w.panel_solved = [this](int32_t t, int32_t s, const float* p) {
      panels[{t, s}].assign(p, p + static_cast<int64_t>(w.C) * w.RB);
    };
    std::ostringstream out;
    ASSERT_EQ(qel::minc::solve_panels(w, out), 0);
    log = out.str();
    grid.resize(nan.size());
    ASSERT_TRUE(w.grid_file.read_at(0, grid.data(), grid.size() * 4));
  }

  float panel(int32_t t, int32_t s, int32_t c, int32_t r) const {
    return panels.at({t, s})[static_cast<size_t>(r - 1) * w.C + c - 1];
  }
};

TEST(GriddingMincPanels, SecondSectionTakesOverTheFirstsColumnsAndEachNodeIsWrittenOnce) {
  kestrine::testing::ScratchFolder dir;
  minc_test::write_records(dir / "d.bin", scattered(595, 295, 1500), true);
  PanelRun p;
  p.run(596, 296, dir / "d.bin");
  const MincWorkState& w = p.w;
  ASSERT_EQ(w.S, 2);
  const int32_t step = w.C - w.V;

  // The hand-over columns are fixed: relaxation leaves them as the first section left
  // them.
  for (int32_t r = 1; r <= w.RB; ++r)
    for (int32_t c = 1; c <= 2; ++c)
      ASSERT_EQ(p.panel(1, 2, c, r), p.panel(1, 1, step + c, r)) << c << "," << r;

  // Output column i (1-based) is panel column i + 2 of the first section up to step - 2,
  // and panel column i + 2 - step of the second one beyond. Both sections hold the
  // overlap with different values, so a node written twice would show the wrong one.
  int32_t differing = 0;
  for (int32_t j = 1; j <= w.ny; ++j)
    for (int32_t i = 1; i <= w.nx; ++i) {
      const float v = p.grid[static_cast<size_t>(j - 1) * w.nx + i - 1];
      ASSERT_FALSE(std::isnan(v)) << "node " << i << "," << j << " never written";
      const bool first = i <= step - 2;
      const float own = first ? p.panel(1, 1, i + 2, j + 2) : p.panel(1, 2, i + 2 - step, j + 2);
      ASSERT_EQ(v, own) << i << "," << j;
      const int32_t other_col = first ? i + 2 - step : i + 2;
      if (other_col >= 1 && other_col <= w.C) {
        const float other =
            first ? p.panel(1, 2, other_col, j + 2) : p.panel(1, 1, other_col, j + 2);
        if (other != own) ++differing;
      }
    }
  EXPECT_GT(differing, 0);

  EXPECT_NE(p.log.find("\n    1     1  "), std::string::npos) << p.log;
  EXPECT_NE(p.log.find("\n    1     2  "), std::string::npos) << p.log;
}

TEST(GriddingMincPanels, SecondTierTakesOverTheFirstsRows) {
  kestrine::testing::ScratchFolder dir;
  minc_test::write_records(dir / "d.bin", scattered(295, 595, 1500), true);
  PanelRun p;
  p.run(296, 596, dir / "d.bin");
  const MincWorkState& w = p.w;
  ASSERT_EQ(w.T, 2);
  const int32_t step = w.RB - w.V;
  for (int32_t c = 1; c <= w.C; ++c)
    for (int32_t r = 1; r <= 2; ++r)
      ASSERT_EQ(p.panel(2, 1, c, r), p.panel(1, 1, c, step + r)) << c << "," << r;
  for (int32_t j = 1; j <= w.ny; ++j)
    for (int32_t i = 1; i <= w.nx; ++i) {
      const float v = p.grid[static_cast<size_t>(j - 1) * w.nx + i - 1];
      const float own =
          j <= step - 2 ? p.panel(1, 1, i + 2, j + 2) : p.panel(2, 1, i + 2, j + 2 - step);
      ASSERT_EQ(v, own) << i << "," << j;
    }
}

TEST(GriddingMincPanels, TwoPanelRunIsCloseToTheSinglePanelRun) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", scattered(595, 295, 3000), false);
  MincCall one;
  one.nx = 596, one.ny = 296;
  one.grid = "./one.grd";
  ASSERT_EQ(one.run(), 0);
  MincCall two = one;
  two.grid = "./two.grd";
  two.status = 0;
  {
    minc_test::BudgetScope budget(3'000'000);
    ASSERT_EQ(two.run(), 0);
  }
  const std::string log = kestrine::testing::file_bytes("two_minc.log");
  EXPECT_EQ(log_number(log, " sections/tier "), 2) << log;
  const auto a = read_grid("one.grd"), b = read_grid("two.grd");
  ASSERT_EQ(a.values.size(), b.values.size());
  const float range = one.zmax - one.zmin;
  ASSERT_GT(range, 0.0f);
  double worst = 0;
  for (size_t k = 0; k < a.values.size(); ++k)
    worst = std::max(worst, std::fabs(double(a.values[k]) - b.values[k]));
  EXPECT_LT(worst, 0.01 * range);
}

// Whole runs, on one panel and on two, write the same grid and log whether their
// relaxations go in bands of rows or node by node in row order.
TEST(GriddingMincPanels, SweepsInBandsWriteTheGridOfTheRowOrderSweeps) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", scattered(595, 295, 3000), false);
  for (const int64_t budget : {int64_t{-1}, int64_t{3'000'000}}) {
    SCOPED_TRACE(budget);
    std::string grids[2], logs[2];
    for (const auto order : {qel::minc::SweepOrder::Bands, qel::minc::SweepOrder::RowByRow}) {
      const int k = order == qel::minc::SweepOrder::Bands ? 0 : 1;
      qel::minc::MincRequest r;
      r.grid_file = "./run" + std::to_string(k) + ".grd";
      r.dx = r.dy = 1;
      r.nx = 596, r.ny = 296;
      r.data_file = "data.bin";
      r.sweep_order = order;
      minc_test::BudgetScope scope(budget);
      ASSERT_EQ(qel::minc::grid_min_curvature(r).status, 0);
      grids[k] = kestrine::testing::file_bytes(r.grid_file);
      logs[k] = kestrine::testing::file_bytes("run" + std::to_string(k) + "_minc.log");
    }
    EXPECT_EQ(log_number(logs[0], " sections/tier "), budget < 0 ? 1 : 2);
    EXPECT_TRUE(grids[0] == grids[1]);
    EXPECT_EQ(logs[0], logs[1]);
  }
}

TEST(GriddingMincPanels, PanelThatCannotBeFilledStopsTheRun) {
  // A panel without data whose start values are all empty cannot be filled: the run
  // must fail rather than write its rows as zeros.
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_state(w, 30, 30);
  ASSERT_TRUE(qel::minc::open_scratch(w.grid_file));
  ASSERT_TRUE(qel::minc::open_scratch(w.mask_file));
  std::fill_n(w.coarse.get(), static_cast<int64_t>(w.M) * w.L, 0.0f);
  w.nrecords = w.S * w.T;  // empty buckets
  std::ostringstream log;
  EXPECT_LT(qel::minc::solve_panels(w, log), 0);
}

// Search-radius mask of a U-shaped set of data nodes (arms at two columns, joined by a
// bottom row): nodes between the arms survive only when the opening is narrower than R.
TEST(GriddingMincPanels, NarrowNotchIsKeptAndWideOneBlanked) {
  struct Case {
    int32_t left, right;  // arm columns (output, 1-based)
    int32_t i, j;         // probe node between the arms, near the top
    bool kept;
  };
  const Case cases[] = {{10, 15, 12, 18, true}, {10, 15, 13, 19, true}, {3, 20, 8, 18, false}};
  constexpr int32_t R = 5, n = 30;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.left << ".." << k.right << " at " << k.i << "," << k.j);
    MincWorkState w;
    qel::minc::set_frame(w, n, n, R);
    w.dummy = -99.0f;
    ASSERT_TRUE(qel::minc::open_scratch(w.grid_file));
    ASSERT_TRUE(qel::minc::open_scratch(w.mask_file));
    const std::vector<float> ones(n * n, 1.0f);
    ASSERT_TRUE(w.grid_file.write_at(0, ones.data(), ones.size() * 4));
    std::vector<int32_t> mask(static_cast<size_t>(w.MC) * w.MR, 0);
    auto mark = [&](int32_t i, int32_t j) {
      mask[static_cast<size_t>(j + R - 1) * w.MC + (i + R - 1)] = 1;
    };
    for (int32_t j = 10; j <= 20; ++j) mark(k.left, j), mark(k.right, j);
    for (int32_t i = k.left; i <= k.right; ++i) mark(i, 10);
    ASSERT_TRUE(w.mask_file.write_at(0, mask.data(), mask.size() * 4));
    std::ostringstream log;
    ASSERT_EQ(qel::minc::mask_grid(w, 1, log), 0);
    std::vector<float> g(n * n);
    ASSERT_TRUE(w.grid_file.read_at(0, g.data(), g.size() * 4));
    auto at = [&](int32_t i, int32_t j) { return g[static_cast<size_t>(j - 1) * n + i - 1]; };
    EXPECT_EQ(at(k.i, k.j), k.kept ? 1.0f : -99.0f);
    // The data themselves and the nodes just above the bottom row stay either way.
    EXPECT_EQ(at(k.left, 20), 1.0f);
    EXPECT_EQ(at(k.right, 15), 1.0f);
    EXPECT_EQ(at(k.i, 11), 1.0f);
    EXPECT_EQ(at(1, 1), -99.0f);
  }
}

TEST(GriddingMincPanels, StrayPointDoesNotWidenTheRotatedFrame) {
  kestrine::testing::ScratchFolder dir(true);
  std::vector<Record> pts = scattered(19, 19, 150);
  for (Record& r : pts) r.values[0] = static_cast<float>(2 * r.x + 3 * r.y);
  pts.push_back({2.0e5, -3.0e5, {1.0f}});
  minc_test::write_records("data.bin", pts, false);
  MincCall c;
  c.angle = 30.0f;
  ASSERT_EQ(c.run(), 0);
  const std::string log = kestrine::testing::file_bytes("minc.log");
  const int32_t columns = log_number(log, " Masking columns "),
                rows = log_number(log, " Masking rows ");
  // The caller's 20 x 20 grid turned by 30 degrees spans under 28 cells each way.
  EXPECT_GT(columns, 0);
  EXPECT_LT(columns, 40);
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 40);
  const auto g = read_grid("out.grd");
  ASSERT_EQ(g.values.size(), 400u);
  EXPECT_NEAR(g.values[10 * 20 + 10], 2 * 10 + 3 * 10, 0.5);
}

}  // namespace
