// Panel plan of the minimum-curvature gridding: one panel when memory allows, more
// sections or tiers when the work-memory budget refuses the storage.
#include <gtest/gtest.h>

#include "../support/minc_test_util.h"
#include "support/scratch_folder.h"

namespace {

using qel::minc::MincWorkState;

TEST(MincPlan, WholeGridInOnePanel) {
  MincWorkState w;
  qel::minc::set_frame(w, 100, 100, 1);
  ASSERT_EQ(qel::minc::plan_panels(w), 0);
  EXPECT_EQ(w.S, 1);
  EXPECT_EQ(w.T, 1);
  EXPECT_EQ(w.V, 1);
  EXPECT_EQ(w.C, 104);
  EXPECT_EQ(w.RB, 104);
  EXPECT_EQ(w.h, 4);
  EXPECT_EQ(w.M, 32);
  EXPECT_EQ(w.L, 32);
  EXPECT_EQ(w.K, 1364);
  EXPECT_EQ(w.bucket_record_bytes(), 16384);
  // The later stages' storage is kept; records and flags are the stages' own.
  EXPECT_NE(w.panel, nullptr);
  EXPECT_NE(w.coarse, nullptr);
  EXPECT_NE(w.bucket_buffer, nullptr);
  EXPECT_NE(w.column_strip, nullptr);
  EXPECT_NE(w.tier_strip, nullptr);
  EXPECT_EQ(w.records, nullptr);
  EXPECT_EQ(w.flags, nullptr);
}

TEST(MincPlan, RefusedStorageSplitsThePanels) {
  struct Case {
    const char* name;
    int32_t nx, ny, R;
    int64_t budget;
    int32_t S, T, V, C, RB;
  };
  const Case cases[] = {
      // 600 x 300 padded: the first attempt needs 600*300*24 bytes of node records.
      {"wide grid gets a second section", 596, 296, 1, 3'000'000, 2, 1, 10, 305, 300},
      {"overlap follows the search radius", 596, 296, 10, 3'000'000, 2, 1, 13, 307, 300},
      // 16 x 16 padded: an overlap of 10 would exceed half a side, so it falls to 5.
      {"small panels overlap by 5", 12, 12, 1, 5000, 1, 2, 5, 16, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MincWorkState w;
    qel::minc::set_frame(w, c.nx, c.ny, c.R);
    minc_test::BudgetScope budget(c.budget);
    EXPECT_EQ(qel::minc::plan_panels(w), 0);
    EXPECT_EQ(w.S, c.S);
    EXPECT_EQ(w.T, c.T);
    EXPECT_EQ(w.V, c.V);
    EXPECT_EQ(w.C, c.C);
    EXPECT_EQ(w.RB, c.RB);
    // The panels cover the padded grid, and the coarse grid has no more nodes than one.
    EXPECT_GE(w.S * (w.C - w.V) + w.V, w.NXP);
    EXPECT_GE(w.T * (w.RB - w.V) + w.V, w.NYP);
    EXPECT_LE(int64_t{w.M} * w.L, int64_t{w.C} * w.RB);
    EXPECT_LE(int64_t{w.S} * w.T * w.K, 2 * int64_t{w.C} * w.RB);
  }
}

TEST(MincPlan, SplittingStopsBelow512) {
  MincWorkState w;
  qel::minc::set_frame(w, 1000, 200, 1);
  minc_test::BudgetScope budget(0);
  EXPECT_EQ(qel::minc::plan_panels(w), -1001);
  EXPECT_LT(w.C, 512);
  EXPECT_LT(w.RB, 512);
  EXPECT_EQ(w.S, 2);
  EXPECT_EQ(w.T, 1);
  // A failed plan keeps no storage.
  EXPECT_EQ(w.panel, nullptr);
  EXPECT_EQ(w.coarse, nullptr);
  EXPECT_EQ(w.bucket_buffer, nullptr);
}

TEST(MincPlan, ProbeForTheLaterStages) {
  // A wide search radius makes the probe for the mask pass the largest request.
  MincWorkState w;
  qel::minc::set_frame(w, 20, 20, 50);
  minc_test::BudgetScope budget(20000);
  EXPECT_EQ(qel::minc::plan_panels(w), qel::minc::kNoProbeMemory);
  EXPECT_EQ(w.T, 2);  // one split, then both sides are below 512
  EXPECT_EQ(w.panel, nullptr);
}

TEST(MincPlan, TinyGridsFindACoarseSpacing) {
  // A 1 x 1 grid pads to 5 x 5, fewer nodes than the smallest coarse grid of 6 x 6.
  for (const int32_t ny : {1, 2, 3}) {
    SCOPED_TRACE(ny);
    MincWorkState w;
    qel::minc::set_frame(w, 1, ny, 1);
    ASSERT_EQ(qel::minc::plan_panels(w), 0);
    EXPECT_GE(w.h, 4);
    EXPECT_EQ(w.M, 6);
    EXPECT_GT(w.K, 0);
  }
}

}  // namespace

namespace {

TEST(MincPlan, OverlapNeverCoversAWholePanel) {
  // A one-column grid pads to 5 columns; an overlap of 5 would leave panels that never
  // advance (C - V = 0) and the bucket sort would divide by it.
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  qel::minc::set_frame(w, 1, 2000, 1);
  {
    minc_test::BudgetScope budget(200'000);
    ASSERT_EQ(qel::minc::plan_panels(w), 0);
  }
  EXPECT_GT(w.T, 1);
  EXPECT_GT(w.C - w.V, 0);
  EXPECT_GT(w.RB - w.V, 0);
  ASSERT_TRUE(qel::minc::open_scratch(w.bucket_file));
  minc_test::write_records(dir / "d.bin", {{0, 0, {1.0f}}, {0, 1999, {2.0f}}}, false);
  qel::ByteFile data = minc_test::open_read(dir / "d.bin");
  EXPECT_EQ(qel::minc::sort_data_to_panels(w, data, {false, 1, 1, -1.0e32f, 0}, 1.0, 0, 0), 0);
  EXPECT_EQ(w.ndata, 2);
}

}  // namespace
