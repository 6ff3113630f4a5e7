// The padded grid and forward transform kept between runs: reused when they fit the
// request and the input they were made from, rebuilt otherwise, deleted on request.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "transforms/reuse_files.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

constexpr const char* kReadPadded = "Read the existing padded grid file";
constexpr const char* kReadFft = "Read the saved FFT coefficients";
constexpr const char* kRegenerate =
    "The existing padded grid file inconsistent with definitions, so it will be regenerated";

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

class DriverReuse : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    write("in.grd", bump_grid(30, 20, 1));
  }
  TransformRequest kept(int32_t options = 2) const {
    TransformRequest q = request("in.grd", 102);
    q.rparams = {1};
    q.keep_work_files = 1;
    q.work_base = path("w.grd");
    q.option_digits = options;
    return q;
  }
  std::string padded_name(const char* tag = "_trs_ext_004") const {
    return path(std::string("w") + tag + ".grd");
  }
  std::string fft_name(const char* tag = "_trs_ext_004") const {
    return path(std::string("w") + tag + "_fft.grd");
  }
  std::vector<std::string> log() const { return lines_of(path("out_trs.log")); }
};

TEST_F(DriverReuse, SecondRunReadsBothFilesAndGivesTheSameOutput) {
  ASSERT_EQ(run(kept()).status, 0);
  const std::string first = kestrine::testing::file_bytes(path("out.grd"));
  EXPECT_FALSE(has_line(log(), kReadPadded));
  EXPECT_TRUE(fs::exists(padded_name()));
  EXPECT_TRUE(fs::exists(fft_name()));
  ASSERT_EQ(run(kept()).status, 0);
  EXPECT_TRUE(has_line(log(), kReadPadded));
  EXPECT_TRUE(has_line(log(), kReadFft)) << joined(log());
  EXPECT_TRUE(has_line(log(), "FFT coefficients read"));
  EXPECT_FALSE(has_line(log(), "Calculate forward FFT"));
  EXPECT_EQ(kestrine::testing::file_bytes(path("out.grd")), first);
  EXPECT_TRUE(scratch_left().empty());
}

TEST_F(DriverReuse, AShortPaddedFileIsRebuilt) {
  ASSERT_EQ(run(kept()).status, 0);
  const auto size = fs::file_size(padded_name());
  fs::resize_file(padded_name(), size - 1);
  ASSERT_EQ(run(kept()).status, 0);
  const std::string size_line =
      "The exisitng padded grid file size is inconsistent with definitions: " +
      std::string(12 - std::to_string(size - 1).size(), ' ') + std::to_string(size - 1) +
      std::string(12 - std::to_string(size).size(), ' ') + std::to_string(size);
  EXPECT_TRUE(has_line(log(), size_line));
  EXPECT_TRUE(has_line(log(), kRegenerate));
  EXPECT_FALSE(has_line(log(), kReadPadded));
  EXPECT_EQ(fs::file_size(padded_name()), size);
}

TEST_F(DriverReuse, ExtensionModesThatShareAName) {
  struct Case {
    int32_t made, asked;
    const char* tag;
    bool fft_reused;
  } cases[] = {
      // Modes 0 and 1 share the tag: the padded grid with the plane removed serves both.
      {0, 1, "_trs_det_ext_004", true},
      {10, 11, "_trs_det_all_ext_004", true},
      // Modes 2 and 3 share theirs too, but only mode 2 sets the average around the
      // padded grid in the transform array.
      {2, 3, "_trs_ext_004", false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(kept(c.made)).status, 0);
    ASSERT_TRUE(fs::exists(padded_name(c.tag))) << c.tag;
    ASSERT_EQ(run(kept(c.asked)).status, 0);
    EXPECT_TRUE(has_line(log(), kReadPadded)) << c.made << " " << c.asked;
    EXPECT_EQ(has_line(log(), kReadFft), c.fft_reused) << c.made << " " << c.asked;
  }
}

TEST_F(DriverReuse, AFileOfExtensionModeTwoIsRebuiltForModeZero) {
  // Written under the name the request for mode 0 looks for.
  ASSERT_EQ(run(kept(2)).status, 0);
  fs::copy_file(padded_name(), padded_name("_trs_det_ext_004"));
  ASSERT_EQ(run(kept(0)).status, 0);
  EXPECT_TRUE(has_line(log(), kRegenerate));
  EXPECT_FALSE(has_line(log(), kReadPadded));
}

