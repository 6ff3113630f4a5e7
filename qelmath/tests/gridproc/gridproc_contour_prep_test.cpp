// Runs, ranges and tolerance found by the contour grid preparation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridproc/contours/contour_prep.h"
#include "support/scratch_folder.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using namespace qel::gridproc;
using grid_dummy_test::D;
constexpr float NaN = NAN;

// Rows as stored in the file, first stored row first.
struct Stored {
  int32_t nc = 0;
  std::vector<std::vector<float>> rows;
};

class ContourPrep : public testing::Test {
 protected:
  ContourGrid prepare(const Stored& s, int32_t sense = -1, float dummy = D) {
    {
      std::ofstream f(dir_ / "g.grd", std::ios::binary);
      f << std::string(512, '\0');
      for (const auto& r : s.rows)
        f.write(reinterpret_cast<const char*>(r.data()),
                static_cast<std::streamsize>(r.size() * 4));
    }
    qel::ByteFile file;
    EXPECT_TRUE(file.open(dir_ / "g.grd", qel::ByteFile::Mode::Read));
    ContourGrid g;
    g.nc = s.nc;
    g.nr = static_cast<int32_t>(s.rows.size());
    g.sense = sense;
    g.dummy = dummy;
    EXPECT_TRUE(prepare_contour_grid(file, g));
    return g;
  }
  kestrine::testing::ScratchFolder dir_;
};

std::vector<CellRun> runs_of(const RunTable<CellRun>& t) { return {t.begin(), t.end()}; }

TEST_F(ContourPrep, RangeIsWidenedAndToleranceIsTheSpacingOfSingles) {
  const ContourGrid g = prepare({3, {{0, 50, 100}, {10, 20, 30}}});
  EXPECT_EQ(g.zmin, -1.001f);
  EXPECT_EQ(g.zmax, 101.001f);
  EXPECT_EQ(g.ztol, std::ldexp(1.0f, -18));

  struct Case {
    const char* what;
    Stored grid;
    float lo, hi;
  };
  const std::vector<Case> cases = {
      {"below one", {3, {{0, 0.5f, 0}, {0.25f, 0, 0}}}, 0.0f, 0.5f},
      {"millions", {3, {{1.0E6f, 1.0E6f, 2.0E6f}, {1.5E6f, 1.0E6f, 1.0E6f}}}, 1.0E6f, 2.0E6f},
      {"negative", {3, {{-7000, -5000, -6000}, {-5500, -5000, -5000}}}, -7000.0f, -5000.0f},
  };
  for (const auto& c : cases) {
    const ContourGrid r = prepare(c.grid);
    const float d = c.hi - c.lo;
    const float below = c.lo - 0.001f;
    EXPECT_EQ(r.zmin, below - 0.01f * d) << c.what;
    EXPECT_EQ(r.zmax, (0.01f * d + 0.001f) + c.hi) << c.what;
    const float m = std::max({std::fabs(r.zmin), std::fabs(r.zmax), 1.0f});
    const float spacing = std::nextafter(m, 1.0E30f) - m;
    EXPECT_TRUE(r.ztol == spacing || r.ztol == spacing / 2) << c.what << " " << r.ztol;
  }
}

TEST_F(ContourPrep, NarrowStretchesWidenTheRangeButMakeNoRun) {
  // One row: no pair at all.
  const ContourGrid one = prepare({4, {{1, 2, 3, 4}}});
  EXPECT_TRUE(one.row_runs.empty());
  EXPECT_EQ(one.zmin, 1.0E20f);
  EXPECT_EQ(one.zmax, -1.0E20f);
  EXPECT_FALSE(one.has_data());

  // Stretches of one and two valid columns: a one-cell-wide strip carries no contour.
  const ContourGrid narrow = prepare({6, {{5, 6, D, 99, D, D}, {7, 8, D, -99, D, D}}});
  EXPECT_TRUE(narrow.row_runs.empty());
  EXPECT_TRUE(narrow.column_runs.empty());
  const float d = 8.0f - 5.0f;
  EXPECT_EQ(narrow.zmin, 5.0f - 0.001f - 0.01f * d);  // 99 and -99 stand alone: not merged
  EXPECT_EQ(narrow.zmax, (0.01f * d + 0.001f) + 8.0f);
}

