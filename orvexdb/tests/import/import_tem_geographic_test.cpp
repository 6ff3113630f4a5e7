// Longitude and latitude columns of TEM files, packed as DDDMM.mmm, unpacked and projected
// to the coordinate system the caller hands in; compared with GDAL's gdaltransform as an
// independent UTM implementation. A position that cannot be projected ends the read.
#include "tem_reader_test_support.h"

#include "support/gdal_test_tools.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"

namespace orvex::import::testing {
namespace {

class TemGeographicTest : public TemReaderTest {
 protected:
  void SetUp() override {
    TemReaderTest::SetUp();
    std::filesystem::create_directories(path("prog"));
    std::filesystem::copy_file(QELMATH_SO_PATH, path("prog/libqelmath.so"));
    util::system_folders().program_folder = path("prog") + "/";
    tem_import_state().tem_geographic_coords = 1;
  }
  void TearDown() override {
    util::free_qelmath();
    TemReaderTest::TearDown();
  }

  // UTM zone 50 south on WGS 84 (EPSG:32750), its constants derived by the library.
  void use_utm_zone_50_south() {
    util::clear_Qel_projection(tem_projection);
    tem_projection.projection = 2;
    tem_projection.ellipsoid = 20;
    tem_projection.hemisphere = 2;
    tem_projection.central_meridian.value = -177;  // zone 1
    tem_projection.zone_width = 6;
    tem_projection.zone_number = 50;
    int32_t status = -1;
    util::check_coordinate_system(tem_projection, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(tem_projection.valid, -1);
  }
};

TEST_F(TemGeographicTest, PositionsAgreeWithAnIndependentUtm) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL tools not installed";
  use_utm_zone_50_south();
  struct PointCase {
    const char* east;
    const char* north;
    double longitude, latitude;
  };
  const PointCase cases[] = {
      {"11530.0", "-3145.5", 115.5, -31.758333333333},
      {"11712.3", "-2030.0", 117.205, -20.5},
      {"11959.94", "-3500.6", 119.999, -35.01},
      {"11400.6", "-105.0", 114.01, -1.083333333333},
  };
  std::string body;
  for (const PointCase& c : cases) body += std::string(c.east) + " " + c.north + " 1\n";
  ASSERT_EQ(write_and_read_tem("geo.prc", tem_file_text("LINE=1", "EAST NORTH CH1", body)), 0);
  EXPECT_TRUE(shown_texts().empty());
  const TemImportState& s = tem_import_state();
  ASSERT_EQ(s.tem_readings.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].east);
    const auto expected = kestrine::testing::gdal_transform_point(
        "EPSG:4326", "EPSG:32750", cases[i].longitude, cases[i].latitude);
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(s.tem_readings[i].easting, expected->first, 0.05);
    EXPECT_NEAR(s.tem_readings[i].northing, expected->second, 0.05);
  }
}

TEST_F(TemGeographicTest, APositionThatCannotBeProjectedEndsTheRead) {
  struct FailCase {
    const char* what;
    bool projected;  // UTM zone 50 south, else a local grid
    const char* second_line;
  };
  const FailCase cases[] = {
      {"beyond 89.9 degrees", true, "11530.0 -8955.0 2\n"},
      {"a local grid", false, "11530.0 -3145.5 2\n"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_tem_import_state();
    tem_import_state().tem_geographic_coords = 1;
    clear_shown();
    if (c.projected) {
      use_utm_zone_50_south();
    } else {
      util::clear_Qel_projection(tem_projection);
    }
    const std::string body = std::string(c.projected ? "11530.0 -3145.5 1\n" : "") + c.second_line;
    EXPECT_EQ(write_and_read_tem("bad.prc", tem_file_text("LINE=1", "EAST NORTH CH1", body)), -1);
    const int32_t line = c.projected ? 5 : 4;
    EXPECT_EQ(shown_texts(),
              (std::vector<std::string>{"An error occured while reading the EM data: the "
                                        "longitude and latitude of line " +
                                        std::to_string(line) +
                                        " cannot be converted to the coordinate system in use"}));
    EXPECT_EQ(tem_import_state().tem_reading_count, c.projected ? 1 : 0);
  }
}

TEST_F(TemGeographicTest, AMissingCoordinateStaysMissing) {
  use_utm_zone_50_south();
  ASSERT_EQ(write_and_read_tem("m.prc", tem_file_text("LINE=1", "EAST NORTH CH1", "* -3145.5 1\n")),
            0);
  EXPECT_EQ(tem_import_state().tem_readings[0].easting, kTemMissingValue);
  EXPECT_EQ(tem_import_state().tem_readings[0].northing, kTemMissingValue);
  EXPECT_TRUE(shown_texts().empty());
}

}  // namespace
}  // namespace orvex::import::testing
