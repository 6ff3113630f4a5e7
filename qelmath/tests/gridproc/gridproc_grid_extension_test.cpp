// The exported grid extension, driven as a caller does: the input grid open on a unit,
// the output read back byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "common/abi.h"
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/text/file_units.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/extension_sweeps.h"
#include "gridproc/extension/valid_run_scan.h"
#include "qelmath.h"
#include "../support/gridproc_extension_test_util.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace qel_test;

struct ExtensionCall {
  int32_t kx = 1, npass = 0, nex = 0, nvx = 0, offx = 0, offy = 0, mode = 0;
  float zfill = D;
  int32_t nfill = 0;
};

struct ExtensionOutcome {
  int32_t istat = 99;
  float zmin = 7.0f, zmax = 7.0f, zfill = 0.0f;
  int32_t nfill = 0;
  std::string bytes;
  bool exists = false;
  Grid out;
};

class GridExtension : public testing::Test {
 protected:
  ExtensionOutcome run(const Grid& in, ExtensionCall c, const std::string& out_name = "out.grd") {
    if (c.nex == 0) c.nex = in.ne;
    if (c.nvx == 0) c.nvx = in.nv;
    write_grid(dir_ / "in.grd", in);
    const int32_t unit = qel::open_existing_on_unit(dir_ / "in.grd");
    EXPECT_GT(unit, 0);
    const fs::path out = dir_ / out_name;
    const std::string name = out.string();
    const double xylim[4] = {100.0, 200.0, 50.0, 90.0};
    const double de = 2.0, dv = 3.0;
    const float dummy = D;
    ExtensionOutcome o;
    o.zfill = c.zfill;
    o.nfill = c.nfill;
    GRDEXT(&unit, &c.kx, &in.ne, &in.nv, xylim, &de, &dv, &dummy, &c.npass, &c.nex, &c.nvx, &c.offx,
           &c.offy, name.c_str(), static_cast<int32_t>(name.size()), &o.zmin, &o.zmax, &o.zfill,
           &c.mode, &o.nfill, &o.istat);
    qel::close_unit(unit);
    o.exists = fs::exists(out);
    if (o.exists) {
      o.bytes = kestrine::testing::file_bytes(out);
      o.out = grid_in_bytes(o.bytes, c.nex, c.nvx);
    }
    return o;
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(GridExtension, WritesHeaderAndPlacesTheInput) {
  ExtensionCall c;
  c.kx = -1;
  c.nex = 7;
  c.nvx = 6;
  c.offx = 2;
  c.offy = 1;
  const Grid in = ramp(4, 3);
  const ExtensionOutcome o = run(in, c);
  ASSERT_EQ(o.istat, 0);
  ASSERT_EQ(o.bytes.size(), 512u + 4u * 7u * 6u);
  EXPECT_EQ(field<int32_t>(o.bytes, 0), 4);
  EXPECT_EQ(field<int32_t>(o.bytes, 4), 2);
  EXPECT_EQ(field<int32_t>(o.bytes, 8), 7);
  EXPECT_EQ(field<int32_t>(o.bytes, 12), 6);
  EXPECT_EQ(field<int32_t>(o.bytes, 16), -2);
  EXPECT_EQ(field<double>(o.bytes, 36), 100.0 - 2 * 2.0);
  EXPECT_EQ(field<double>(o.bytes, 44), 50.0 - 1 * 3.0);
  EXPECT_EQ(field<double>(o.bytes, 176), static_cast<double>(D));
  EXPECT_EQ(field<float>(o.bytes, 160), 11.0f);
  EXPECT_EQ(field<float>(o.bytes, 164), 43.0f);
  EXPECT_EQ(o.zmin, 11.0f);
  EXPECT_EQ(o.zmax, 43.0f);
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(o.out.at(i + 2, j + 1), in.at(i, j));
  }
  EXPECT_EQ(o.out.at(0, 0), D);  // mode 0: added cells stay dummy
  EXPECT_EQ(o.nfill, 0);
}

TEST_F(GridExtension, FillsAHoleFromTheWeightedNeighbourhood) {
  const ExtensionOutcome o = run(with(ramp(5, 5), {{2, 2}}, D), ExtensionCall{});
  ASSERT_EQ(o.istat, 0);
  EXPECT_FLOAT_EQ(o.out.at(2, 2), 33.0f);
  EXPECT_EQ(o.nfill, 1);
}

TEST_F(GridExtension, HoleModeLeavesBorderBlocksAndIgnoresTheSweepLimit) {
  const Grid in = with(ramp(6, 6), {{0, 2}, {1, 2}, {0, 3}, {3, 3}}, D);
  ExtensionCall c;
  const ExtensionOutcome a = run(in, c, "a.grd");
  c.npass = 5;
  const ExtensionOutcome b = run(in, c, "b.grd");
  ASSERT_EQ(a.istat, 0);
  EXPECT_EQ(a.out.at(0, 2), D);
  EXPECT_EQ(a.out.at(1, 2), D);
  EXPECT_EQ(a.out.at(0, 3), D);
  EXPECT_GT(a.out.at(3, 3), 0.0f);
  EXPECT_EQ(a.nfill, 1);
  EXPECT_EQ(a.bytes, b.bytes);
}

TEST_F(GridExtension, AllDummyInputWritesNothing) {
  ExtensionCall c;
  c.nfill = 4;
  const ExtensionOutcome o = run(Grid{2, 2, {D, D, -1.0E30f, D}}, c);
  EXPECT_EQ(o.istat, -1);
  EXPECT_EQ(o.zmin, 0.0f);
  EXPECT_EQ(o.zmax, 0.0f);
  EXPECT_FALSE(o.exists);
  EXPECT_EQ(o.nfill, 4);
}

TEST_F(GridExtension, ExtensionLeavesNoDummyAndDefaultsTheFillToTheMean) {
  ExtensionCall c;
  c.mode = 1;
  c.nex = 11;
  c.nvx = 10;
  c.offx = 3;
  c.offy = 3;
  const ExtensionOutcome o = run(ramp(5, 4), c, "three.grd");
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(dummies(o.out), 0);
  EXPECT_FLOAT_EQ(o.zfill, 32.5f);
  // Gaps of three cells are not extrapolated: every added cell is counted.
  EXPECT_EQ(o.nfill, 11 * 10 - 5 * 4);
  // Gaps of four: each row's two inner gap ends are extrapolated and not counted.
  c.nex = 13;
  c.offx = 4;
  c.zfill = D;
  const ExtensionOutcome four = run(ramp(5, 4), c, "four.grd");
  ASSERT_EQ(four.istat, 0);
  EXPECT_EQ(dummies(four.out), 0);
  EXPECT_EQ(four.nfill, 13 * 10 - 5 * 4 - 2 * 4);
}

TEST_F(GridExtension, CellsFilledAfterTheTaperHoldTheFillValue) {
  ExtensionCall c;
  c.mode = 1;
  c.nex = 20;
  c.nvx = 20;
  c.offx = 18;
  c.offy = 18;
  c.zfill = 5.0f;
  const ExtensionOutcome o = run(ramp(2, 2), c);
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(o.out.at(0, 0), 5.0f);
  EXPECT_EQ(dummies(o.out), 0);
}

TEST_F(GridExtension, GridWithoutDummiesIsCopiedUnchanged) {
  ExtensionCall c;
  c.nfill = 3;
  const Grid in = ramp(4, 3);
  const ExtensionOutcome o = run(in, c);
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(o.out.z, in.z);
  EXPECT_EQ(o.nfill, 3);
  EXPECT_EQ(o.zfill, D);  // no filling took place
}

TEST_F(GridExtension, LargerOutputAtZeroOffsetsIsExtendedOnlyInExtensionMode) {
  ExtensionCall c;
  c.nex = 7;
  c.nvx = 6;
  const ExtensionOutcome holes = run(ramp(4, 3), c, "holes.grd");
  ASSERT_EQ(holes.istat, 0);
  EXPECT_EQ(dummies(holes.out), 7 * 6 - 4 * 3);
  c.mode = 1;
  const ExtensionOutcome extended = run(ramp(4, 3), c, "ext.grd");
  ASSERT_EQ(extended.istat, 0);
  EXPECT_EQ(dummies(extended.out), 0);
}

struct BadPlacement {
  int32_t ne, nv, nex, nvx, offx, offy;
};

TEST_F(GridExtension, InputThatDoesNotFitIsRefused) {
  for (const BadPlacement& b : std::vector<BadPlacement>{{3, 3, 3, 3, -1, 0},
                                                         {3, 3, 3, 3, 0, -1},
                                                         {3, 3, 4, 4, 2, 0},
                                                         {3, 3, 4, 4, 0, 2},
                                                         {3, 3, 2, 3, 0, 0},
                                                         {0, 3, 3, 3, 0, 0}}) {
    ExtensionCall c;
    c.nex = b.nex;
    c.nvx = b.nvx;
    c.offx = b.offx;
    c.offy = b.offy;
    Grid in = ramp(3, 3);
    in.ne = b.ne;
    const ExtensionOutcome o = run(in, c);
    EXPECT_EQ(o.istat, -2) << b.offx << "," << b.offy << " " << b.nex << "x" << b.nvx;
    EXPECT_FALSE(o.exists);
  }
}

// A dummy centre ringed by cells of exactly -1.0E30 can never get an estimate.
TEST_F(GridExtension, UnreachableHoleStopsTheSweeps) {
  Grid in = ramp(7, 7);
  in = with(in, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}, -1.0E30f);
  in = with(in, {{3, 3}}, D);
  for (int32_t mode : {0, 1}) {
    ExtensionCall c;
    c.mode = mode;
    const ExtensionOutcome o = run(in, c);
    ASSERT_EQ(o.istat, 0) << mode;
    EXPECT_EQ(o.out.at(3, 3), D);
    EXPECT_EQ(o.out.at(2, 2), -1.0E30f);
  }
}

