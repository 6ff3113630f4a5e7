// The exported first grid extension, driven as a caller does: the input open on a unit,
// the output read back byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "gridio/text/file_units.h"
#include "../support/gridproc_extension_test_util.h"
#include "qelmath.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace qel_test;

struct ExtensionV1Call {
  int32_t npass = 0, nex = 0, nvx = 0, offx = 0, offy = 0, mode = 1;
  int64_t budget = -1;  // work-memory budget for the call; small values force row mode
};

struct ExtensionV1Outcome {
  int32_t istat = 99;
  float zmin = 7.0f, zmax = 7.0f, zmean = 7.0f;
  int32_t nfill = -77;
  std::string bytes;
  bool exists = false;
  Grid out;
};

class GridExtensionV1 : public testing::Test {
 protected:
  ExtensionV1Outcome run(const Grid& in, ExtensionV1Call c,
                         const std::string& out_name = "out.grd") {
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
    const int32_t kx = -2;
    ExtensionV1Outcome o;
    qel::set_work_memory_budget(c.budget);
    GRDEXT_V1(&unit, &kx, &in.ne, &in.nv, xylim, &de, &dv, &dummy, &c.npass, &c.nex, &c.nvx,
              &c.offx, &c.offy, name.c_str(), static_cast<int32_t>(name.size()), &o.zmin, &o.zmax,
              &o.zmean, &c.mode, &o.nfill, &o.istat);
    qel::set_work_memory_budget(-1);
    qel::close_unit(unit);
    o.exists = fs::exists(out);
    if (o.exists) {
      o.bytes = kestrine::testing::file_bytes(out);
      o.out = grid_in_bytes(o.bytes, c.nex, c.nvx);
    }
    return o;
  }
  // A budget that holds the scan's one byte a cell but not a whole grid of floats.
  static int64_t row_mode_budget(const ExtensionV1Call& c) { return int64_t{c.nex} * c.nvx * 2; }

  kestrine::testing::ScratchFolder dir_;
};

Grid filled(int32_t ne, int32_t nv, float v) {
  return Grid{ne, nv, std::vector<float>(static_cast<size_t>(ne * nv), v)};
}

TEST_F(GridExtensionV1, NoValidCellWritesNothing) {
  const ExtensionV1Outcome o = run(Grid{2, 2, {D, D, -1.0E30f, D}}, ExtensionV1Call{});
  EXPECT_EQ(o.istat, -1);
  EXPECT_EQ(o.zmin, 0.0f);
  EXPECT_EQ(o.zmax, 0.0f);
  EXPECT_EQ(o.zmean, 0.0f);
  EXPECT_EQ(o.nfill, -77);
  EXPECT_FALSE(o.exists);
}

TEST_F(GridExtensionV1, CompleteInputWithoutOffsetIsPaddedButNotExtended) {
  ExtensionV1Call c;
  c.nex = 6;
  c.nvx = 5;
  const Grid in = ramp(4, 3);
  const ExtensionV1Outcome o = run(in, c);
  ASSERT_EQ(o.istat, 0);
  ASSERT_EQ(o.bytes.size(), 512u + 4u * 6u * 5u);
  EXPECT_EQ(field<int32_t>(o.bytes, 8), 6);
  EXPECT_EQ(field<int32_t>(o.bytes, 12), 5);
  EXPECT_EQ(field<int32_t>(o.bytes, 16), -2);
  EXPECT_EQ(field<float>(o.bytes, 172), o.zmean);  // mean field
  EXPECT_FLOAT_EQ(o.zmean, 27.0f);
  EXPECT_EQ(o.nfill, -77);  // not set
  for (int32_t j = 0; j < 5; ++j) {
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(o.out.at(i, j), i < 4 && j < 3 ? in.at(i, j) : D) << i << "," << j;
    }
  }
}