TEST_F(DriverReuse, AChangedInputOfTheSameGeometryIsNotServedFromStaleFiles) {
  ASSERT_EQ(run(kept()).status, 0);
  TestGrid g = bump_grid(30, 20, 1);
  for (float& z : g.z) z *= 2.0f;
  write("in.grd", g);
  fs::last_write_time(path("in.grd"),
                      fs::last_write_time(path("in.grd")) + std::chrono::seconds(5));
  ASSERT_EQ(run(kept()).status, 0);
  EXPECT_TRUE(has_line(log(), kRegenerate));
  EXPECT_FALSE(has_line(log(), kReadPadded));
  EXPECT_FALSE(has_line(log(), kReadFft));
  const std::string doubled = kestrine::testing::file_bytes(path("out.grd"));
  TransformRequest fresh = kept();
  fresh.keep_work_files = 0;
  ASSERT_EQ(run(fresh).status, 0);
  EXPECT_EQ(kestrine::testing::file_bytes(path("out.grd")), doubled);
}

TEST_F(DriverReuse, AnUntaperedPaddedGridIsRebuiltForTheInMemoryTransform) {
  ASSERT_EQ(run(kept()).status, 0);
  // The record a padded grid made for the convolution filters carries.
  ReuseIdentity untapered = reuse_identity(path("in.grd"), 0, 2);
  ASSERT_TRUE(write_identity(padded_name(), untapered, kPaddedKind));
  ASSERT_EQ(run(kept()).status, 0);
  EXPECT_TRUE(has_line(log(), kRegenerate));
  EXPECT_TRUE(has_identity(padded_name(), reuse_identity(path("in.grd"), 1, 2), kPaddedKind));
}

TEST_F(DriverReuse, ATransformFileOfOtherGeometryIsDeletedAndRecomputed) {
  ASSERT_EQ(run(kept()).status, 0);
  fs::resize_file(fft_name(), fs::file_size(fft_name()) + 8);
  ASSERT_EQ(run(kept()).status, 0);
  EXPECT_TRUE(has_line_starting(log(), "Mismatch in size of saved FFT grid file: "));
  EXPECT_TRUE(has_line(log(),
                       "There is a mismatch in the definitions of the saved FFT grid file, so "
                       "the existing file will be deleted"));
  EXPECT_TRUE(has_line(log(), "Calculate forward FFT"));
  EXPECT_EQ(fs::file_size(fft_name()), 512u + 8u * 64u * 64u);
}

TEST_F(DriverReuse, KeepZeroDeletesBothFiles) {
  ASSERT_EQ(run(kept()).status, 0);
  TransformRequest q = kept();
  q.keep_work_files = 0;
  ASSERT_EQ(run(q).status, 0);
  EXPECT_TRUE(has_line(log(), kReadPadded));  // checked and read before it goes
  EXPECT_FALSE(fs::exists(padded_name()));
  EXPECT_FALSE(fs::exists(fft_name()));
}

TEST_F(DriverReuse, ABlankWorkBaseKeepsNothing) {
  for (int32_t keep : {0, 1}) {
    TransformRequest q = kept();
    q.work_base = "";
    q.keep_work_files = keep;
    ASSERT_EQ(run(q).status, 0);
    EXPECT_TRUE(scratch_left().empty()) << keep;
    EXPECT_TRUE(files_starting(dir_.path(), "~").empty()) << keep;
  }
}

TEST_F(DriverReuse, TheTransformFileHeader) {
  ASSERT_EQ(run(kept()).status, 0);
  const auto back = transform_grids_test::read_grid(fft_name());
  // 30 x 20 padded by 13 cells: 56 x 46 in a 64 x 64 transform, offsets 4 and 9.
  EXPECT_EQ(back.header.ne, 128);
  EXPECT_EQ(back.header.nv, 64);
  EXPECT_EQ(back.header.kx, -2);
  EXPECT_DOUBLE_EQ(back.header.de, 5.0);
  EXPECT_DOUBLE_EQ(back.header.dv, 10.0);
  EXPECT_DOUBLE_EQ(back.header.x0, 1000.0 - 17 * 10.0);
  EXPECT_DOUBLE_EQ(back.header.y0, 2000.0 - 22 * 10.0);
  EXPECT_EQ(back.header.zmin, 0.0f);
  EXPECT_EQ(back.header.prcs, 0);
}

}  // namespace
