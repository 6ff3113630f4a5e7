// The survey transform row, the map positions it gives the stations and the map
// position of a local point.
#include "../support/dbmaint_stations_test_support.h"

#include "db/null_values.h"
#include "dbmaint/locations/transform_table.h"
#include "geometry/geometry_state.h"

#include <string>

namespace orvex::dbmaint {
namespace {

using kestrine::dao::Value;
using testing::StationTablesTest;

class TransformTableTest : public StationTablesTest {
 protected:
  static geometry::PointTransform sample() {
    geometry::PointTransform t;
    t.rotation = 30;
    t.origin_x = 1;
    t.new_origin_x = 2;
    t.x_scale = 3;
    t.origin_y = 4;
    t.new_origin_y = 5;
    t.y_scale = 6;
    t.elevation_scale = 7;
    t.elevation_shift = 8;
    return t;
  }
  std::vector<std::vector<double>> rows() {
    std::vector<std::vector<double>> out;
    auto rs = db().OpenRecordset(
        "SELECT ID, MapRotation, LocalXorigin, MapXorigin, MapXscale, LocalYorigin, MapYorigin, "
        "MapYscale, MapZscale, MapZshift FROM [Transform Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<double> row;
      for (int i = 0; i < 10; ++i) row.push_back(rs.Fields(i).value().as_double());
      out.push_back(row);
    }
    return out;
  }
  std::string first_name() {
    auto rs = db().OpenRecordset("SELECT TransformName FROM [Transform Table] ORDER BY ID");
    return rs.Fields(0).value().as_text();
  }
};

TEST_F(TransformTableTest, AnEmptyTableGetsTheRow) {
  db().Execute("DELETE FROM [Transform Table]");
  survey().transforms.rs.Requery();
  EXPECT_EQ(save_transform_table(1, survey().transforms.rs, "Current", sample()), 0);
  const std::vector<std::vector<double>> expected = {{0, 30, 1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(first_name(), "Current");
}

TEST_F(TransformTableTest, OnlyTheFirstRowIsOverwrittenAndOtherModesKeepTheElevationTerms) {
  db().Execute(
      "INSERT INTO [Transform Table] (ID, TransformName, MapRotation, LocalXorigin, MapXorigin, "
      "MapXscale, LocalYorigin, MapYorigin, MapYscale, MapZscale, MapZshift) VALUES "
      "(5, 'Other', 9, 9, 9, 9, 9, 9, 9, 9, 9)");
  survey().transforms.rs.Requery();
  EXPECT_EQ(save_transform_table(2, survey().transforms.rs, "Current", sample()), 0);
  const std::vector<std::vector<double>> expected = {{0, 30, 1, 2, 3, 4, 5, 6, 1, 0},
                                                     {5, 9, 9, 9, 9, 9, 9, 9, 9, 9}};
  EXPECT_EQ(rows(), expected);
}

TEST_F(TransformTableTest, AFailureIsReportedAndNothingIsStored) {
  EXPECT_EQ(save_transform_table(1, survey().transforms.rs, std::string(81, 'n'), sample()), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while saving the transform: ", 0), 0u);
  const std::vector<std::vector<double>> identity = {{0, 0, 0, 0, 1, 0, 0, 1, 1, 0}};
  EXPECT_EQ(rows(), identity);
  // Nothing is left in edit: the next save goes through.
  EXPECT_EQ(save_transform_table(1, survey().transforms.rs, "Current", sample()), 0);
  EXPECT_EQ(rows()[0][1], 30);
}

class StationTransformTest : public StationTablesTest {
 protected:
  static void use_transform(double rotation, double shift_x, double shift_y) {
    geometry::PointTransform& t = geometry::geometry_state().survey_transform;
    t = geometry::PointTransform{};
    t.rotation = rotation;
    t.new_origin_x = shift_x;
    t.new_origin_y = shift_y;
  }
};

TEST_F(StationTransformTest, StationsAndTheirLookupRowsTakeTheMapPosition) {
  use_transform(0, 1000, 2000);
  add_station(1, "100N", 250.0, 250, 100, -1, -1, 12);
  add_station(2, "100N", 300.0, 300, 100, -1, -1, 13);
  add_row("Stations Table", {3, Value(), 5.0, 5.0, 5.0, -1.0, -1.0, 0.0});
  // Known by its map position only: keeps it.
  add_station(4, "200N", 10.0, db::kNullCoord, db::kNullCoord, 7000, 8000, 14);
  add_station(10, "100N", 250.9, 250.9, 100, 0, 0, 99, "Location Lookup Table");
  add_station(11, "100N", 301.0, 301, 100, 0, 0, 99, "Location Lookup Table");

  apply_transform_to_stations();
  const std::vector<std::vector<double>> stations = {
      {1, 250, 250, 100, 1250, 2100, 12},
      {2, 300, 300, 100, 1300, 2100, 13},
      {3, 5, 5, 5, -1, -1, 0},
      {4, 10, db::kNullCoord, db::kNullCoord, 7000, 8000, 14}};
  EXPECT_EQ(numbers(), stations);
  // 250.9 matches station 250; 301.0 does not match 300 and a row is added after ID 11.
  const std::vector<std::vector<double>> lookup = {{10, 250.9, 250.9, 100, 1250, 2100, 99},
                                                   {11, 301, 301, 100, 0, 0, 99},
                                                   {12, 300, 300, 100, 1300, 2100, 13}};
  EXPECT_EQ(numbers("Location Lookup Table"), lookup);
}

TEST_F(StationTransformTest, ARotationOf90TurnsTheLocalAxesClockwise) {
  use_transform(90, 0, 0);
  add_station(1, "0N", 1, 1, 0, 0, 0, 0);
  apply_transform_to_stations();
  const auto row = numbers()[0];
  EXPECT_NEAR(row[4], 0, 1e-6);
  EXPECT_NEAR(row[5], -1, 1e-6);
}

TEST_F(StationTransformTest, AFailureLeavesBothTablesAsTheyWere) {
  use_transform(0, 1000, 2000);
  add_station(1, "100N", 250.0, 250, 100, -1, -1, 12);
  add_row("Stations Table", {2, "900N", Value(), 5.0, 900.0, -1.0, -1.0, 0.0});
  EXPECT_THROW(apply_transform_to_stations(), std::exception);
  EXPECT_EQ(numbers()[0][4], -1);
  EXPECT_TRUE(numbers("Location Lookup Table").empty());
}

TEST_F(StationTransformTest, MapLocationOfTheNearestStationOrByTheTransform) {
  use_transform(0, 1000, 2000);
  add_station(1, "100N", 10, 10, 100, 5010, 6100, 21);
  add_station(2, "100N", 10.6, 10.6, 100.3, 5011, 6101, 22);
  struct Case {
    double x, y;
    StationMapLocation expected;
  } cases[] = {
      {10, 100, {5010, 6100, 21, 1}},
      // Both lie within 1; the nearer one is taken, not the first in order.
      {10.6, 100.3, {5011, 6101, 22, 2}},
      {20, 100, {1020, 2100, db::kNullCoord, -1}},
  };
  for (const Case& c : cases) {
    const StationMapLocation got = get_station_map_location(c.x, c.y);
    EXPECT_EQ(got.station, c.expected.station) << c.x;
    EXPECT_EQ(got.x, c.expected.x) << c.x;
    EXPECT_EQ(got.y, c.expected.y) << c.x;
    EXPECT_EQ(got.elevation, c.expected.elevation) << c.x;
  }
}

}  // namespace
}  // namespace orvex::dbmaint
