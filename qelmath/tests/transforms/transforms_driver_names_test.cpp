// Names and sizes a transform run derives from its arguments.
#include <gtest/gtest.h>

#include "transforms/transform_names.h"
#include "transforms/transform_sizes.h"

namespace {

using namespace qel::transforms;

TEST(TransformNames, LogNameAndSpectrumPrefix) {
  struct Case {
    const char* output;
    const char* work_base;
    int32_t filter;
    const char* log;
    const char* prefix;
  } cases[] = {
      {"/o/rtp.grd", "/w/any.grd", 101, "/o/rtp_trs.log", "/o/rtp_power"},
      {"/o/rtp_QZtmp.grd", "", 101, "/o/rtp_trs.log", "/o/rtp_power"},
      {"result", "", 101, "result_trs.log", "result_power"},
      {"  result.grd  ", "", 101, "result_trs.log", "result_power"},
      {"/o/~smooth.grd", "", 101, "trs_filter_101.log", "power"},
      {"/o/~smooth.grd", "/w/mag.grd", 101, "/w/mag_trs.log", "/w/mag_power"},
      {"~x", "", 7, "trs_filter_007.log", "power"},
      {"~x", "", 1234, "trs_filter_***.log", "power"},
      // A dot in a folder name never moves the files into the parent folder.
      {"/o/d.v2/rtp", "", 101, "/o/d.v2/rtp_trs.log", "/o/d.v2/rtp_power"},
      {"C:\\d.v2\\rtp", "", 101, "C:\\d.v2\\rtp_trs.log", "C:\\d.v2\\rtp_power"},
      {"/o/a.b/c_QZtmp.x.grd", "", 101, "/o/a.b/c_trs.log", "/o/a.b/c_power"},
  };
  for (const Case& c : cases) {
    const LogNames n = transform_log_names(c.output, c.work_base, c.filter);
    EXPECT_EQ(n.log, c.log) << c.output;
    EXPECT_EQ(n.spectrum_prefix, c.prefix) << c.output;
  }
}

TEST(TransformNames, ReuseNames) {
  struct Case {
    const char* base;
    int32_t options, padding, mode;
    const char* padded;
    const char* fft;
  } cases[] = {
      {"/s/tmi.grd", 10, 8, 1, "/s/tmi_trs_det_all_ext_008.grd",
       "/s/tmi_trs_det_all_ext_008_fft.grd"},
      {"/s/tmi.grd", 0, 8, 1, "/s/tmi_trs_det_ext_008.grd", "/s/tmi_trs_det_ext_008_fft.grd"},
      {"/s/tmi.grd", 21, 12, -1, "/s/tmi_trs_det_ext_012.grd", "/s/tmi_trs_det_ext_012_fft.grd"},
      {"/s/tmi.grd", 12, 10, 0, "/s/tmi_trs_ext_010.grd", ""},
      {"/s/tmi", 2, 1000, 1, "/s/tmi_trs_ext_***.grd", "/s/tmi_trs_ext_***_fft.grd"},
      {"/s.d/tmi", 2, 5, 1, "/s.d/tmi_trs_ext_005.grd", "/s.d/tmi_trs_ext_005_fft.grd"},
      {"   ", 2, 5, 1, "", ""},
  };
  for (const Case& c : cases) {
    const ReuseNames n = reuse_names(c.base, c.options, c.padding, c.mode);
    EXPECT_EQ(n.padded, c.padded) << c.base << " " << c.options;
    EXPECT_EQ(n.fft, c.fft) << c.base << " " << c.options;
  }
}

TEST(TransformSizes, PowerOfTwoLengthsAndOffsets) {
  struct Case {
    int32_t n, length;
  } lengths[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {162, 256}, {256, 256}, {257, 512}};
  for (const Case& c : lengths) EXPECT_EQ(fft_length(c.n), c.length) << c.n;

  const TransformSizes s = transform_sizes(100, 60, 10);
  EXPECT_EQ(s.px, 31);
  EXPECT_EQ(s.nxp, 162);
  EXPECT_EQ(s.nn1, 256);
  EXPECT_EQ(s.qx, 47);
  EXPECT_EQ(s.ox, 78);
  EXPECT_EQ(s.nyp, 122);
  EXPECT_EQ(s.nn2, 128);
  EXPECT_EQ(s.qy, 3);
  EXPECT_EQ(s.oy, 34);
  EXPECT_EQ(s.reals, 2 * 256 * 128);
  EXPECT_TRUE(sizes_supported(s));
  EXPECT_FALSE(sizes_supported(transform_sizes(100, 60, 1 << 30)));
}

}  // namespace