TEST_F(ContourPrep, RunsPerCellRowWithTheirRanges) {
  const Stored s{7, {{1, 2, 3, D, 5, 6, 7}, {1, 2, 4, 4, 5, 6, 9}, {D, 3, 3, 3, 3, 3, 3}}};
  const ContourGrid g = prepare(s);
  const std::vector<CellRun> expected = {{1, 1, 2}, {1, 5, 6}, {2, 2, 6}};
  EXPECT_EQ(runs_of(g.row_runs), expected);
  ASSERT_EQ(g.run_ranges.size(), 3u);
  EXPECT_EQ(g.run_ranges[0].lo, 1.0f);
  EXPECT_EQ(g.run_ranges[0].hi, 4.0f);
  EXPECT_EQ(g.run_ranges[1].lo, 5.0f);
  EXPECT_EQ(g.run_ranges[1].hi, 9.0f);  // runs at the east edge end at cell column NC - 1
  EXPECT_EQ(g.run_ranges[2].lo, 2.0f);
  EXPECT_EQ(g.run_ranges[2].hi, 9.0f);
  // Column runs and their index; cell column 7 would lie beyond the last grid column.
  const std::vector<CellRun> columns = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2},
                                        {4, 2, 2}, {5, 1, 2}, {6, 1, 2}};
  EXPECT_EQ(runs_of(g.column_runs), columns);
  ASSERT_EQ(g.column_index.size(), 7u);
  EXPECT_EQ(g.column_index[0].first, 1);
  EXPECT_EQ(g.column_index[0].last, 1);
  EXPECT_EQ(g.column_index[5].first, 6);
  EXPECT_EQ(g.column_index[6].first, 0);
  EXPECT_EQ(g.column_index[6].last, -1);
}

TEST_F(ContourPrep, ColumnRunsSplitWhereCellRowsAreMissing) {
  const std::vector<float> full = {1, 2, 3, 4};
  const std::vector<float> gap = {D, D, D, D};
  const ContourGrid g = prepare({4, {full, full, gap, full, full}});
  const std::vector<CellRun> expected = {{1, 1, 1}, {1, 4, 4}, {2, 1, 1},
                                         {2, 4, 4}, {3, 1, 1}, {3, 4, 4}};
  EXPECT_EQ(runs_of(g.column_runs), expected);
  EXPECT_EQ(g.column_index[1].first, 3);
  EXPECT_EQ(g.column_index[1].last, 4);
  EXPECT_EQ(g.column_index[3].first, 0);
}

TEST_F(ContourPrep, NonFiniteAndFarNegativeNodesAreMissingWhateverTheDummy) {
  const Stored s{
      7, {{1, 2, 3, NaN, 5, 6, 7}, {1, 2, 3, 4, -1.0E30f, 6, 7}, {1, 2, INFINITY, 4, 5, 6, 7}}};
  const ContourGrid g = prepare(s, -1, -9999.0f);
  const std::vector<CellRun> expected = {{1, 1, 2}};
  EXPECT_EQ(runs_of(g.row_runs), expected);
  EXPECT_LT(g.zmax, 8.0f);

  const ContourGrid header_dummy = prepare({4, {{1, -9999.0f, 3, 4}, {1, 2, 3, 4}}}, -1, -9999.0f);
  EXPECT_TRUE(header_dummy.row_runs.empty());
}

TEST_F(ContourPrep, SenseOneProcessesTheLastStoredRowFirst) {
  const Stored s{4, {{D, D, D, D}, {1, 2, 3, 4}, {1, 2, 3, 4}}};
  const ContourGrid south = prepare(s, 1);
  const std::vector<CellRun> first = {{1, 1, 3}};
  EXPECT_EQ(runs_of(south.row_runs), first);
  const ContourGrid north = prepare(s, -2);
  const std::vector<CellRun> second = {{2, 1, 3}};
  EXPECT_EQ(runs_of(north.row_runs), second);
}

TEST_F(ContourPrep, RunTablesGrowBySteps) {
  // 100 runs a cell row, 400 cell rows.
  Stored s{400, {}};
  std::vector<float> row;
  for (int k = 0; k < 100; ++k) row.insert(row.end(), {1.0f + k, 2.0f, 3.0f, D});
  s.rows.assign(401, row);
  const ContourGrid g = prepare(s);
  ASSERT_EQ(g.row_runs.size(), 40000u);
  EXPECT_EQ(g.row_runs.capacity(), RunTable<CellRun>::INITIAL + RunTable<CellRun>::STEP);
  EXPECT_EQ(g.run_ranges.capacity(), g.row_runs.capacity());
  EXPECT_TRUE(g.row_runs[39999] == (CellRun{400, 397, 398}));
  EXPECT_EQ(g.run_ranges[39999].lo, 2.0f);
  EXPECT_EQ(g.run_ranges[39999].hi, 100.0f);
  EXPECT_EQ(g.column_runs.size(), 200u);
}

}  // namespace
