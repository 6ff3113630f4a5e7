// Runs, gaps and cell classes of the valid-run scan, drawn as pictures: '#' a valid
// cell, '.' a dummy, 'e' a cell of exactly -1.0E30; classes '0' valid, 'h' interior
// hole, 'x' exterior. Rows are drawn in file order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridproc/extension/valid_run_scan.h"

namespace {

using qel::gridproc::RunScan;
using qel::gridproc::ScanPlacement;
using qel::gridproc::ScanStatus;
using qel::gridproc::Span;

struct Picture {
  int32_t ne = 0, nv = 0;
  std::vector<float> cells;
};

Picture parse(const std::vector<std::string>& rows) {
  Picture p;
  p.nv = static_cast<int32_t>(rows.size());
  p.ne = static_cast<int32_t>(rows.front().size());
  for (const auto& row : rows) {
    for (char ch : row) {
      p.cells.push_back(ch == '#' ? 5.0f : ch == 'e' ? -1.0E30f : -1.0E32f);
    }
  }
  return p;
}

RunScan scan(const Picture& p, int32_t nex, int32_t nvx, int32_t offx, int32_t offy) {
  RunScan out;
  const ScanPlacement at{p.ne, p.nv, nex, nvx, offx, offy};
  const auto reader = [&](int32_t j, std::span<float> to) {
    for (int32_t i = 0; i < p.ne; ++i)
      to[static_cast<size_t>(i)] = p.cells[static_cast<size_t>(j * p.ne + i)];
    return true;
  };
  EXPECT_EQ(qel::gridproc::scan_valid_runs(at, reader, out), ScanStatus::Done);
  return out;
}

std::vector<std::string> classes(const RunScan& s) {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < s.nvx; ++r) {
    std::string row;
    for (int32_t c = 0; c < s.nex; ++c) {
      const int8_t v = s.cell(c, r);
      row += v == 0 ? '0' : v == 1 ? 'h' : v < 0 ? 'x' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

struct ClassCase {
  const char* name;
  std::vector<std::string> input;
  int32_t extra_columns, extra_rows, offx, offy;
  std::vector<std::string> expected;
};

class ScanClasses : public testing::TestWithParam<ClassCase> {};

TEST_P(ScanClasses, ClassifiesEveryOutputCell) {
  const ClassCase& c = GetParam();
  const Picture p = parse(c.input);
  const RunScan s = scan(p, p.ne + c.extra_columns, p.nv + c.extra_rows, c.offx, c.offy);
  EXPECT_EQ(classes(s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanClasses,
    testing::Values(
        ClassCase{"NoDummies", {"###", "###"}, 0, 0, 0, 0, {"000", "000"}},
        ClassCase{"CentreHole", {"###", "#.#", "###"}, 0, 0, 0, 0, {"000", "0h0", "000"}},
        // The hole meets the exterior area only at a corner: it stays a hole.
        ClassCase{"DiagonalTouchStaysHole",
                  {"..###", "..###", "##.##", "#####"},
                  0,
                  0,
                  0,
                  0,
                  {"xx000", "xx000", "00h00", "00000"}},
        // A channel that winds in from the border before it opens into the centre.
        ClassCase{"SpiralChannelIsExterior",
                  {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#...#", "#.#####", "#.#####"},
                  0,
                  0,
                  0,
                  0,
                  {"0000000", "0xxxxx0", "0x000x0", "0x0x0x0", "0x0xxx0", "0x00000", "0x00000"}},
        ClassCase{"AddedRowsAndColumnsAreExterior",
                  {"###", "#.#", "###"},
                  2,
                  2,
                  1,
                  1,
                  {"xxxxx", "x000x", "x0h0x", "x000x", "xxxxx"}},
        ClassCase{
            "MinusTenToThirtyIsDummy", {"###", "#e#", "###"}, 0, 0, 0, 0, {"000", "0h0", "000"}},
        ClassCase{"BlockTouchingBorder",
                  {"####", "#..#", "#...", "####"},
                  0,
                  0,
                  0,
                  0,
                  {"0000", "0xx0", "0xxx", "0000"}}),
    [](const testing::TestParamInfo<ClassCase>& p) { return std::string(p.param.name); });

TEST(ScanRuns, AddedRowHasOneWholeGapAndColumnsKeepTheirRunsGrouped) {
  const Picture p = parse({"#.#", "###", "#.#"});
  const RunScan s = scan(p, 3, 4, 0, 1);
  // Row 0 is added: one gap over the whole row, exterior.
  const auto gi = s.row_gap_index[0];
  ASSERT_EQ(gi.first, gi.last);
  EXPECT_EQ(s.row_gaps[static_cast<size_t>(gi.first)].first, 0);
  EXPECT_EQ(s.row_gaps[static_cast<size_t>(gi.first)].last, 2);
  EXPECT_EQ(s.row_gap_exterior[static_cast<size_t>(gi.first)], 1);
  // Columns 0 and 2 run over rows 1-3; column 1 holds only row 2.
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (const Span& r : s.column_runs) runs.emplace_back(r.first, r.last);
  const std::vector<std::pair<int32_t, int32_t>> expected{{1, 3}, {2, 2}, {1, 3}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(s.column_run_index[1].first, 1);
  EXPECT_EQ(s.column_run_index[1].last, 1);
  EXPECT_EQ(s.column_run_index[2].first, 2);
}

TEST(ScanRuns, ColumnsWithSeveralRunsStayInColumnOrder) {
  const Picture p = parse({"##", ".#", "#.", "##"});
  const RunScan s = scan(p, 2, 4, 0, 0);
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (const Span& r : s.column_runs) runs.emplace_back(r.first, r.last);
  const std::vector<std::pair<int32_t, int32_t>> expected{{0, 0}, {2, 3}, {0, 1}, {3, 3}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(s.column_run_index[0].first, 0);
  EXPECT_EQ(s.column_run_index[0].last, 1);
  EXPECT_EQ(s.column_run_index[1].first, 2);
  EXPECT_EQ(s.column_run_index[1].last, 3);
}

TEST(ScanStatistics, AllDummyInputHasNoValidCell) {
  const RunScan s = scan(parse({"..", ".."}), 3, 3, 0, 0);
  EXPECT_EQ(s.valid_count, 0);
  EXPECT_EQ(s.dummy_count, 4);
  EXPECT_EQ(s.mean, 0.0f);
  EXPECT_EQ(s.zmin, 1.0E32f);
  EXPECT_EQ(s.zmax, -1.0E32f);
  EXPECT_TRUE(s.row_gaps.empty());
}

TEST(ScanStatistics, MeanOfManyValuesIsAccumulatedInDouble) {
  // 4000 x 4000 values near 10050: a single-precision running sum drifts far below.
  Picture p;
  p.ne = 4000;
  p.nv = 4000;
  p.cells.resize(static_cast<size_t>(p.ne) * static_cast<size_t>(p.nv));
  for (size_t k = 0; k < p.cells.size(); ++k) p.cells[k] = 10049.5f + static_cast<float>(k % 2);
  const RunScan s = scan(p, p.ne, p.nv, 0, 0);
  EXPECT_NEAR(s.mean, 10050.0f, 0.01f);
  EXPECT_EQ(s.zmin, 10049.5f);
  EXPECT_EQ(s.zmax, 10050.5f);
}

}  // namespace
