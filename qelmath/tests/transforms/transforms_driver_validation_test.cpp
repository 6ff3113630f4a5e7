// Requests the transform driver refuses, with the log lines and statuses it gives.
#include <gtest/gtest.h>

#include "gridio/grid_format.h"
#include "../support/free_filter_codes.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

class DriverValidation : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    write("in.grd", bump_grid(20, 16, 1));
  }
};

TEST_F(DriverValidation, BlankInputNameLogsAndCreatesNothingElse) {
  TransformRequest q = request("in.grd", 101);
  q.input = "   ";
  EXPECT_EQ(run(q).status, kTransformBadRequest);
  const std::vector<std::string> want = {
      "Transform log file", "The input grid name has not been specified", "Transform complete"};
  EXPECT_EQ(lines_of(path("out_trs.log")), want);
  EXPECT_FALSE(fs::exists(path("out.grd")));
  EXPECT_EQ(files_starting(dir_.path(), "").size(), 3u);  // in.grd, the log, tmp
  EXPECT_TRUE(scratch_left().empty());
}

TEST_F(DriverValidation, RefusedRequests) {
  struct Case {
    const char* what;
    int32_t code;
    int32_t padding;
    int32_t window;
    int32_t mode;
    int32_t sense;  // 0: as read
    int32_t status;
    std::vector<std::string> lines;  // in this order, among others
  } cases[] = {
      {"storage sense 2",
       101,
       4,
       1,
       1,
       2,
       kTransformBadRequest,
       {"Filter index : ", "Input file: ", "Output file: ",
        "The grid storage sense is not supported:      2"}},
      {"padding 0",
       101,
       0,
       1,
       1,
       0,
       kTransformBadPadding,
       {"The padding width is not valid:      0"}},
      {"spectral slope width 12",
       108,
       4,
       12,
       1,
       0,
       kTransformWidthNotPowerOfTwo,
       {"The filter width is not a power of 2:     12"}},
      {"spectral slope width 1 refused by the set-up",
       108,
       4,
       1,
       1,
       0,
       kTransformBadFilter,
       {"There was a problem with the filter parameters"}},
      {"multilayer continuation by convolution",
       114,
       4,
       7,
       0,
       0,
       kTransformBadFilter,
       {"This filter is not supported for convolution mode:      7",
        "There was a problem with the filter parameters"}},
      {"ensemble by convolution",
       205,
       4,
       5,
       0,
       0,
       kTransformBadFilter,
       {"This filter is not supported for convolution mode:      5",
        "There was a problem with the filter parameters"}},
      {"ensemble on disk",
       205,
       4,
       5,
       -1,
       0,
       kTransformBadFilter,
       {"This filter is not supported for disk based FFT mode:      5",
        "There was a problem with the filter parameters"}},
      {"invalid code",
       99,
       4,
       1,
       1,
       0,
       kTransformBadFilter,
       {"Filter Index is invalid:     99", "There was a problem with the filter parameters"}},
      {"transform mode 2",
       101,
       4,
       1,
       2,
       0,
       kTransformBadFilter,
       {"There was a problem with the filter parameters"}},
      {"code without an operator",
       free_filter_codes::free_real_code(),
       4,
       1,
       1,
       0,
       kTransformBadFilter,
       {"There was a problem with the filter parameters"}},
      {"hole fill in mode 2",
       112,
       4,
       1,
       2,
       0,
       kTransformBadFilter,
       {"There was a problem with the filter parameters"}},
  };
  for (const Case& c : cases) {
    TransformRequest q = request("in.grd", c.code);
    q.padding = c.padding;
    q.window_width = c.window;
    q.transform_mode = c.mode;
    q.iparams = {1, 0, 0};
    qel::gridio::GridHeader h;
    qel::gridio::read_grid_header(q.input, h);
    if (c.sense != 0) h.ihdr[qel::ih::SENSE] = c.sense;
    const TransformResult r = qel::transforms::run_transform(q, h.ihdr, h.dhdr);
    EXPECT_EQ(r.status, c.status) << c.what;
    const auto lines = lines_of(path("out_trs.log"));
    size_t at = 0;
    for (const std::string& want : c.lines) {
      while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
      EXPECT_LT(at, lines.size()) << c.what << ": " << want;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Transform complete") << c.what;
    EXPECT_FALSE(has_line(lines, "Deallocate")) << c.what;
    EXPECT_FALSE(fs::exists(path("out.grd"))) << c.what;
    EXPECT_TRUE(scratch_left().empty()) << c.what;
  }
}

TEST_F(DriverValidation, SpectralSlopeWidthSixteenPassesThePowerOfTwoCheck) {
  TransformRequest q = request("in.grd", 108);
  q.window_width = 16;
  q.iparams = {1, 0, 0};
  run(q);
  EXPECT_FALSE(has_line_starting(lines_of(path("out_trs.log")), "The filter width is not"));
}

TEST_F(DriverValidation, BadCellSizeAndBlankOutput) {
  TransformRequest q = request("in.grd", 101);
  qel::gridio::GridHeader h;
  qel::gridio::read_grid_header(q.input, h);
  h.dhdr[qel::dh::DY] = 0.0;
  EXPECT_EQ(run_transform(q, h.ihdr, h.dhdr).status, kTransformBadRequest);
  // F6.4 fields: 10 does not fit and prints as asterisks.
  EXPECT_TRUE(
      has_line(lines_of(path("out_trs.log")), "The grid cell size is not valid: ******0.0000"));

  // Without an output name the log goes to the current folder.
  kestrine::testing::ScratchFolder here(true);
  q.output = "";
  q.work_base = path("w.grd");
  EXPECT_EQ(run(q).status, kTransformBadRequest);
  EXPECT_TRUE(has_line(lines_of(here / "trs_filter_101.log"),
                       "The output grid name has not been specified"));
}

TEST_F(DriverValidation, UnreadableInputIsReported) {
  TransformRequest q = request("in.grd", 101);
  qel::gridio::GridHeader h;
  qel::gridio::read_grid_header(q.input, h);
  h.ihdr[qel::ih::FORMAT] = qel::GRID_FORMAT_SURFER6;  // asks for a conversion
  q.input = path("missing.grd");
  EXPECT_EQ(run_transform(q, h.ihdr, h.dhdr).status, kTransformReadFailed);
  const auto lines = lines_of(path("out_trs.log"));
  EXPECT_TRUE(has_line(lines, "Convert the input grid file to standard Geosoft"));
  EXPECT_TRUE(has_line(lines, "Failed to read the input grid file"));
  EXPECT_TRUE(scratch_left().empty());
}

}  // namespace
