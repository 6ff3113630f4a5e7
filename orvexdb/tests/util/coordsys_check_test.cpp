// The coordinate-system record: defaults, the checks with their messages, and the
// constants derived by the numerical library loaded from the program folder.
#include "../support/util_test_support.h"

#include "util/coordinate_system.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"

#include <filesystem>
#include <functional>

namespace orvex::util::testing {
namespace {

namespace fs = std::filesystem;

class CoordsysCheckTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    fs::create_directories(path("prog"));
    system_folders().program_folder = path("prog") + "/";
  }
  void TearDown() override {
    free_qelmath();
    UtilTest::TearDown();
  }
  void install_library() { fs::copy_file(QELMATH_SO_PATH, path("prog/libqelmath.so")); }

  static CoordinateSystemRecord cleared() {
    CoordinateSystemRecord r;
    r.constants.fill(7);
    clear_Qel_projection(r);
    return r;
  }
};

TEST_F(CoordsysCheckTest, ClearedRecordIsALocalGrid) {
  CoordinateSystemRecord r = cleared();
  EXPECT_EQ(r.valid, -1);
  EXPECT_EQ(r.projection, 0);
  EXPECT_EQ(r.ellipsoid, 1);
  EXPECT_EQ(r.hemisphere, 2);
  EXPECT_EQ(r.scale_factor.value, 0.9996);
  EXPECT_EQ(r.scale_factor.flag, -1);
  EXPECT_EQ(r.false_northing.value, 10000000);
  EXPECT_EQ(r.zone_width, 6);
  EXPECT_EQ(r.constants[0], 0);
  EXPECT_EQ(r.constants[1], 7);  // constants 2 to 20 keep their values

  int32_t status = 5;
  util::check_coordinate_system(r, status);  // no library needed for a local grid
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.valid, 0);
  EXPECT_EQ(r.constants[0], 0);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(CoordsysCheckTest, ChecksAndMessages) {
  install_library();
  struct Case {
    const char* what;
    std::function<void(CoordinateSystemRecord&)> set;
    const char* message;  // null: passes
  };
  const std::vector<Case> cases{
      {"projection 7", [](auto& r) { r.projection = 7; }, "The projection is undefined"},
      {"projection -1", [](auto& r) { r.projection = -1; }, "The projection is undefined"},
      {"web mercator unchecked",
       [](auto& r) {
         r.projection = 6;
         r.central_latitude.value = 95;
       },
       nullptr},
      {"lambert 30/30",
       [](auto& r) {
         r.projection = 3;
         r.standard_parallel_1.value = 30;
         r.standard_parallel_2.value = 30;
       },
       "Standard latitudes 1 and 2 must be distinct"},
      {"lambert not given",
       [](auto& r) {
         r.projection = 3;
         r.standard_parallel_1.value = -999;
         r.standard_parallel_2.value = -999;
       },
       nullptr},
      {"latitude 89",
       [](auto& r) {
         r.projection = 4;
         r.central_latitude.value = 89;
         r.standard_parallel_1.value = -20;
         r.standard_parallel_2.value = -30;
       },
       nullptr},
      {"latitude 89.5",
       [](auto& r) {
         r.projection = 5;
         r.central_latitude.value = 89.5;
       },
       "The Central latitude is invalid"},
      {"meridian 361",
       [](auto& r) {
         r.projection = 3;
         r.central_meridian.value = 361;
       },
       "The Central meridian is invalid"},
      {"parallel 1 at 90",
       [](auto& r) {
         r.projection = 3;
         r.standard_parallel_1.value = 90;
       },
       "Standard latitude 1 is invalid"},
      {"parallel 2 at -90",
       [](auto& r) {
         r.projection = 3;
         r.standard_parallel_1.value = 10;
         r.standard_parallel_2.value = -90;
       },
       "Standard latitude 2 is invalid"},
      {"utm width 0",
       [](auto& r) {
         r.projection = 2;
         r.zone_width = 0;
       },
       nullptr},
      {"utm zone -1",
       [](auto& r) {
         r.projection = 2;
         r.zone_number = -1;
       },
       "The zone number is invalid"},
      {"amg width 361",
       [](auto& r) {
         r.projection = 1;
         r.zone_width = 361;
       },
       "The zone width value is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt_->clear();
    CoordinateSystemRecord r = cleared();
    c.set(r);
    r.constants[0] = 42;
    int32_t status = 9;
    util::check_coordinate_system(r, status);
    if (c.message) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(r.valid, 0);
      EXPECT_EQ(r.constants[0], 42);  // the last good constants stay
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_EQ(prompt_->texts()[0], c.message);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(prompt_->shown().empty());
      EXPECT_EQ(r.constants[0], r.projection);
      EXPECT_EQ(r.valid, -1);
    }
  }
}

TEST_F(CoordsysCheckTest, ConstantsFromTheLibrary) {
  install_library();
  for (int32_t code : {0, 24, 1}) {
    SCOPED_TRACE(code);
    CoordinateSystemRecord r = cleared();
    r.projection = 2;
    r.ellipsoid = code;
    r.central_meridian.value = -177;
    int32_t status = -1;
    util::check_coordinate_system(r, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.ellipsoid, 1);
    EXPECT_EQ(r.constants[1], 2);        // hemisphere
    EXPECT_EQ(r.constants[4], -177);     // central meridian, degrees
    EXPECT_EQ(r.constants[7], 6378160);  // a of code 1
    EXPECT_NEAR(r.constants[12], 1 / 298.25, 1e-15);
    EXPECT_EQ(r.constants[13], 0.9996);
    EXPECT_EQ(r.constants[15], 10000000);
  }
}

TEST_F(CoordsysCheckTest, MissingLibraryFailsTheCheck) {
  CoordinateSystemRecord r = cleared();
  r.projection = 2;
  r.constants[0] = 2;  // from an earlier check
  int32_t status = 0;
  util::check_coordinate_system(r, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(r.valid, 0);
}

}  // namespace
}  // namespace orvex::util::testing
