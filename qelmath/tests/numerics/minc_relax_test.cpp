// Data equations and minimum-curvature relaxation: every node equation is exact for a
// plane, data off the nodes pull the surface through them, and the sweep control.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../support/minc_test_util.h"

namespace {

using qel::minc::RelaxRun;

struct RelaxGrid {
  int32_t nx, ny;
  std::vector<float> z;
  std::vector<int32_t> flags;
  std::vector<float> records;
  RelaxGrid(int32_t x, int32_t y, float empty = 0.0f)
      : nx(x),
        ny(y),
        z(static_cast<size_t>(x * y), 0.0f),
        flags(static_cast<size_t>(x * y), 0),
        records(static_cast<size_t>(6 * x * y), 0.0f) {
    for (size_t k = 0; k < flags.size(); ++k) records[6 * k] = empty;
  }
  size_t at(int32_t i, int32_t j) const { return static_cast<size_t>((j - 1) * nx + i - 1); }
  float* rec(int32_t i, int32_t j) { return records.data() + 6 * at(i, j); }
};

float relax_plane(float x, float y) { return 3.0f + 0.5f * x - 0.25f * y; }

void set_plane(RelaxGrid& g) {
  for (int32_t j = 1; j <= g.ny; ++j)
    for (int32_t i = 1; i <= g.nx; ++i)
      g.z[g.at(i, j)] = relax_plane(static_cast<float>(i), static_cast<float>(j));
}

RelaxRun relax(RelaxGrid& g, int32_t max_sweeps, float tolerance = 1.0e-4f) {
  RelaxRun run;
  qel::minc::relax_min_curvature(g.nx, g.ny, g.z.data(), g.flags.data(), g.records.data(),
                                 tolerance, max_sweeps, run);
  return run;
}

TEST(MincRelax, EveryNodeEquationHoldsForAPlane) {
  // 7 x 6 has every node class: corners, the rows and columns next to the edges, inside.
  for (const auto& size : {std::pair{7, 6}, std::pair{5, 5}, std::pair{9, 12}}) {
    SCOPED_TRACE(size.first * 100 + size.second);
    RelaxGrid g(size.first, size.second);
    set_plane(g);
    relax(g, 1);
    for (int32_t j = 1; j <= g.ny; ++j)
      for (int32_t i = 1; i <= g.nx; ++i)
        EXPECT_NEAR(g.z[g.at(i, j)], relax_plane(static_cast<float>(i), static_cast<float>(j)),
                    2e-5)
            << i << "," << j;
  }
}

TEST(MincRelax, DataEquationHoldsForAPlaneInEveryQuadrant) {
  struct Case {
    float dx, dy;
    int32_t flag;
  };
  const Case cases[] = {{0.3f, 0.2f, 1},    {-0.4f, 0.1f, 2}, {-0.2f, -0.35f, 3},
                        {0.25f, -0.45f, 4}, {0.0f, 0.3f, 1},  {-0.3f, 0.0f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    RelaxGrid g(9, 9, -1.0f);
    set_plane(g);
    float* r = g.rec(5, 5);
    r[0] = c.dx * c.dx + c.dy * c.dy;
    r[1] = c.dx;
    r[2] = c.dy;
    r[5] = relax_plane(5.0f + c.dx, 5.0f + c.dy);
    qel::minc::set_data_constraints(false, 0.0f, -1.0f, g.nx, g.ny, g.z.data(), g.flags.data(),
                                    g.records.data());
    EXPECT_EQ(g.flags[g.at(5, 5)], c.flag);
    relax(g, 1);
    EXPECT_NEAR(g.z[g.at(5, 5)], relax_plane(5, 5), 1e-5);
  }
}

TEST(MincRelax, SurfaceComesThroughFixedAndOffNodeData) {
  // Start from nothing; data from a plane every third node, on the nodes and between them
  // in every quadrant.
  RelaxGrid g(24, 20, -1.0f);
  const float offsets[][2] = {{0, 0}, {0.3f, -0.2f}, {-0.25f, 0.4f}, {0.1f, 0.1f}, {-0.3f, -0.3f}};
  int32_t n = 0;
  for (int32_t j = 2; j <= g.ny; j += 3) {
    for (int32_t i = 2; i <= g.nx; i += 3, ++n) {
      const float* d = offsets[n % 5];
      float* r = g.rec(i, j);
      r[0] = d[0] * d[0] + d[1] * d[1];
      r[1] = d[0];
      r[2] = d[1];
      r[5] = relax_plane(static_cast<float>(i) + d[0], static_cast<float>(j) + d[1]);
    }
  }
  qel::minc::set_data_constraints(true, 0.0f, -1.0f, g.nx, g.ny, g.z.data(), g.flags.data(),
                                  g.records.data());
  EXPECT_EQ(g.flags[g.at(2, 2)], -1);
  EXPECT_EQ(g.z[g.at(2, 2)], relax_plane(2, 2));
  EXPECT_EQ(g.flags[g.at(5, 2)], 4);
  EXPECT_EQ(g.z[g.at(5, 2)], relax_plane(5.3f, 1.8f));  // starts at its datum
  ASSERT_EQ(qel::minc::fill_empty_nodes(g.nx, g.ny, g.z.data()), 0);
  const auto deviation = [&] {
    float worst = 0.0f;
    for (int32_t j = 1; j <= g.ny; ++j)
      for (int32_t i = 1; i <= g.nx; ++i)
        worst = std::max(worst, std::fabs(g.z[g.at(i, j)] - relax_plane(static_cast<float>(i),
                                                                        static_cast<float>(j))));
    return worst;
  };
  const float before = deviation();
  const RelaxRun run = relax(g, 5000, 1.0e-6f);
  // Near single-precision resolution the largest change wobbles, which ends the run
  // (as diverging or stalled) before the sweep limit.
  EXPECT_TRUE(run.code == -1000 || run.code == -1001 || run.code == -1002) << run.code;
  EXPECT_GT(run.sweeps, 5);
  EXPECT_LT(run.sweeps, 5000);
  EXPECT_GT(run.initial_error, 100 * run.final_error);
  EXPECT_GE(run.omega, 1.0f);
  EXPECT_LE(run.omega, 1.6f + 1e-6f);
  EXPECT_GT(before, 0.5f);
  EXPECT_LT(deviation(), before / 10) << before;
  EXPECT_EQ(g.z[g.at(2, 2)], relax_plane(2, 2));  // fixed nodes never move
}

TEST(MincRelax, SweepControl) {
  {
    SCOPED_TRACE("below 5 x 5 nothing is touched");
    RelaxGrid g(4, 9);
    g.z.assign(g.z.size(), 7.0f);
    RelaxRun run{-1, -2, -3, -4, -5};
    qel::minc::relax_min_curvature(g.nx, g.ny, g.z.data(), g.flags.data(), g.records.data(), 1e-4f,
                                   100, run);
    EXPECT_EQ(run.initial_error, -1);
    EXPECT_EQ(run.final_error, -2);
    EXPECT_EQ(run.sweeps, -3);
    EXPECT_EQ(run.omega, -4);
    EXPECT_EQ(run.code, -5);
    EXPECT_EQ(g.z, std::vector<float>(g.z.size(), 7.0f));
  }
  {
    SCOPED_TRACE("no sweep allowed");
    RelaxGrid g(6, 6);
    g.z[g.at(3, 3)] = 1.0f;
    RelaxRun run{-1, -2, -3, 0.7f, -5};
    qel::minc::relax_min_curvature(g.nx, g.ny, g.z.data(), g.flags.data(), g.records.data(), 1e-4f,
                                   0, run);
    EXPECT_EQ(run.code, -1000);
    EXPECT_EQ(run.sweeps, 0);
    EXPECT_EQ(run.initial_error, 0.0f);
    EXPECT_EQ(run.final_error, -2);
    EXPECT_EQ(run.omega, 1.3f);
    EXPECT_EQ(g.z[g.at(3, 3)], 1.0f);
  }
  {
    SCOPED_TRACE("every interior node fixed");
    RelaxGrid g(8, 7);
    for (int32_t j = 3; j <= g.ny - 2; ++j)
      for (int32_t i = 3; i <= g.nx - 2; ++i) {
        g.flags[g.at(i, j)] = -1;
        g.z[g.at(i, j)] = static_cast<float>(i * j);
      }
    const RelaxRun run = relax(g, 512);
    EXPECT_EQ(run.code, -1000);
    EXPECT_EQ(run.sweeps, 1);
    EXPECT_EQ(run.initial_error, 0.0f);
    EXPECT_EQ(g.z[g.at(4, 4)], 16.0f);
    EXPECT_NE(g.z[g.at(3, 2)], 0.0f);  // the edges still relax
  }
  {
    SCOPED_TRACE("converged early still sweeps five times");
    RelaxGrid g(9, 9);
    set_plane(g);
    g.z[g.at(5, 5)] += 1.0e-5f;
    const RelaxRun run = relax(g, 512, 1.0f);
    EXPECT_EQ(run.code, -1000);
    EXPECT_EQ(run.sweeps, 5);
  }
}

// The sweeps in bands of rows give the grid of the sweeps node by node in row order bit
// for bit, and the same errors, count and factor: for grids too small for a band, grids
// just large enough, odd sizes, every kind of node (free, data in every quadrant, fixed)
// scattered at random, and without the memory for the bands.
TEST(MincRelax, BandedSweepsAreTheRowOrderSweepsBitForBit) {
  struct Case {
    int32_t nx, ny;
    double data_share, fixed_share;
    int64_t budget;  // work-memory budget in bytes, -1 none
  };
  const Case cases[] = {
      {5, 5, 0.3, 0.0, -1},        {6, 7, 0.3, 0.1, -1},      {11, 9, 0.2, 0.0, -1},
      {12, 13, 0.5, 0.05, -1},     {13, 14, 1.0, 0.0, -1},    {40, 17, 0.2, 0.02, -1},
      {64, 33, 0.05, 0.0, -1},     {101, 57, 0.25, 0.01, -1}, {37, 61, 0.9, 0.2, -1},
      {101, 57, 0.25, 0.01, 4096},  // no room for the bands: the sweeps go row by row
  };
  std::mt19937 rng(20260612u);
  std::uniform_real_distribution<float> u(0.0f, 1.0f), offset(-0.49f, 0.49f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    RelaxGrid g(c.nx, c.ny, -1.0f);
    for (int32_t j = 1; j <= g.ny; ++j)
      for (int32_t i = 1; i <= g.nx; ++i) {
        g.z[g.at(i, j)] = 10.0f * std::sin(0.3f * i) + 0.2f * j * u(rng);
        if (u(rng) >= c.data_share) continue;
        const float dx = offset(rng), dy = offset(rng);
        float* r = g.rec(i, j);
        r[0] = dx * dx + dy * dy;
        r[1] = dx;
        r[2] = dy;
        r[5] = 5.0f + 3.0f * std::cos(0.2f * (i + dx)) * (j + dy) * 0.1f;
      }
    qel::minc::set_data_constraints(false, 0.0f, -1.0f, g.nx, g.ny, g.z.data(), g.flags.data(),
                                    g.records.data());
    for (int32_t& f : g.flags)
      if (u(rng) < c.fixed_share) f = -1;
    RelaxGrid rows = g;
    RelaxRun by_rows, in_bands;
    qel::minc::relax_min_curvature(rows.nx, rows.ny, rows.z.data(), rows.flags.data(),
                                   rows.records.data(), 1.0e-6f, 40, by_rows,
                                   qel::minc::SweepOrder::RowByRow);
    {
      minc_test::BudgetScope budget(c.budget);
      qel::minc::relax_min_curvature(g.nx, g.ny, g.z.data(), g.flags.data(), g.records.data(),
                                     1.0e-6f, 40, in_bands);
    }
    EXPECT_EQ(std::memcmp(g.z.data(), rows.z.data(), g.z.size() * sizeof(float)), 0);
    EXPECT_EQ(in_bands.sweeps, by_rows.sweeps);
    EXPECT_EQ(in_bands.code, by_rows.code);
    EXPECT_EQ(in_bands.omega, by_rows.omega);
    EXPECT_EQ(in_bands.initial_error, by_rows.initial_error);
    EXPECT_EQ(in_bands.final_error, by_rows.final_error);
    EXPECT_GT(by_rows.sweeps, 1);
  }
}

TEST(MincRelax, StallWindow) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 5}, {25, 5}, {26, 5}, {100, 20}, {512, 102}};
  for (const auto& [max_sweeps, window] : cases)
    EXPECT_EQ(qel::minc::stall_window(max_sweeps), window);
}