TEST_F(GridExtension, NonFiniteCellsAreTakenAsDummies) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Grid in = ramp(7, 7);
  in = with(in, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}}, nan);
  in = with(in, {{4, 4}}, inf);
  const ExtensionOutcome o = run(in, ExtensionCall{});
  ASSERT_EQ(o.istat, 0);
  for (float v : o.out.z) EXPECT_TRUE(std::isfinite(v) && v > -1.0E30f) << v;
  EXPECT_EQ(o.zmax, 77.0f);
  EXPECT_EQ(o.nfill, 8);
}

struct StreamCase {
  int32_t mode, nex, nvx, offx, offy;
};

TEST_F(GridExtension, RowStreamedFormWritesTheSameFile) {
  const Grid in = with(ramp(6, 5), {{2, 2}, {3, 2}, {0, 4}}, D);
  for (const StreamCase& s : std::vector<StreamCase>{
           {0, 6, 5, 0, 0}, {0, 9, 8, 2, 1}, {1, 6, 5, 0, 0}, {1, 10, 9, 3, 2}, {1, 8, 7, 0, 2}}) {
    ExtensionCall c;
    c.mode = s.mode;
    c.nex = s.nex;
    c.nvx = s.nvx;
    c.offx = s.offx;
    c.offy = s.offy;
    qel::set_work_memory_budget(-1);
    const ExtensionOutcome whole = run(in, c, "whole.grd");
    // Room for the one-byte cell classes, not for the grid itself.
    qel::set_work_memory_budget(int64_t{s.nex} * s.nvx);
    const ExtensionOutcome streamed = run(in, c, "streamed.grd");
    qel::set_work_memory_budget(-1);
    ASSERT_EQ(whole.istat, 0);
    EXPECT_EQ(streamed.istat, 0);
    EXPECT_EQ(whole.bytes, streamed.bytes) << s.mode << " " << s.offx << "," << s.offy;
    EXPECT_EQ(whole.nfill, streamed.nfill);
  }
}

