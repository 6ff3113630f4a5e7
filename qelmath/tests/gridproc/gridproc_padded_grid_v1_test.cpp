// The first padded-grid builder: placement, plane removal, fill, taper and the header
// that records the plane; the output file read back byte by byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/text/file_units.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/padded_grid_v1.h"
#include "gridproc/extension/valid_run_scan.h"
#include "../support/gridproc_extension_test_util.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace qel_test;
using qel::gridproc::PaddedGridV1Request;
using qel::gridproc::PaddedGridV1Result;

struct Built {
  PaddedGridV1Result r;
  std::string bytes;
  Grid out;
};

// z = 10 + 2x + 3y with x = de*i and y = dv*j (sense 1) or dv*(nv - j) (otherwise).
Grid plane_grid(int32_t ne, int32_t nv, int32_t kx, double de, double dv) {
  Grid g{ne, nv, {}};
  for (int32_t j = 0; j < nv; ++j) {
    const double y = kx == 1 ? dv * j : dv * (nv - j);
    for (int32_t i = 0; i < ne; ++i)
      g.z.push_back(static_cast<float>(10.0 + 2.0 * de * i + 3.0 * y));
  }
  return g;
}

PaddedGridV1Request request(int32_t ne, int32_t nv, int32_t off, int32_t nextend) {
  PaddedGridV1Request q;
  q.kx = 1;
  q.ne = ne;
  q.nv = nv;
  q.x_west = 1000.0;
  q.y_south = 2000.0;
  q.de = 2.0;
  q.dv = 5.0;
  q.nextend = nextend;
  q.offx = off;
  q.offy = off;
  q.nex = ne + 2 * off;
  q.nvx = nv + 2 * off;
  return q;
}