TEST(MincConstraints, FlagsAndValuesFromTheGatheredData) {
  struct Case {
    const char* name;
    float weighting;
    float r[6];
    int32_t flag;
    float z;  // grid value afterwards (start 0)
  };
  const Case cases[] = {
      {"on the node", 0, {1.0e-4f, 0.01f, 0.0f, 0, 0, 5.0f}, -1, 5.0f},
      {"just off the node", 0, {1.1e-4f, 0.0105f, 0.0f, 0, 0, 5.0f}, 1, 0.0f},
      {"zero dx counts positive", 0, {0.04f, 0.0f, -0.2f, 0, 0, 5.0f}, 4, 0.0f},
      {"zero dy counts positive", 0, {0.04f, -0.2f, 0.0f, 0, 0, 5.0f}, 2, 0.0f},
      {"third quadrant", 0, {0.08f, -0.2f, -0.2f, 0, 0, 5.0f}, 3, 0.0f},
      // Two data of weight 1 at dx = +0.3 and -0.3 cancel: fixed at their mean, 4.
      {"weighted data cancelling", 10.0f, {2.0f, 0.0f, 0.0f, 0, 0, 8.0f}, -1, 4.0f},
      {"weighted mean off the node", 10.0f, {2.0f, 0.6f, 0.2f, 0, 0, 8.0f}, 1, 0.0f},
      {"empty node untouched", 0, {-1.0f, 0.3f, 0.3f, 0, 0, 8.0f}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RelaxGrid g(5, 5, -1.0f);
    std::copy(c.r, c.r + 6, g.rec(3, 3));
    qel::minc::set_data_constraints(false, c.weighting, -1.0f, 5, 5, g.z.data(), g.flags.data(),
                                    g.records.data());
    EXPECT_EQ(g.flags[g.at(3, 3)], c.flag);
    EXPECT_EQ(g.z[g.at(3, 3)], c.z);
  }
}

TEST(MincConstraints, EdgeNodesKeepTheirRawRecord) {
  RelaxGrid g(6, 6, -1.0f);
  const float raw[6] = {0.05f, 0.2f, 0.1f, 0, 0, 9.0f};
  std::copy(raw, raw + 6, g.rec(2, 4));
  qel::minc::set_data_constraints(true, 0.0f, -1.0f, 6, 6, g.z.data(), g.flags.data(),
                                  g.records.data());
  EXPECT_EQ(g.flags[g.at(2, 4)], 1);
  EXPECT_EQ(g.z[g.at(2, 4)], 9.0f);
  EXPECT_EQ(std::vector<float>(g.rec(2, 4), g.rec(2, 4) + 6), std::vector<float>(raw, raw + 6));
}

}  // namespace