TEST_F(GridExtension, NoMemoryEvenForOneRowReportsAndWritesNothing) {
  qel::set_work_memory_budget(0);
  const ExtensionOutcome o = run(with(ramp(4, 4), {{1, 1}}, D), ExtensionCall{});
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(o.istat, qel::ALLOCATION_FAILED);
  EXPECT_FALSE(o.exists);
}

TEST_F(GridExtension, FileFailuresGiveAStatusAndLeaveNoOutput) {
  const ExtensionOutcome missing_folder =
      run(ramp(3, 3), ExtensionCall{}, "no/such/folder/out.grd");
  EXPECT_EQ(missing_folder.istat, -3);
  // A longer file at the output path is replaced, not overwritten in part.
  std::ofstream(dir_ / "long.grd") << std::string(5000, 'x');
  const ExtensionOutcome replaced = run(ramp(3, 3), ExtensionCall{}, "long.grd");
  EXPECT_EQ(replaced.istat, 0);
  EXPECT_EQ(replaced.bytes.size(), 512u + 36u);
  // The output may not be the input itself.
  const ExtensionOutcome same = run(ramp(3, 3), ExtensionCall{}, "in.grd");
  EXPECT_EQ(same.istat, -4);
}

TEST_F(GridExtension, ShortInputIsAReadFailure) {
  Grid in = ramp(4, 4);
  in.z.resize(10);
  const ExtensionOutcome o = run(in, ExtensionCall{});
  EXPECT_EQ(o.istat, -3);
  EXPECT_FALSE(o.exists);
}

// The first sweep of the extension mode, on its own.
TEST(ExtensionSweeps, ExtrapolatesOnlyLongExteriorGaps) {
  using namespace qel::gridproc;
  // Row 0: a run, then a border gap of five cells; row 1: a border gap of three cells;
  // row 2: a gap of five between two runs, its left b dummy, its right end at the border.
  const int32_t nex = 8, nvx = 3;
  std::vector<float> g{1, 2, 4, D, D, D, D, D,  //
                       1, 1, 1, 1, 1, D, D, D,  //
                       D, 7, D, D, D, D, D, 3};
  RunScan scan;
  const auto reader = [&](int32_t j, std::span<float> to) {
    std::copy_n(g.begin() + j * nex, nex, to.begin());
    return true;
  };
  ASSERT_EQ(scan_valid_runs({nex, nvx, nex, nvx, 0, 0}, reader, scan), ScanStatus::Done);
  ExtensionGrid grid(true, g, nullptr, nex, nvx);
  ASSERT_TRUE(extrapolate_gap_ends(scan, grid).ok);
  EXPECT_EQ(g[3], 6.0f);  // 2·4 − 2
  EXPECT_EQ(g[4], D);
  EXPECT_EQ(g[8 + 5], D);      // a gap of three cells gets nothing
  EXPECT_EQ(g[16 + 2], 7.0f);  // b dummy: a
  EXPECT_EQ(g[16 + 6], D);     // no room for b beyond the right end
  EXPECT_GE(scan.cell(3, 0), 2);
}

}  // namespace
