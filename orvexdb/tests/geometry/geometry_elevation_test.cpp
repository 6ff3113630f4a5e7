// The elevation triangulation of the survey's stations and the elevation range.
#include "../support/survey_db_test_support.h"

#include "geometry/elevation_triangulation.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"

#include <filesystem>

namespace orvex::geometry {
namespace {

using db::testing::SurveyDbTest;
using kestrine::dao::Value;

class ElevationTest : public SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    // The numerical library is found in the program folder, as the program finds it.
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
  }
  void station(double lx, double ly, double mx, double my, double z) {
    const auto v = [](double d) { return d <= -1e30 ? Value() : Value(d); };
    db().Execute(
        "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
        "Elevation) VALUES (?, 'L', 0, ?, ?, ?, ?, ?)",
        {Value(++ids_), v(lx), v(ly), v(mx), v(my), Value(z)});
  }
  // The elevation the triangulation gives at a point.
  double elevation_at(const ElevationTriangulation& t, double x, double y) {
    const auto intrc = kestrine::qelmath::qelmath_calls().INTRC08;
    int32_t start = 1, status = 0;
    double z = 0;
    intrc(&t.point_count, &x, &y, t.x.data() + 1, t.y.data() + 1, t.z.data() + 1,
          t.node_list.data() + 1, t.pointer_list.data() + 1, t.end_pointers.data() + 1, &start, &z,
          &status);
    EXPECT_GE(status, 0);
    return z;
  }
  ElevationTriangulation t_;
  PointTransform identity_;
  int32_t ids_ = 0;
};

TEST_F(ElevationTest, ThreeStationsGiveNoTriangulationAndKeepTheExtents) {
  t_.x_min = 7;
  t_.z_max = 9;
  station(0, 0, 0, 0, 10);
  station(0, 0, 100, 0, 20);
  station(0, 0, 0, 100, 30);
  EXPECT_FALSE(create_elevation_triangulation(frame_map, t_, identity_));
  EXPECT_EQ(t_.point_count, 0);
  EXPECT_EQ(t_.x_min, 7);
  EXPECT_EQ(t_.z_max, 9);
}

TEST_F(ElevationTest, FourStationsArePaddedByCornersThatFollowTheirQuadrants) {
  // South-west to north-east: quadrants 2 and 3 are empty.
  station(-1e32, -1e32, 0, 0, 10);
  station(-1e32, -1e32, 10, 10, 20);
  station(-1e32, -1e32, 90, 90, 40);
  station(-1e32, -1e32, 100, 100, 50);
  ASSERT_TRUE(create_elevation_triangulation(frame_map, t_, identity_));
  EXPECT_EQ(t_.point_count, 8);
  EXPECT_EQ(t_.x_min, 0);
  EXPECT_EQ(t_.y_max, 100);
  EXPECT_EQ(t_.z_min, 10);
  EXPECT_EQ(t_.z_max, 50);
  const double mean = 30, q1 = 15, q4 = 45;
  const std::vector<double> corner_x{-20000, 20100, -20000, 20100};
  const std::vector<double> corner_y{-20000, -20000, 20100, 20100};
  const std::vector<double> corner_z{2 * q1 - mean, mean, mean, 2 * q4 - mean};
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(t_.x[i], corner_x[i - 1]) << i;
    EXPECT_EQ(t_.y[i], corner_y[i - 1]) << i;
    EXPECT_FLOAT_EQ(t_.z[i], corner_z[i - 1]) << i;
  }
  EXPECT_EQ(t_.x[5], 0);
  EXPECT_EQ(t_.x[8], 100);
  EXPECT_NEAR(elevation_at(t_, 90, 90), 40, 1e-9);
  EXPECT_NEAR(elevation_at(t_, 5, 5), 15, 1e-9);
}

TEST_F(ElevationTest, StationsLackingTheFramesCoordinatesArePlacedByTheTransform) {
  PointTransform t;
  reset_point_transform(t);
  t.rotation = 90;
  t.new_origin_x = 1000;
  initialise_point_transform(t);
  station(0, 0, -1e32, -1e32, 1);  // local only
  station(0, 100, -1e32, -1e32, 2);
  station(100, 0, -1e32, -1e32, 3);
  station(-1e32, -1e32, 1100, -100, 4);  // map only: local (100, 100) after 90 degrees
  ASSERT_TRUE(create_elevation_triangulation(2, t_, t));
  EXPECT_NEAR(t_.x[8], 100, 1e-4);
  EXPECT_NEAR(t_.y[8], 100, 1e-4);
  ASSERT_TRUE(create_elevation_triangulation(frame_map, t_, t));
  EXPECT_NEAR(t_.x[6], 1100, 1e-3);  // local (0, 100) forward
  EXPECT_NEAR(t_.y[6], 0, 1e-3);
}

TEST_F(ElevationTest, StationsAtOnePositionBecomeOneNodeOfTheirMeanElevation) {
  station(-1e32, -1e32, 0, 0, 10);
  station(-1e32, -1e32, 100, 0, 20);
  station(-1e32, -1e32, 0, 100, 30);
  station(-1e32, -1e32, 100, 100, 40);
  station(-1e32, -1e32, 100, 100, 60);  // under another label, one position
  ASSERT_TRUE(create_elevation_triangulation(frame_map, t_, identity_));
  EXPECT_EQ(t_.point_count, 8);
  EXPECT_NEAR(elevation_at(t_, 100, 100), 50, 1e-9);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(ElevationTest, TheRangeIsWidenedByTheLocationTable) {
  struct Case {
    double low, high;  // on entry
    std::vector<double> table;
    double out_low, out_high;
  };
  for (const Case& c : {Case{0, 0, {-50, -10, -30}, -50, 0}, Case{100, 200, {120, 250}, 100, 250},
                        Case{100, 200, {}, 100, 200}}) {
    db().Execute("DELETE FROM [Location Lookup Table]");
    int32_t id = 0;
    for (double z : c.table)
      db().Execute("INSERT INTO [Location Lookup Table] (ID, Elevation) VALUES (?, ?)",
                   {Value(++id), Value(z)});
    db().Execute("INSERT INTO [Location Lookup Table] (ID, Elevation) VALUES (99, -1e32)");
    double low = c.low, high = c.high;
    determine_elevation_range(low, high);
    EXPECT_EQ(low, c.out_low) << c.low;
    EXPECT_EQ(high, c.out_high) << c.low;
  }
}

}  // namespace
}  // namespace orvex::geometry