TEST_F(GridExtensionV1, IsolatedCellStaysAloneAndEdgeCellsTakeThePlainMean) {
  Grid lone = filled(5, 5, D);
  lone.at(2, 2) = 4.0f;
  const ExtensionV1Outcome a = run(lone, ExtensionV1Call{}, "lone.grd");
  ASSERT_EQ(a.istat, 0);
  EXPECT_EQ(a.nfill, 0);
  EXPECT_EQ(dummies(a.out), 24);

  // A valid west column: one pass fills the next column only.
  Grid edge = filled(3, 3, D);
  edge.at(0, 0) = 1.0f;
  edge.at(0, 1) = 2.0f;
  edge.at(0, 2) = 6.0f;
  ExtensionV1Call c;
  c.npass = 1;
  const ExtensionV1Outcome b = run(edge, c, "edge.grd");
  ASSERT_EQ(b.istat, 0);
  EXPECT_EQ(b.nfill, 3);
  EXPECT_EQ(b.out.at(1, 0), (1.0f + 2.0f) / 2.0f);
  EXPECT_EQ(b.out.at(1, 1), (1.0f + 2.0f + 6.0f) / 3.0f);
  EXPECT_EQ(b.out.at(1, 2), (2.0f + 6.0f) / 2.0f);
  EXPECT_EQ(b.out.at(2, 1), D);

  // Without a pass limit the passes run until nothing changes; every cell is counted.
  const ExtensionV1Outcome d = run(edge, ExtensionV1Call{}, "all.grd");
  EXPECT_EQ(d.nfill, 6);
  EXPECT_EQ(dummies(d.out), 0);
}

TEST_F(GridExtensionV1, CellOfExactlyTheLimitIsNeitherFilledNorUsed) {
  Grid g = filled(4, 3, D);
  for (int32_t j = 0; j < 3; ++j) g.at(0, j) = 5.0f;
  g.at(1, 1) = -1.0E30f;
  ExtensionV1Call c;
  c.npass = 1;
  const ExtensionV1Outcome o = run(g, c);
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(o.out.at(1, 1), -1.0E30f);
  EXPECT_EQ(o.out.at(1, 0), 5.0f);
  EXPECT_EQ(o.out.at(1, 2), 5.0f);
  // (2, 1) has only the limit cell and dummies as edge neighbours.
  EXPECT_EQ(o.out.at(2, 1), D);
}

// 8 x 8 data with an enclosed hole at (2, 4) and a notch open to the east at (7, 3..4),
// placed with a border of one cell.
Grid notched() {
  Grid g = with(ramp(8, 8), {{2, 4}, {7, 3}, {7, 4}}, D);
  return g;
}

TEST_F(GridExtensionV1, HoleModeKeepsOnlyEnclosedFills) {
  ExtensionV1Call c;
  c.mode = 0;
  c.nex = 10;
  c.nvx = 10;
  c.offx = 1;
  c.offy = 1;
  const Grid in = notched();
  const ExtensionV1Outcome o = run(in, c);
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(o.nfill, 1);
  EXPECT_GT(o.out.at(3, 5), -1.0E30f);
  EXPECT_EQ(o.out.at(8, 4), D);
  EXPECT_EQ(o.out.at(8, 5), D);
  EXPECT_EQ(dummies(o.out), 10 * 10 - 8 * 8 + 2);
  for (int32_t j = 0; j < 8; ++j) {
    for (int32_t i = 0; i < 8; ++i) {
      if (in.at(i, j) > -1.0E30f) {
        EXPECT_EQ(o.out.at(i + 1, j + 1), in.at(i, j));
      }
    }
  }
}

TEST_F(GridExtensionV1, NegativeModeFillsFarCellsWithTheMeanAndTapersToIt) {
  ExtensionV1Call c;
  c.mode = -1;
  c.npass = 2;
  c.nex = 14;
  c.nvx = 13;
  c.offx = 5;
  c.offy = 5;
  const ExtensionV1Outcome o = run(ramp(4, 3), c);
  ASSERT_EQ(o.istat, 0);
  const float mean = o.zmean;
  EXPECT_FLOAT_EQ(mean, 27.0f);
  for (int32_t i = 0; i < 14; ++i) {
    EXPECT_EQ(o.out.at(i, 0), mean);
    EXPECT_EQ(o.out.at(i, 12), mean);
  }
  for (int32_t j = 0; j < 13; ++j) {
    EXPECT_EQ(o.out.at(0, j), mean);
    EXPECT_EQ(o.out.at(13, j), mean);
  }
  // Column 2 lies more than two cells west of the data; row 6 is clear of the ramps.
  EXPECT_EQ(o.out.at(2, 6), mean);
  // Column 4, beside the data, holds the mean of its data neighbours.
  EXPECT_EQ(o.out.at(4, 6), (11.0f + 12.0f + 13.0f) / 3.0f);
  EXPECT_EQ(dummies(o.out), 0);
}

