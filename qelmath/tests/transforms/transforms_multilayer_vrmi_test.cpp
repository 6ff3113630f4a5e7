// Multilayer VRMI (code 212 with its multilayer option): the slice plan, the summed
// slice magnitudes against an in-memory evaluation with the same operators, the log
// line, the field direction kept, failures, and the run through the driver.
#include <gtest/gtest.h>

#include <cmath>

#include "common/work_memory.h"
#include "transforms/continuation/multilayer_vrmi.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/transform_log.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

TEST(VrmiSlicePlan, DepthAndSlices) {
  EXPECT_FLOAT_EQ(vrmi_total_depth(0.0f, 25.0, 0.0, 50000.0), 2500.0f);
  EXPECT_FLOAT_EQ(vrmi_total_depth(0.0f, 25.0, 0.0, 1000.0), 100.0f);
  EXPECT_FLOAT_EQ(vrmi_total_depth(4.0f, 25.0, 0.0, 50000.0), 100.0f);
  struct Case {
    float depth;
    double de, dv;
    int32_t n;
    float h;
  } cases[] = {
      {2500.0f, 25, 25, 4, 2500.0f / 15},  // V/21, V/7/15 pass; V/15/31 fails
      {100.0f, 25, 25, 2, 100.0f / 3},     // V/21 below g
      {30.0f, 1, 1, 3, 30.0f / 7},
      {2500.0f, 1, 1, 6, 2500.0f / 63},
  };
  for (const Case& c : cases) {
    const VrmiSlices s = vrmi_slices(c.depth, c.de, c.dv);
    EXPECT_EQ(s.count, c.n) << c.depth << " " << c.de;
    EXPECT_NEAR(s.top_thickness, c.h, 1e-3) << c.depth << " " << c.de;
  }
}

class MultilayerVrmi : public DriverTest {
 protected:
  void TearDown() override {
    qel::set_work_memory_budget(-1);
    DriverTest::TearDown();
  }
  // A 12 x 10 padded grid inside a 16 x 16 transform array, its forward transform saved
  // after a 512-byte header, and the field direction of code 212 set up.
  void prepare(int32_t sense) {
    s_.nxp = 12;
    s_.nyp = 10;
    s_.nn1 = s_.nn2 = 16;
    s_.qx = 2;
    s_.qy = 3;
    s_.reals = 2 * 16 * 16;
    padded_.assign(120, 0.0f);  // rows from the north
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 12; ++c)
        padded_[static_cast<size_t>(r * 12 + c)] = static_cast<float>(
            30.0 * std::exp(-((c - 6.0) * (c - 6.0) + (r - 4.0) * (r - 4.0)) / 6.0));
    std::string bytes(512, '\0');
    for (int32_t k = 0; k < 10; ++k) {
      const int32_t r = sense == 1 ? 9 - k : k;  // stored rows
      bytes.append(reinterpret_cast<const char*>(&padded_[static_cast<size_t>(r * 12)]), 48);
    }
    transform_grids_test::write_bytes(path("pad.grd"), bytes);
    spectrum_.assign(static_cast<size_t>(s_.reals), 0.0f);
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 12; ++c)
        spectrum_[2 * static_cast<size_t>((r + 3) * 16 + c + 2)] =
            padded_[static_cast<size_t>(r * 12 + c)];
    const int32_t nn[2] = {16, 16};
    fourn(spectrum_.data(), 2, nn, 1);
    std::string sbytes(512, '\0');
    sbytes.append(reinterpret_cast<const char*>(spectrum_.data()), spectrum_.size() * 4);
    transform_grids_test::write_bytes(path("spectrum.bin"), sbytes);
    int32_t status = 0;
    // Thickness 30 cells of 1: depth 30, three slices of 30/7, 60/7 and 120/7.
    SET_FILTER_PARAMETERS(212, 1, 2, 1, 0, 0, 0, {0, 0, 1}, {10.0f, 60.0f, 30.0f}, 1.0, 1.0,
                          status);
    ASSERT_EQ(status, 0);
  }
  // The summed magnitudes computed in memory, rows from the north.
  std::vector<float> expected() const {
    FilterParameters& f = filter_parameters();
    const float t = 30.0f / 7.0f;
    const float tops[3] = {0.0f, t, 3 * t};
    std::vector<float> sum(120, 0.0f);
    for (int32_t slice = 0; slice < 3; ++slice) {
      std::vector<float> comp[3];
      for (int32_t c = 0; c < 3; ++c) {
        std::vector<float> a = spectrum_;
        const float decl = f.RPARAM[0], incl = f.RPARAM[1];
        f.RPARAM[0] = tops[slice];
        f.RPARAM[1] = t * static_cast<float>(1 << slice);
        FFTRSP(0, 16, 16, 16, 103, a.data());
        f.RPARAM[0] = decl;
        f.RPARAM[1] = incl;
        FFTRSP(1, 16, 16, 16, 312 + c, a.data());
        const int32_t nn[2] = {16, 16};
        fourn(a.data(), 2, nn, -1);
        for (int32_t r = 0; r < 10; ++r)
          for (int32_t k = 0; k < 12; ++k)
            comp[c].push_back(a[2 * static_cast<size_t>((r + 3) * 16 + k + 2)]);
      }
      for (size_t k = 0; k < sum.size(); ++k)
        sum[k] +=
            std::sqrt(comp[2][k] * comp[2][k] + comp[0][k] * comp[0][k] + comp[1][k] * comp[1][k]);
    }
    return sum;
  }
  int32_t call(qel::ByteFile& work, qel::ByteFile& spectrum, int32_t sense, TransformLog* log) {
    std::vector<float> fft(static_cast<size_t>(s_.reals));
    MultilayerVrmiRequest q;
    q.sizes = s_;
    q.sense = sense;
    q.x_west = 0;
    q.x_east = 11;
    q.de = q.dv = 1.0;
    q.work = &work;
    q.spectrum = &spectrum;
    q.fft = fft.data();
    q.log = log;
    return MULTILAYER_VRMI(q);
  }
  TransformSizes s_;
  std::vector<float> padded_, spectrum_;
};