namespace {

// Feeds a relaxation control the errors of successive sweeps (the tracked change is the
// error times the factor in use) until it finishes or the errors run out.
struct Fed {
  qel::minc::RelaxRun run;
  std::vector<float> omegas;  // factor after each sweep
  bool finished = false;
};
Fed feed(const std::vector<float>& errors, int32_t max_sweeps = 25, float tolerance = 1.0e-6f) {
  qel::minc::RelaxControl control(tolerance, max_sweeps);
  Fed f;
  for (const float e : errors) {
    if (!control.may_sweep()) {
      f.finished = true;
      break;
    }
    const bool more = control.after_sweep(e * control.omega(), f.run);
    f.omegas.push_back(control.omega());
    if (!more) {
      f.finished = true;
      break;
    }
  }
  control.finish(f.run);
  return f;
}

TEST(MincRelaxControl, EndsOfARun) {
  struct Case {
    const char* name;
    std::vector<float> errors;
    int32_t max_sweeps;
    bool finished;
    int32_t code, sweeps;
  };
  const Case cases[] = {
      {"rise above 1.5 times the best diverges", {1.0f, 0.5f, 0.8f}, 25, true, -1001, 3},
      {"1.5 times the best is still allowed", {1.0f, 0.5f, 0.75f}, 25, false, -1000, 3},
      {"no new best for more than 5 sweeps stalls",
       {1.0f, 0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
       25,
       true,
       -1002,
       8},
      {"a longer limit waits longer",
       {1.0f, 0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
       100,
       false,
       -1000,
       9},
      {"below the tolerance from the fifth sweep on",
       {1e-7f, 1e-7f, 1e-7f, 1e-7f, 1e-7f, 1e-7f},
       25,
       true,
       -1000,
       5},
      {"no change at all", {0.0f, 1.0f}, 25, true, -1000, 1},
      {"sweep limit", {1.0f, 0.5f, 0.25f, 0.125f}, 3, true, -1000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed f = feed(c.errors, c.max_sweeps);
    EXPECT_EQ(f.finished, c.finished);
    EXPECT_EQ(f.run.code, c.code);
    EXPECT_EQ(f.run.sweeps, c.sweeps);
    EXPECT_FLOAT_EQ(f.run.initial_error, c.errors[0]);
  }
}

TEST(MincRelaxControl, OverRelaxationFactor) {
  struct Case {
    const char* name;
    std::vector<float> errors;
    std::vector<float> omegas;
  };
  const Case cases[] = {
      // Slow progress (ratio at least 0.8) raises the factor by 0.1 up to 1.6.
      {"rises to 1.6 and stops there",
       {1.0f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f},
       {1.3f, 1.4f, 1.5f, 1.6f, 1.6f, 1.6f}},
      {"fast progress keeps it", {1.0f, 0.5f, 0.2f}, {1.3f, 1.3f, 1.3f}},
      // The second rise in a row lowers it by a tenth per whole step of 10 x ratio - 9.11.
      {"falls after two rises", {1.0f, 0.5f, 0.6f, 0.7f}, {1.3f, 1.3f, 1.3f, 1.1f}},
      {"never below 1.0",
       {1.0f, 0.4f, 0.45f, 0.55f, 0.56f, 0.59f},
       {1.3f, 1.3f, 1.3f, 1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed f = feed(c.errors);
    ASSERT_EQ(f.omegas.size(), c.omegas.size());
    for (size_t k = 0; k < c.omegas.size(); ++k) EXPECT_FLOAT_EQ(f.omegas[k], c.omegas[k]) << k;
  }
}

}  // namespace