TEST_F(GridExtensionV1, RowModeWritesTheSameFileAsMemory) {
  struct Case {
    int32_t mode, npass;
  };
  for (const Case k : {Case{1, 0}, Case{1, 2}, Case{0, 0}, Case{-1, 3}, Case{-1, 0}}) {
    ExtensionV1Call c;
    c.mode = k.mode;
    c.npass = k.npass;
    c.nex = 12;
    c.nvx = 11;
    c.offx = 2;
    c.offy = 1;
    const ExtensionV1Outcome memory = run(notched(), c, "memory.grd");
    c.budget = row_mode_budget(c);
    const ExtensionV1Outcome rows = run(notched(), c, "rows.grd");
    ASSERT_EQ(memory.istat, 0) << k.mode << "/" << k.npass;
    ASSERT_EQ(rows.istat, 0) << k.mode << "/" << k.npass;
    EXPECT_EQ(memory.bytes, rows.bytes) << k.mode << "/" << k.npass;
    EXPECT_EQ(memory.nfill, rows.nfill) << k.mode << "/" << k.npass;
  }
}

TEST_F(GridExtensionV1, RefusesPlacementsAndTapersThatDoNotFit) {
  struct Case {
    const char* what;
    int32_t nex, nvx, offx, offy, mode, npass, istat;
  };
  const Case cases[] = {
      {"negative column offset", 6, 6, -1, 0, 1, 0, -2},
      {"negative row offset", 6, 6, 0, -1, 1, 0, -2},
      {"too wide", 5, 6, 2, 0, 1, 0, -2},
      {"too tall", 6, 4, 0, 2, 1, 0, -2},
      {"taper wider than the grid", 6, 6, 1, 1, -1, 7, -5},
  };
  for (const Case& k : cases) {
    ExtensionV1Call c;
    c.nex = k.nex;
    c.nvx = k.nvx;
    c.offx = k.offx;
    c.offy = k.offy;
    c.mode = k.mode;
    c.npass = k.npass;
    const ExtensionV1Outcome o = run(ramp(4, 3), c);
    EXPECT_EQ(o.istat, k.istat) << k.what;
    EXPECT_FALSE(o.exists) << k.what;
    EXPECT_EQ(o.nfill, -77) << k.what;
  }
  // The widest taper that fits is accepted.
  ExtensionV1Call c;
  c.nex = 6;
  c.nvx = 6;
  c.mode = -1;
  c.npass = 6;
  EXPECT_EQ(run(ramp(4, 3), c).istat, 0);
}

TEST_F(GridExtensionV1, NoRowBufferMeansNoFile) {
  ExtensionV1Call c;
  c.nex = 8;
  c.nvx = 8;
  c.offx = 1;
  c.budget = 8;
  const ExtensionV1Outcome o = run(ramp(4, 3), c);
  EXPECT_EQ(o.istat, 1);
  EXPECT_FALSE(o.exists);
}

TEST_F(GridExtensionV1, LongerOldOutputIsCut) {
  {
    std::ofstream old(dir_ / "out.grd", std::ios::binary);
    const std::string junk(4096, 'x');
    old.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  ExtensionV1Call c;
  c.nex = 6;
  c.nvx = 5;
  c.offx = 1;
  const ExtensionV1Outcome o = run(ramp(4, 3), c);
  ASSERT_EQ(o.istat, 0);
  EXPECT_EQ(o.bytes.size(), 512u + 4u * 6u * 5u);
}

TEST_F(GridExtensionV1, OutputNamingTheInputIsRefused) {
  const ExtensionV1Outcome o = run(ramp(4, 3), ExtensionV1Call{}, "in.grd");
  EXPECT_EQ(o.istat, -4);
  EXPECT_EQ(o.bytes.size(), 512u + 4u * 4u * 3u);  // the input, untouched
}

}  // namespace