TEST_F(MultilayerVrmi, PaddedGridReceivesTheSummedSliceMagnitudes) {
  for (int32_t sense : {1, -2}) {
    prepare(sense);
    const std::vector<float> want = expected();
    qel::ByteFile work, spectrum;
    ASSERT_TRUE(work.open(path("pad.grd"), qel::ByteFile::Mode::Update));
    ASSERT_TRUE(spectrum.open(path("spectrum.bin"), qel::ByteFile::Mode::Read));
    TransformLog log;
    ASSERT_TRUE(log.create(path("vrmi.log")));
    ASSERT_EQ(call(work, spectrum, sense, &log), 0) << sense;
    log.close();
    work.close();
    EXPECT_EQ(lines_of(path("vrmi.log")),
              std::vector<std::string>{"VRMI multi layer:    3    4.29"});
    const auto got = transform_grids_test::cells_in(kestrine::testing::file_bytes(path("pad.grd")),
                                                    512, 12, 10, sense);
    float peak = 0.0f;
    for (float v : want) peak = std::max(peak, v);
    ASSERT_GT(peak, 0.0f);
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 12; ++c)
        // got holds rows from the south.
        ASSERT_NEAR(got.at(c, 9 - r), want[static_cast<size_t>(r * 12 + c)], 1e-5 * peak)
            << sense << " " << r << " " << c;
    // The field direction is as it was.
    EXPECT_EQ(filter_parameters().RPARAM[0], 10.0f);
    EXPECT_EQ(filter_parameters().RPARAM[1], 60.0f);
  }
}

TEST_F(MultilayerVrmi, RowBlockRefusedIsAFailure) {
  prepare(-2);
  qel::ByteFile work, spectrum;
  ASSERT_TRUE(work.open(path("pad.grd"), qel::ByteFile::Mode::Update));
  ASSERT_TRUE(spectrum.open(path("spectrum.bin"), qel::ByteFile::Mode::Read));
  qel::set_work_memory_budget(3 * 12 * 4 - 1);
  EXPECT_EQ(call(work, spectrum, -2, nullptr), kVrmiNoMemory);
  qel::set_work_memory_budget(-1);
  // A spectrum shorter than the transform array is a failure too.
  transform_grids_test::write_bytes(path("short.bin"), std::string(600, '\0'));
  qel::ByteFile short_spectrum;
  ASSERT_TRUE(short_spectrum.open(path("short.bin"), qel::ByteFile::Mode::Read));
  EXPECT_EQ(call(work, short_spectrum, -2, nullptr), kVrmiFileFailed);
}

TEST_F(MultilayerVrmi, DriverWritesTheSumAsTheOutputGrid) {
  TestGrid g = bump_grid(30, 24, -2);
  g.at(4, 5) = transform_grids_test::D;
  write("survey.grd", g);
  TransformRequest q = request("survey.grd", 212);
  q.iparams = {0, 0, 1};
  q.rparams = {5.0f, 70.0f, 0.0f};
  ASSERT_EQ(run(q).status, 0);
  const auto out = transform_grids_test::read_grid(path("out.grd")).grid;
  ASSERT_EQ(out.z.size(), 30u * 24u);
  for (int32_t r = 0; r < 24; ++r)
    for (int32_t c = 0; c < 30; ++c) {
      if (c == 4 && r == 5)
        EXPECT_EQ(out.at(c, r), transform_grids_test::D);
      else
        EXPECT_GE(out.at(c, r), 0.0f) << c << " " << r;
    }
  const auto log = lines_of(path("out_trs.log"));
  EXPECT_TRUE(has_line(log, "Generate multilayer VRMI FFT"));
  // Width 290 with cells of 10: depth 29, n = 2 and h = 29/3.
  EXPECT_TRUE(has_line(log, "VRMI multi layer:    2    9.67"));
  EXPECT_FALSE(fs::exists(path("out_Bx.grd")));
  EXPECT_TRUE(scratch_left().empty());
}

}  // namespace
