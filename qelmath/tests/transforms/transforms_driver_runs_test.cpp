// Whole runs of the transform driver: the log, the trend plane, the output forms, the
// hole fill, allocation failures and the single-precision entry.
#include <gtest/gtest.h>

#include <cmath>

#include "common/work_memory.h"
#include "qelmath/qel_transforms.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

class DriverRuns : public DriverTest {};

TEST_F(DriverRuns, LogOfAnInMemoryRun) {
  write("in.grd", bump_grid(100, 40, 1));
  TransformRequest q = request("in.grd", 101);
  q.padding = 10;
  q.rparams = {20};
  ASSERT_EQ(run(q).status, 0);
  const auto lines = lines_of(path("out_trs.log"));
  const char* want[] = {
      "Transform log file",
      "Filter index :    101     1     2     0",
      "FFT array size:      256     128",
      "FFT Padding Offsest:       47      13",
      "FFT Origin Offsest:       78      44",
      "Allocate padded grid arrays :    162   102",
      "Allocate FFT arrays :      256     128",
      "Initialise the allocated FFT array:      256     128",
      "Generate padded grid file :    100    40     1",
      "Storage Sense :  1 (first element at bottom left, stored by row. Supported by Oasis)",
      "Perform FFT :     1     256     128",
      "Initialise the values for the FFT arrays      256     128",
      "Copy input grid data into FFT arrays",
      "Calculate forward FFT",
      "save the FFT coefficients",
      "FFT coefficient grid file saved",
      "call fftrsp",
      "compute inverse fft",
      "Output the transformed grid",
      "Deallocate",
      "Transform complete",
  };
  size_t at = 0;
  for (const char* w : want) {
    while (at < lines.size() && lines[at] != w) ++at;
    EXPECT_LT(at, lines.size()) << w;
  }
  EXPECT_EQ(lines.back(), "Transform complete");
  EXPECT_TRUE(has_line(lines, "Input file: " + path("in.grd")));
  EXPECT_TRUE(has_line_starting(lines, "Transformed range : "));
  EXPECT_TRUE(has_line_starting(lines, "Padded grid data range,average : "));
  EXPECT_TRUE(scratch_left().empty());
}

TEST_F(DriverRuns, RangeIsTheExtremesWritten) {
  write("in.grd", bump_grid(30, 20, -2));
  TransformRequest q = request("in.grd", 102);
  q.rparams = {1};
  const TransformResult r = run(q);
  ASSERT_EQ(r.status, 0);
  const auto out = transform_grids_test::read_grid(path("out.grd"));
  const auto [lo, hi] = std::minmax_element(out.grid.z.begin(), out.grid.z.end());
  EXPECT_EQ(r.range_min, *lo);
  EXPECT_EQ(r.range_max, *hi);
  EXPECT_EQ(out.header.kx, -2);
  EXPECT_EQ(out.bytes.size(), 512u + 30u * 20u * 4u);
}

