// Coarse grid of the minimum-curvature gridding and the panel start values taken from it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../support/minc_test_util.h"
#include "support/scratch_folder.h"

namespace {

using minc_test::Record;
using qel::minc::MincWorkState;

// A 40 x 40 grid of unit cells at the origin: one panel, h 4, a 17 x 17 coarse grid.
void coarse_from(MincWorkState& w, const std::vector<Record>& recs,
                 kestrine::testing::ScratchFolder& dir) {
  minc_test::plan_state(w, 40, 40);
  ASSERT_EQ(w.h, 4);
  ASSERT_EQ(w.M, 17);
  minc_test::write_records(dir / "d.bin", recs, true);
  qel::ByteFile data = minc_test::open_read(dir / "d.bin");
  ASSERT_EQ(qel::minc::sort_data_to_panels(w, data, {true, 1, 1, -1.0e32f, 0}, 1.0, 0, 0), 0);
}

size_t coarse_node(const MincWorkState& w, int32_t I, int32_t J) {
  return static_cast<size_t>((J - 1) * w.M + I - 1);
}

TEST(MincCoarse, DataGoToTheNearestCoarseNode) {
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  // Coarse node (I, J) is padded node 3 + 4(I - 3), output x = 4(I - 3).
  coarse_from(w,
              {{2.0, 8.0, {30.0f}},     // half-way between coarse columns 3 and 4, row 5
               {16.0, 24.0, {10.0f}},   // on coarse node (7, 9)
               {28.0, 32.0, {20.0f}}},  // on coarse node (10, 11)
              dir);
  ASSERT_EQ(qel::minc::solve_coarse_grid(w), 0);
  EXPECT_EQ(w.flags[coarse_node(w, 3, 5)], 1);  // the lower node takes it, as a data equation
  EXPECT_EQ(w.flags[coarse_node(w, 4, 5)], 0);
  EXPECT_EQ(w.flags[coarse_node(w, 7, 9)], -1);
  EXPECT_EQ(w.flags[coarse_node(w, 10, 11)], -1);
  // Shifted units: the smallest datum becomes 1.
  EXPECT_EQ(w.coarse[coarse_node(w, 7, 9)], 1.0f);
  EXPECT_EQ(w.coarse[coarse_node(w, 10, 11)], 11.0f);
  for (int64_t k = 0; k < int64_t{w.M} * w.L; ++k) {
    EXPECT_TRUE(std::isfinite(w.coarse[static_cast<size_t>(k)]));
    EXPECT_NE(w.coarse[static_cast<size_t>(k)], 0.0f);
  }
}

TEST(MincCoarse, ConstantDataGiveAConstantGrid) {
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  coarse_from(w, {{3.3, 7.1, {42.0f}}, {30.0, 12.5, {42.0f}}, {11.0, 35.0, {42.0f}}}, dir);
  ASSERT_EQ(qel::minc::solve_coarse_grid(w), 0);
  for (int64_t k = 0; k < int64_t{w.M} * w.L; ++k)
    EXPECT_FLOAT_EQ(w.coarse[static_cast<size_t>(k)], 1.0f);
}

TEST(MincCoarse, Failures) {
  {
    SCOPED_TRACE("broken bucket chain");
    kestrine::testing::ScratchFolder dir;
    MincWorkState w;
    coarse_from(w, {{3.0, 7.0, {1.0f}}}, dir);
    w.nrecords = 0;
    EXPECT_EQ(qel::minc::solve_coarse_grid(w), -1003);
  }
  {
    SCOPED_TRACE("no storage for the records");
    kestrine::testing::ScratchFolder dir;
    MincWorkState w;
    coarse_from(w, {{3.0, 7.0, {1.0f}}}, dir);
    minc_test::BudgetScope budget(1000);
    EXPECT_EQ(qel::minc::solve_coarse_grid(w), -1003);
  }
}

// A hand-made coarse grid and panel for the start values.
struct PanelCase {
  MincWorkState w;
  PanelCase(int32_t h, int32_t M, int32_t L, int32_t C, int32_t RB) {
    w.h = h;
    w.M = M;
    w.L = L;
    w.C = C;
    w.RB = RB;
    w.coarse = qel::try_alloc_work<float>(static_cast<size_t>(M * L));
    w.panel = qel::try_alloc_work<float>(static_cast<size_t>(C * RB));
  }
  template <typename F>
  void set_coarse(F f) {
    for (int32_t J = 1; J <= w.L; ++J)
      for (int32_t I = 1; I <= w.M; ++I)
        w.coarse[static_cast<size_t>((J - 1) * w.M + I - 1)] = f(I, J);
  }
  float panel(int32_t c, int32_t r) const {
    return w.panel[static_cast<size_t>((r - 1) * w.C + c - 1)];
  }
};

TEST(MincCoarse, PanelStartValuesFollowTheCoarseGrid) {
  // Catmull-Rom reproduces a plane, so every panel node must get the plane at its coarse
  // position ((X + c - 3)/h + 3, (Y + r - 3)/h + 3).
  const auto f = [](float I, float J) { return 2.0f * I - 3.0f * J + 100.0f; };
  struct Case {
    int32_t h, X, Y, C, RB;
  };
  for (const Case c : {Case{4, 0, 0, 44, 30}, Case{4, 34, 20, 44, 30}, Case{5, 0, 0, 23, 17},
                       Case{7, 13, 26, 40, 40}}) {
    SCOPED_TRACE(c.h * 1000 + c.X);
    PanelCase pc(c.h, 30, 30, c.C, c.RB);
    pc.set_coarse(
        [&](int32_t I, int32_t J) { return f(static_cast<float>(I), static_cast<float>(J)); });
    ASSERT_EQ(qel::minc::interpolate_coarse_to_panel(pc.w, c.X, c.Y), 0);
    for (int32_t r = 1; r <= c.RB; ++r)
      for (int32_t col = 1; col <= c.C; ++col) {
        const float I = static_cast<float>(c.X + col - 3) / static_cast<float>(c.h) + 3.0f;
        const float J = static_cast<float>(c.Y + r - 3) / static_cast<float>(c.h) + 3.0f;
        ASSERT_NEAR(pc.panel(col, r), f(I, J), 1e-3) << col << "," << r;
      }
  }
}

TEST(MincCoarse, PanelNodesOnCoarseNodesTakeTheirValue) {
  // Any coarse surface: where a panel node sits on a coarse node the cubic returns p1.
  PanelCase pc(4, 20, 20, 44, 44);
  pc.set_coarse([](int32_t I, int32_t J) {
    return std::sin(0.7f * static_cast<float>(I)) * static_cast<float>(J * J);
  });
  ASSERT_EQ(qel::minc::interpolate_coarse_to_panel(pc.w, 0, 0), 0);
  for (int32_t r = 3; r <= 44; r += 4)
    for (int32_t c = 3; c <= 44; c += 4) {
      const int32_t I = (c - 3) / 4 + 3, J = (r - 3) / 4 + 3;
      EXPECT_EQ(pc.panel(c, r), pc.w.coarse[static_cast<size_t>((J - 1) * 20 + I - 1)])
          << c << "," << r;
    }
}

TEST(MincCoarse, PanelBeyondTheCoarseGrid) {
  struct Case {
    const char* name;
    int32_t M, L, X, Y;
    int32_t status;
  };
  // A 44 x 44 panel at h 4 needs coarse columns and rows 1 to iHi + 3 = 13 + 3.
  const Case cases[] = {
      {"just covered", 16, 16, 0, 0, 0},
      {"one column short", 15, 16, 0, 0, -1005},
      {"one row short", 16, 15, 0, 0, -1006},
      {"columns first", 15, 15, 0, 0, -1005},
      {"later panel needs more", 16, 16, 4, 0, -1005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelCase pc(4, c.M, c.L, 44, 44);
    pc.set_coarse([](int32_t, int32_t) { return 5.0f; });
    std::fill(pc.w.panel.get(), pc.w.panel.get() + 44 * 44, -7.0f);
    EXPECT_EQ(qel::minc::interpolate_coarse_to_panel(pc.w, c.X, c.Y), c.status);
    EXPECT_EQ(pc.panel(10, 10), c.status == 0 ? 5.0f : -7.0f);
  }
}

TEST(MincCoarse, TileStartsOnItsNode) {
  std::vector<float> coarse(36);
  for (size_t k = 0; k < coarse.size(); ++k) coarse[k] = static_cast<float>(k * k % 17);
  std::vector<float> tile(16);
  qel::minc::bicubic_tile(4, 4, 3, 3, 6, coarse.data(), tile.data());
  EXPECT_EQ(tile[0], coarse[2 * 6 + 2]);
  // Along the patch's first row only the row's own nodes count.
  const float p0 = coarse[2 * 6 + 1], p1 = coarse[2 * 6 + 2], p2 = coarse[2 * 6 + 3],
              p3 = coarse[2 * 6 + 4];
  EXPECT_FLOAT_EQ(tile[2], 0.5f * p1 + 0.5f * p2 + 0.0625f * (p1 + p2 - p0 - p3));
}

}  // namespace

namespace {

TEST(MincCoarse, NeighbouringPanelsStartAlikeInTheirOverlap) {
  // A budget that refuses one whole panel splits the grid; both panels then start from
  // the same coarse solution, so their shared columns agree.
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_two_sections(w);
  std::vector<Record> recs;
  for (int k = 0; k < 60; ++k)
    recs.push_back({std::fmod(k * 97.3, 596.0),
                    std::fmod(k * 41.7, 296.0),
                    {static_cast<float>(std::sin(k * 0.37) * 50.0)}});
  minc_test::write_records(dir / "d.bin", recs, true);
  qel::ByteFile data = minc_test::open_read(dir / "d.bin");
  ASSERT_EQ(qel::minc::sort_data_to_panels(w, data, {true, 1, 1, -1.0e32f, 0}, 1.0, 0, 0), 0);
  ASSERT_EQ(qel::minc::solve_coarse_grid(w), 0);
  const int32_t step = w.C - w.V;
  ASSERT_EQ(qel::minc::interpolate_coarse_to_panel(w, 0, 0), 0);
  const std::vector<float> first(w.panel.get(), w.panel.get() + int64_t{w.C} * w.RB);
  ASSERT_EQ(qel::minc::interpolate_coarse_to_panel(w, step, 0), 0);
  for (int32_t r = 1; r <= w.RB; r += 7)
    for (int32_t c = 1; c <= w.V; ++c)
      EXPECT_NEAR(w.panel[static_cast<size_t>((r - 1) * w.C + c - 1)],
                  first[static_cast<size_t>((r - 1) * w.C + step + c - 1)], 1e-3)
          << c << "," << r;
}

}  // namespace