class PaddedGridV1 : public testing::Test {
 protected:
  Built build(const Grid& in, PaddedGridV1Request q, int64_t budget = -1, size_t work = 0) {
    write_grid(dir_ / "in.grd", in);
    qel::ByteFile input;
    EXPECT_TRUE(input.open(dir_ / "in.grd", qel::ByteFile::Mode::Read));
    q.output = dir_ / "pad.grd";
    std::vector<float> w(work != 0 ? work : qel::gridproc::padded_grid_work_size(q));
    qel::set_work_memory_budget(budget);
    Built b;
    b.r = qel::gridproc::make_padded_grid_v1(input, q, w);
    qel::set_work_memory_budget(-1);
    EXPECT_GT(b.r.iout, 0);  // open for the caller on every return
    qel::close_unit(b.r.iout);
    b.bytes = kestrine::testing::file_bytes(dir_ / "pad.grd");
    b.out = grid_in_bytes(b.bytes, q.nex, q.nvx);
    return b;
  }
  static int64_t row_mode_budget(const PaddedGridV1Request& q) {
    return int64_t{q.nex} * q.nvx * 2;
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(PaddedGridV1, FiveValidCellsIsTheLeastThatIsBuilt) {
  for (const int32_t valid : {4, 5}) {
    Grid in{4, 3, std::vector<float>(12, D)};
    for (int32_t k = 0; k < valid; ++k) in.z[static_cast<size_t>(k)] = 3.0f + static_cast<float>(k);
    PaddedGridV1Request q = request(4, 3, 2, 1);
    q.itrend = 2;
    for (const bool rows : {false, true}) {
      const Built b = build(in, q, rows ? row_mode_budget(q) : -1);
      if (valid == 5) {
        EXPECT_EQ(b.r.status, 0) << rows;
        EXPECT_EQ(dummies(b.out), 0) << rows;
        continue;
      }
      EXPECT_EQ(b.r.status, -1) << rows;
      EXPECT_EQ(b.r.a0, 0.0f);
      EXPECT_EQ(b.r.ax, 0.0f);
      EXPECT_EQ(b.r.ay, 0.0f);
      EXPECT_EQ(b.r.zmean, 0.0f);
      EXPECT_EQ(b.r.zmin, 0.0f);
      // The first header, and in row mode the padded rows written so far.
      ASSERT_EQ(b.bytes.size(), rows ? 512u + 4u * 8u * 7u : 512u) << rows;
      EXPECT_EQ(field<int32_t>(b.bytes, 8), 8);
      EXPECT_EQ(field<int32_t>(b.bytes, 184), 2);  // processing field: the trend option
      EXPECT_EQ(field<float>(b.bytes, 168), D);    // no statistics yet
    }
  }
}

TEST_F(PaddedGridV1, TrendOptionRemovesThePlaneOrKeepsTheData) {
  struct Case {
    int32_t kx, itrend;
  };
  for (const Case k : {Case{1, 0}, Case{-2, 1}, Case{1, 2}, Case{-2, 3}}) {
    const Grid in = plane_grid(6, 5, k.kx, 2.0, 5.0);
    PaddedGridV1Request q = request(6, 5, 6, 1);
    q.kx = k.kx;
    q.itrend = k.itrend;
    const Built b = build(in, q);
    ASSERT_EQ(b.r.status, 0) << k.kx << "/" << k.itrend;
    EXPECT_NEAR(b.r.a0, 10.0f, 1e-3f);
    EXPECT_NEAR(b.r.ax, 2.0f, 1e-5f);
    EXPECT_NEAR(b.r.ay, 3.0f, 1e-5f);
    EXPECT_EQ(b.r.zmin, in.z.front() < in.z.back() ? in.z.front() : in.at(0, 4));
    EXPECT_EQ(dummies(b.out), 0);
    const bool removed = k.itrend <= 1;
    for (int32_t j = 0; j < 5; ++j) {
      for (int32_t i = 0; i < 6; ++i) {
        const float v = b.out.at(i + 6, j + 6);
        if (removed) {
          EXPECT_NEAR(v, 0.0f, 1e-3f);
        } else {
          EXPECT_EQ(v, in.at(i, j));
        }
      }
    }
    // Beyond the fill's reach (3*1 + 1 cells) the grid holds the fill value.
    const float fill = removed ? 0.0f : b.r.zmean;
    EXPECT_EQ(b.out.at(0, 0), fill);
    EXPECT_EQ(b.out.at(17, 8), fill);
    // The header records the plane.
    EXPECT_EQ(field<double>(b.bytes, 36), 1000.0 - 6 * 2.0);
    EXPECT_EQ(field<double>(b.bytes, 44), 2000.0 - 6 * 5.0);
    EXPECT_EQ(field<int32_t>(b.bytes, 184), k.itrend);
    EXPECT_EQ(field<float>(b.bytes, 160), b.r.ax);
    EXPECT_EQ(field<float>(b.bytes, 164), b.r.ay);
    EXPECT_EQ(field<float>(b.bytes, 168), b.r.a0);
    EXPECT_EQ(field<float>(b.bytes, 172), b.r.zmean);
  }
}

TEST_F(PaddedGridV1, TaperTakesTheOuterRingToTheFillValue) {
  struct Case {
    int32_t itrend;
    bool rows;
  };
  for (const Case k : {Case{0, false}, Case{2, false}, Case{0, true}, Case{2, true}}) {
    PaddedGridV1Request q = request(6, 5, 5, 2);
    q.itrend = k.itrend;
    q.itaper = 1;
    const Built b = build(plane_grid(6, 5, 1, 2.0, 5.0), q, k.rows ? row_mode_budget(q) : -1);
    ASSERT_EQ(b.r.status, 0);
    const float fill = k.itrend >= 2 ? b.r.zmean : 0.0f;
    for (int32_t i = 0; i < q.nex; ++i) {
      EXPECT_EQ(b.out.at(i, 0), fill) << k.itrend << k.rows;
      EXPECT_EQ(b.out.at(i, q.nvx - 1), fill) << k.itrend << k.rows;
    }
    for (int32_t j = 0; j < q.nvx; ++j) {
      EXPECT_EQ(b.out.at(0, j), fill) << k.itrend << k.rows;
      EXPECT_EQ(b.out.at(q.nex - 1, j), fill) << k.itrend << k.rows;
    }
    EXPECT_EQ(dummies(b.out), 0);
  }
}

TEST_F(PaddedGridV1, TaperRampWidthAndConstant) {
  const float pi = std::bit_cast<float>(qel::gridproc::kTaperPiBits);
  EXPECT_EQ(pi, 3.1415925f);
  EXPECT_LT(pi, static_cast<float>(M_PI));
  struct Case {
    int32_t nextend, offx, width;
  };
  // Width max(offset - nextend + 4, nextend).
  for (const Case k : {Case{2, 2, 4}, Case{2, 8, 10}, Case{6, 6, 6}, Case{5, 11, 10}}) {
    EXPECT_EQ(qel::gridproc::taper_width(k.offx, k.nextend), k.width);
    PaddedGridV1Request q = request(6, 5, 0, k.nextend);
    q.offx = k.offx;
    q.nex = 6 + 2 * k.offx;
    q.offy = k.nextend;
    q.nvx = 5 + 2 * k.nextend + 4;
    q.itrend = 0;
    const Grid in = plane_grid(6, 5, 1, 2.0, 5.0);
    const Built plain = build(in, q);
    q.itaper = 1;
    const Built tapered = build(in, q);
    ASSERT_EQ(plain.r.status, 0);
    ASSERT_EQ(tapered.r.status, 0);
    const int32_t wy = qel::gridproc::taper_width(q.offy, k.nextend);
    const int32_t j = wy;  // 0-based row wy + 1: clear of the row ramps
    ASSERT_LT(wy, q.nvx - wy);
    for (int32_t c = 1; c <= k.width; ++c) {
      const float w = c == 1 ? 0.0f
                             : 0.5f * (1.0f - std::cos(static_cast<float>(c - 1) * pi /
                                                       static_cast<float>(k.width)));
      EXPECT_EQ(tapered.out.at(c - 1, j), plain.out.at(c - 1, j) * w) << k.offx << ":" << c;
      EXPECT_EQ(tapered.out.at(q.nex - c, j), plain.out.at(q.nex - c, j) * w) << k.offx << ":" << c;
    }
    EXPECT_EQ(tapered.out.at(k.width, j), plain.out.at(k.width, j));
  }
}

TEST_F(PaddedGridV1, RefusalsWriteNothingAfterTheFirstHeader) {
  struct Case {
    const char* what;
    int32_t offx, nex, nextend, itaper;
    size_t work;
  };
  const Case cases[] = {
      {"negative offset", -1, 14, 1, 0, 0},
      {"input past the east edge", 5, 10, 1, 0, 0},
      {"taper wider than the grid", 4, 14, 15, 1, 0},
      {"work array too short", 4, 14, 1, 0, 5 * 14 - 1},
  };
  for (const Case& k : cases) {
    PaddedGridV1Request q = request(6, 5, 4, k.nextend);
    q.offx = k.offx;
    q.nex = k.nex;
    q.itaper = k.itaper;
    const Built b = build(plane_grid(6, 5, 1, 2.0, 5.0), q, -1, k.work);
    EXPECT_EQ(b.r.status, qel::gridproc::PADDED_BAD_GEOMETRY) << k.what;
    EXPECT_EQ(b.bytes.size(), 512u) << k.what;
  }
  // The same wide ramp without a taper is no fault.
  PaddedGridV1Request q = request(6, 5, 4, 15);
  EXPECT_EQ(build(plane_grid(6, 5, 1, 2.0, 5.0), q).r.status, 0);
}

TEST_F(PaddedGridV1, RowModeFillsEveryCellAndKeepsTheData) {
  const Grid in = with(plane_grid(7, 6, 1, 2.0, 5.0), {{3, 2}, {0, 5}}, D);
  PaddedGridV1Request q = request(7, 6, 5, 3);
  q.itrend = 2;
  const Built b = build(in, q, row_mode_budget(q));
  ASSERT_EQ(b.r.status, 0);
  EXPECT_EQ(b.bytes.size(), 512u + 4u * 17u * 16u);
  EXPECT_EQ(dummies(b.out), 0);
  for (int32_t j = 0; j < 6; ++j) {
    for (int32_t i = 0; i < 7; ++i) {
      if (in.at(i, j) > -1.0E30f) {
        EXPECT_EQ(b.out.at(i + 5, j + 5), in.at(i, j));
      }
    }
  }
  // The hole inside the data is filled from its neighbours.
  EXPECT_GT(b.out.at(8, 7), in.at(2, 2));
  EXPECT_LT(b.out.at(8, 7), in.at(4, 2));
}

// The edge-plane fit on a grid in memory at offset 0.
struct EdgeFit {
  qel::Plane plane;
  float zmean = 0.0f;
  Grid after;
};

EdgeFit edge_fit(const Grid& in, int32_t itrend, double cell = 1.0) {
  PaddedGridV1Request q;
  q.ne = in.ne;
  q.nv = in.nv;
  q.nex = in.ne;
  q.nvx = in.nv;
  q.de = cell;
  q.dv = cell;
  q.itrend = itrend;
  EdgeFit f;
  f.after = in;
  qel::gridproc::RunScan scan;
  const auto reader = [&](int32_t j, std::span<float> to) {
    for (int32_t i = 0; i < in.ne; ++i) to[static_cast<size_t>(i)] = in.at(i, j);
    return true;
  };
  EXPECT_EQ(qel::gridproc::scan_valid_runs({in.ne, in.nv, in.ne, in.nv, 0, 0}, reader, scan),
            qel::gridproc::ScanStatus::Done);
  qel::gridproc::ExtensionGrid grid(true, f.after.z, nullptr, in.ne, in.nv);
  std::vector<float> buffer(static_cast<size_t>(in.ne));
  f.zmean = scan.mean;
  EXPECT_TRUE(qel::gridproc::fit_remove_edge_plane(grid, scan, q, buffer, f.plane, f.zmean));
  return f;
}

TEST_F(PaddedGridV1, EdgePlaneCountsRunEndsAndColumnRunEnds) {
  // Rows 0 and 2 full of 0, row 1 valid only at its ends (18): 7 + 4 + 7 points, the
  // one-cell runs of row 1 counted twice each.
  Grid g{5, 3, std::vector<float>(15, 0.0f)};
  for (int32_t i = 1; i <= 3; ++i) g.at(i, 1) = D;
  g.at(0, 1) = 18.0f;
  g.at(4, 1) = 18.0f;
  const EdgeFit f = edge_fit(g, 2);
  EXPECT_FLOAT_EQ(f.zmean, 72.0f / 18.0f);
  EXPECT_NEAR(f.plane.a0, 4.0f, 1e-5f);
  EXPECT_NEAR(f.plane.ax, 0.0f, 1e-5f);
  EXPECT_NEAR(f.plane.ay, 0.0f, 1e-5f);
  EXPECT_EQ(f.after.z, g.z);  // trend option 2 keeps the data
}

TEST_F(PaddedGridV1, EdgePlaneIgnoresInteriorCellsAndSingleCellRows) {
  // Edge cells of a 6 x 6 block on z = 1 + 0.5x + 0.25y, interior cells far off it, and
  // above the block a row holding one far-off cell that ends its column's run.
  const auto on_plane = [](int32_t i, int32_t j) { return 1.0f + 0.5f * i + 0.25f * j; };
  Grid g{6, 7, std::vector<float>(42, D)};
  g.at(2, 0) = 1.0E4f;
  for (int32_t j = 1; j <= 6; ++j) {
    for (int32_t i = 0; i < 6; ++i) {
      const bool edge = i == 0 || i == 5 || j == 1 || j == 6;
      g.at(i, j) = edge ? on_plane(i, j) : 1000.0f;
    }
  }
  const EdgeFit f = edge_fit(g, 0);
  EXPECT_NEAR(f.plane.a0, 1.0f, 1e-4f);
  EXPECT_NEAR(f.plane.ax, 0.5f, 1e-5f);
  EXPECT_NEAR(f.plane.ay, 0.25f, 1e-5f);
  // Removal reaches every valid cell, the single-cell row too.
  EXPECT_NEAR(f.after.at(0, 3), 0.0f, 1e-4f);
  EXPECT_NEAR(f.after.at(2, 3), 1000.0f - on_plane(2, 3), 1e-3f);
  EXPECT_NEAR(f.after.at(2, 0), 1.0E4f - on_plane(2, 0), 1e-2f);
  EXPECT_EQ(f.after.at(1, 0), D);
}

TEST_F(PaddedGridV1, EdgePlaneOfSmallCellsIsStillSolved) {
  // Cells of a thousandth of a unit: the plane is fitted, not replaced by the mean.
  for (const double cell : {1.0, 1.0e-3}) {
    Grid g{6, 5, {}};
    for (int32_t j = 0; j < 5; ++j) {
      for (int32_t i = 0; i < 6; ++i)
        g.z.push_back(static_cast<float>(3.0 + 0.5 * i + 0.25 * j));  // per cell
    }
    const EdgeFit f = edge_fit(g, 2, cell);
    EXPECT_NEAR(f.plane.ax * cell, 0.5, 1e-5) << cell;
    EXPECT_NEAR(f.plane.ay * cell, 0.25, 1e-5) << cell;
    EXPECT_NEAR(f.plane.a0, 3.0, 1e-4) << cell;
  }
}

}  // namespace