TEST_F(DriverRuns, TrendPlaneRemovedAndRestored) {
  TestGrid g{40, 30, 1};
  g.dx = g.dy = 10.0;
  g.z.resize(40 * 30);
  const auto plane = [&g](int32_t c, int32_t r) {
    return 3.0 + 0.01 * (g.x0 + c * g.dx) - 0.02 * (g.y0 + r * g.dy);
  };
  for (int32_t sense : {1, -2}) {
    g.sense = sense;
    for (int32_t r = 0; r < g.ny; ++r)
      for (int32_t c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(plane(c, r));
    write("plane.grd", g);
    TransformRequest q = request("plane.grd", 101);
    q.rparams = {0};
    q.option_digits = 11;  // extension mode 1, plane fitted to every valid cell
    ASSERT_EQ(run(q).status, 0);
    const TestGrid restored = transform_grids_test::read_grid(path("out.grd")).grid;
    q.option_digits = 10;  // extension mode 0: the plane stays removed
    ASSERT_EQ(run(q).status, 0);
    const TestGrid removed = transform_grids_test::read_grid(path("out.grd")).grid;
    double worst_restored = 0.0, worst_removed = 0.0;
    for (int32_t r = 0; r < g.ny; ++r)
      for (int32_t c = 0; c < g.nx; ++c) {
        worst_restored = std::max(worst_restored, std::fabs(restored.at(c, r) - plane(c, r)));
        worst_removed = std::max(worst_removed, static_cast<double>(std::fabs(removed.at(c, r))));
      }
    EXPECT_LE(worst_restored, 1e-3) << sense;
    EXPECT_LE(worst_removed, 1e-3) << sense;
  }
}

TEST_F(DriverRuns, OutputForms) {
  write("in.grd", bump_grid(24, 18, 1));
  struct Case {
    const char* output;
    const char* data;  // the file holding the cells
    bool raw;
  } cases[] = {{"x.ers", "x", true}, {"y.ERS", "y", true}, {"z.Ers", "z.Ers", false}};
  for (const Case& c : cases) {
    TransformRequest q = request("in.grd", 100);
    q.output = path(c.output);
    ASSERT_EQ(run(q).status, 0) << c.output;
    const std::string bytes = kestrine::testing::file_bytes(path(c.data));
    if (c.raw) {
      EXPECT_EQ(bytes.size(), 24u * 18u * 4u) << c.output;
      EXPECT_NE(kestrine::testing::file_bytes(path(c.output)).find("DatasetHeader"),
                std::string::npos)
          << c.output;
    } else {
      EXPECT_EQ(bytes.size(), 512u + 24u * 18u * 4u) << c.output;
    }
  }
}

TEST_F(DriverRuns, DummyCellsStayDummy) {
  TestGrid g = bump_grid(30, 20, 1);
  g.at(10, 10) = transform_grids_test::D;
  g.at(0, 0) = transform_grids_test::D;
  write("in.grd", g);
  ASSERT_EQ(run(request("in.grd", 100)).status, 0);
  const TestGrid out = transform_grids_test::read_grid(path("out.grd")).grid;
  EXPECT_EQ(out.at(10, 10), transform_grids_test::D);
  EXPECT_EQ(out.at(0, 0), transform_grids_test::D);
  EXPECT_GT(out.at(11, 10), -1.0E30f);
}

TEST_F(DriverRuns, HoleFillReturnsTheCount) {
  TestGrid g = bump_grid(20, 16, 1);
  g.at(5, 5) = g.at(6, 5) = g.at(12, 9) = transform_grids_test::D;
  write("holes.grd", g);
  // The extension fills the three holes; the pyramid also counts its coarse levels.
  struct Case {
    int32_t method, count;
  } cases[] = {{0, 3}, {1, 4}};
  for (const auto [method, count] : cases) {
    TransformRequest q = request("holes.grd", 112);
    q.padding = 0;
    q.iparams = {0, method, 0};
    const TransformResult r = run(q);
    EXPECT_EQ(r.status, count) << method;
    const auto lines = lines_of(path("out_trs.log"));
    EXPECT_TRUE(has_line(lines, "Number of cells filled:        " + std::to_string(count)))
        << method;
    EXPECT_FALSE(has_line(lines, "Deallocate")) << method;
    const TestGrid out = transform_grids_test::read_grid(path("out.grd")).grid;
    EXPECT_GT(out.at(5, 5), -1.0E30f) << method;
    EXPECT_LE(r.range_min, r.range_max) << method;
  }
}

TEST_F(DriverRuns, AllocationFailuresThroughTheBudget) {
  write("in.grd", bump_grid(40, 30, 1));  // padded 66 x 56, transform 128 x 64
  struct Case {
    int32_t window;
    int64_t budget;
    int32_t status;
    const char* line;
  } cases[] = {
      {100, 100000, kTransformCoefficientsFailed,
       "Allocation of padded grid arrays failed :    -1024"},
      {5, 2000, kTransformRowStripFailed, "Allocation of padded grid arrays failed :    -1012"},
      {1, 10000, kTransformArrayFailed, "There was a problem allocating the work array:    1"},
  };
  for (const Case& c : cases) {
    qel::set_work_memory_budget(c.budget);
    TransformRequest q = request("in.grd", 101);
    q.padding = 4;
    q.window_width = c.window;
    EXPECT_EQ(run(q).status, c.status) << c.window;
    qel::set_work_memory_budget(-1);
    const auto lines = lines_of(path("out_trs.log"));
    EXPECT_TRUE(has_line(lines, c.line)) << c.window;
    EXPECT_TRUE(has_line(lines, "Deallocate")) << c.window;
    EXPECT_EQ(lines.back(), "Transform complete");
    EXPECT_FALSE(fs::exists(path("out.grd")));
    EXPECT_TRUE(scratch_left().empty()) << c.window;
  }
}

TEST_F(DriverRuns, SinglePrecisionEntryNarrowsTheGeometry) {
  write("in.grd", bump_grid(20, 16, 1));
  qel::gridio::GridHeader h;
  qel::gridio::read_grid_header(path("in.grd"), h);
  float shdr[22];
  for (int k = 0; k < 22; ++k) shdr[k] = static_cast<float>(h.dhdr[static_cast<size_t>(k)]);
  shdr[qel::dh::ROTATION] = 0.1f;  // a slot the run does not touch
  double dhdr[22];
  for (int k = 0; k < 22; ++k) dhdr[k] = h.dhdr[static_cast<size_t>(k)];
  dhdr[qel::dh::ROTATION] = 0.1;
  int32_t ih_s[17], ih_d[17];
  std::copy(h.ihdr.begin(), h.ihdr.end(), ih_s);
  std::copy(h.ihdr.begin(), h.ihdr.end(), ih_d);
  const std::string in = path("in.grd"), out_s = path("s.grd"), out_d = path("d.grd");
  const int32_t keep = 0, filter = 100, pad = 4, window = 1, options = 2, mode = 1;
  const float hf = 0, lf = 0, az = 0;
  const int32_t ip[3] = {0, 0, 0};
  const float rp[8] = {};
  float lo_s = 0, hi_s = 0, lo_d = 0, hi_d = 0;
  int32_t st_s = 99, st_d = 99;
  TRS(in.data(), static_cast<int32_t>(in.size()), ih_s, shdr, out_s.data(),
      static_cast<int32_t>(out_s.size()), &keep, "", 0, &filter, &pad, &window, &options, &mode,
      &hf, &lf, &az, ip, rp, &lo_s, &hi_s, &st_s);
  TRSD(in.data(), static_cast<int32_t>(in.size()), ih_d, dhdr, out_d.data(),
       static_cast<int32_t>(out_d.size()), &keep, "", 0, &filter, &pad, &window, &options, &mode,
       &hf, &lf, &az, ip, rp, &lo_d, &hi_d, &st_d);
  EXPECT_EQ(st_s, 0);
  EXPECT_EQ(st_d, 0);
  EXPECT_EQ(lo_s, lo_d);
  EXPECT_EQ(hi_s, hi_d);
  for (int k = 0; k < 22; ++k) EXPECT_EQ(shdr[k], static_cast<float>(dhdr[k])) << k;
  EXPECT_EQ(kestrine::testing::file_bytes(out_s).substr(512),
            kestrine::testing::file_bytes(out_d).substr(512));

  // A refused request comes back with the same status through both entries.
  const int32_t bad_pad = 0;
  TRS(in.data(), static_cast<int32_t>(in.size()), ih_s, shdr, out_s.data(),
      static_cast<int32_t>(out_s.size()), &keep, "", 0, &filter, &bad_pad, &window, &options, &mode,
      &hf, &lf, &az, ip, rp, &lo_s, &hi_s, &st_s);
  EXPECT_EQ(st_s, kTransformBadPadding);
}

}  // namespace
