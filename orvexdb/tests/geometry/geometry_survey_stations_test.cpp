// Stations of the survey and the local-to-map transform fitted to them.
#include "../support/survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "geometry/geometry_state.h"
#include "geometry/survey_stations.h"
#include "geometry/transforms/survey_transform_fit.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace orvex::geometry {
namespace {

using db::testing::SurveyDbTest;
using kestrine::dao::Value;

class StationsTest : public SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    open_views();
  }
  void open_views() {
    db::open_table_recordset(survey(), survey().stations,
                             "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
    db::open_table_recordset(survey(), survey().transforms, "SELECT * FROM [Transform Table]");
  }
  struct Row {
    int32_t id;
    std::string line;
    double station, local_x, local_y, map_x, map_y, elevation;
  };
  std::vector<Row> stations() {
    std::vector<Row> rows;
    auto rs = db().OpenRecordset("SELECT * FROM [Stations Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const auto num = [&](const char* c) {
        const Value v = rs.Fields(c).value();
        return v.is_null() ? -12345.0 : v.as_double();
      };
      rows.push_back({rs.Fields("ID").value().as_long(), rs.Fields("SurveyLine").value().as_text(),
                      num("Station"), num("LocalX"), num("LocalY"), num("MapX"), num("MapY"),
                      num("Elevation")});
    }
    return rows;
  }
  // Local (x, y) mapped by rotation `degrees` clockwise, scale k and shift.
  static std::pair<double, double> to_map(double x, double y, double degrees, double k,
                                          double shift_x, double shift_y) {
    const double r = degrees * 3.14159265358979 / 180;
    return {shift_x + k * (x * std::cos(r) + y * std::sin(r)),
            shift_y + k * (-x * std::sin(r) + y * std::cos(r))};
  }
  void add_mapped(const std::string& line, double lx, double ly, double degrees, double k = 1,
                  double sx = 1000, double sy = 2000) {
    const auto [mx, my] = to_map(lx, ly, degrees, k, sx, sy);
    add_new_local_map_station(line, lx, lx, ly, mx, my, 10);
  }
  double stored(const char* column) {
    auto rs = db().OpenRecordset(std::string("SELECT ") + column + " FROM [Transform Table]");
    return rs.Fields(0).value().as_double();
  }
};

TEST(StationLocalPosition, TheLabelGivesTheLineDirection) {
  struct Case {
    const char* line;
    double station, x, y;
  };
  for (const Case c :
       {Case{"100N", 250, 250, 100}, Case{"100s", 250, 250, -100}, Case{"200W", 40, -200, 40},
        Case{"250E", 40, 250, 40}, Case{"300", 40, 300, 40}, Case{"", 40, 40, -1e32}}) {
    double x = 0, y = 0;
    station_local_position(c.line, c.station, x, y);
    EXPECT_EQ(x, c.x) << c.line;
    EXPECT_EQ(y, c.y) << c.line;
  }
}

TEST_F(StationsTest, StationsAreAddedOrRefreshedByTheirRules) {
  add_new_location("100N", 250, 5000, 6000, 12);
  add_new_location("100N", 260, -1e32, 6000, 12);                   // no map X: skipped
  add_new_local_map_station("200N", 5, 5, 200, 5.5, 200.5, -1e32);  // map = local, no elevation
  add_new_location("O'Brien", 10, 7000, 8000, 3);
  ASSERT_EQ(stations().size(), 2u);
  EXPECT_EQ(stations()[0].local_x, 250);
  EXPECT_EQ(stations()[0].local_y, 100);
  EXPECT_EQ(stations()[1].id, 2);  // MAX + 1
  EXPECT_EQ(stations()[1].line, "O'Brien");

  // On a line of stations 30 apart, a station within 1 of a stored one is that one.
  add_new_location("100N", 280, 5000, 6000, 12);
  struct Refresh {
    const char* what;
    double station, elevation;
    bool rewritten;
  };
  for (const Refresh r :
       {Refresh{"within 0.1", 250.04, 12.05, false}, Refresh{"unset elevation", 250, -1e32, false},
        Refresh{"more than 0.1, other case", 250.3, 13, true}}) {
    add_new_location(r.rewritten ? "100n" : "100N", r.station, 5001, 6001, r.elevation);
    ASSERT_EQ(stations().size(), 3u) << r.what;
    EXPECT_EQ(stations()[0].map_x == 5001, r.rewritten) << r.what;
  }
  EXPECT_EQ(stations()[0].elevation, 13);
  EXPECT_EQ(stations()[0].station, 250.3);

  // A Null stored elevation is no difference; a station 1 away is another station.
  db().Execute("UPDATE [Stations Table] SET Elevation = NULL WHERE ID = 2");
  add_new_location("O'Brien", 10, 7100, 8000, 50);
  add_new_location("O'Brien", 11, 7100, 8000, 50);
  ASSERT_EQ(stations().size(), 4u);
  EXPECT_EQ(stations()[1].map_x, 7000);
  EXPECT_EQ(stations()[3].station, 11);

  // Electrodes 0.25 apart are each a station of their own, from the second on: the one
  // stored before tells the line's spacing.
  for (const double station : {0.0, 0.25, 0.5, 0.75})
    add_new_location("300N", station, 100 + station, 200, 10 + station);
  std::vector<double> close;
  for (const Row& row : stations())
    if (row.line == "300N") close.push_back(row.elevation);
  EXPECT_EQ(close, (std::vector<double>{10, 10.25, 10.5, 10.75}));
}

// The search of a stored station seeks its line's stations through [Stations Line Index]
// and finds what it found without it: the first station by ID within 1 of this one.
TEST_F(StationsTest, AStationIsFoundThroughTheLineIndexAsWithoutIt) {
  struct Step {
    const char* line;
    double station, elevation;
  };
  const std::vector<Step> steps{
      {"100N", 10, 1},   {"100N", 20, 1},    {"100N", 20.5, 1}, {"100N", 30, 1},
      {"200N", 20, 1},   {"100n", 20.9, 5},   // the first within 1, letter case aside
      {"100N", 21.5, 5}, {"100N", 19.05, 7},  // rounds to 19.1
      {"100N", 31.0, 5}, {"100N", 29.01, 9},  // 1 away is another station
      {"200N", -0.4, 3}, {"200N", 0.5, 4},
  };
  std::vector<std::vector<Row>> results;
  for (const bool indexed : {false, true}) {
    db().Execute("DELETE FROM [Stations Table]");
    if (indexed) ensure_station_line_index(db());
    open_views();
    for (const Step& s : steps) add_new_location(s.line, s.station, 5000, 6000, s.elevation);
    results.push_back(stations());
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  for (size_t i = 0; i < results[0].size(); ++i) {
    const Row &a = results[0][i], &b = results[1][i];
    EXPECT_EQ(std::tie(a.line, a.station, a.elevation), std::tie(b.line, b.station, b.elevation))
        << i;
  }
  // 20.5 and 21.5 find a station within 1 and change nothing; 20.9 and 0.5 refresh theirs.
  EXPECT_EQ(results[0].size(), 8u);
  bool seeks = false;
  for (const std::string& step :
       db().QueryPlan("SELECT rowid FROM [Stations Table] WHERE (SurveyLine = '100N' AND Station "
                      ">= 18 AND Station <= 22 AND ABS(Station - 20) < 1) ORDER BY rowid"))
    seeks = seeks || step.find("Stations Line Index") != std::string::npos;
  EXPECT_TRUE(seeks);
}

TEST_F(StationsTest, TheFitGivesRotationScaleAndOriginsOfTheStations) {
  for (double x : {100.0, 150.0, 250.0}) add_mapped("100N", x, 100, 30);
  ASSERT_EQ(calculate_transform(), TransformFit::Stored);
  EXPECT_NEAR(stored("MapRotation"), 30, 1e-4);
  EXPECT_EQ(stored("LocalXorigin"), 100);
  EXPECT_EQ(stored("LocalYorigin"), 100);
  const auto [mx, my] = to_map(100, 100, 30, 1, 1000, 2000);
  EXPECT_NEAR(stored("MapXorigin"), mx, 1e-6);
  EXPECT_NEAR(stored("MapYorigin"), my, 1e-6);
  EXPECT_NEAR(stored("MapXscale"), 1, 1e-9);

  // The loaded transform takes every station to its map position and back.
  PointTransform& t = geometry_state().survey_transform;
  reset_point_transform(t);
  read_transform_table(survey().transforms.rs, t);
  EXPECT_EQ(t.active, -1);
  double x = 150, y = 100, z = 0;
  apply_point_transform(t, transform_forward, x, y, z);
  const auto [ex, ey] = to_map(150, 100, 30, 1, 1000, 2000);
  EXPECT_NEAR(x, ex, 1e-6);
  EXPECT_NEAR(y, ey, 1e-6);
}

TEST_F(StationsTest, NearIdentityFitsAreNotStored) {
  struct Case {
    double degrees, scale;
    TransformFit fit;
  };
  for (const Case c : {Case{4, 1.05, TransformFit::NearIdentity},
                       Case{6, 1.05, TransformFit::Stored}, Case{4, 1.15, TransformFit::Stored}}) {
    db().Execute("DELETE FROM [Stations Table]");
    survey().stations.rs.Requery();
    // Stations around the local origin, so the map origin stays within 1.5 of it.
    for (double x : {-20.0, 0.0, 20.0}) {
      const auto [mx, my] = to_map(x, 0, c.degrees, c.scale, 1, 1);
      add_new_local_map_station("0N", x, x, 0, mx, my, 10);
    }
    EXPECT_EQ(calculate_transform(), c.fit) << c.degrees << " " << c.scale;
    if (c.fit == TransformFit::Stored) {
      // The mean scale is stored with the rotation.
      EXPECT_NEAR(stored("MapXscale"), c.scale, 1e-9);
      EXPECT_NEAR(stored("MapYscale"), c.scale, 1e-9);
      EXPECT_NEAR(stored("MapRotation"), c.degrees, 1e-6);
    }
  }
}

TEST_F(StationsTest, AnglesAcrossHalfATurnAverageAsDirections) {
  // Pairs at +179 and -179 degrees: the mean is 180, not 0.
  add_mapped("1N", 0, 0, 179);
  add_mapped("1N", 100, 0, 179);
  add_mapped("2N", 0, 50, -179);
  add_mapped("2N", 100, 50, -179);
  ASSERT_EQ(calculate_transform(), TransformFit::Stored);
  EXPECT_NEAR(std::abs(stored("MapRotation")), 180, 1e-3);
}

TEST_F(StationsTest, RemoteElectrodesAndTooFewStationsLeaveTheFitAlone) {
  const PointTransform before = geometry_state().survey_transform;
  // One station, then two on different lines: nothing changes.
  add_mapped("1N", 0, 0, 30);
  EXPECT_EQ(calculate_transform(), TransformFit::TooFewStations);
  add_mapped("2N", 0, 100, 30);
  EXPECT_EQ(calculate_transform(), TransformFit::TooFewStations);
  EXPECT_EQ(geometry_state().survey_transform, before);

  // Line 1N with three stations gives three pairs; the one on a pole-dipole remote
  // (within 0.01) leaves a single pair, too few.
  add_mapped("1N", 50, 0, 30);
  add_mapped("1N", 100, 0, 30);
  survey().stations.rs.Requery();
  db().Execute(
      "INSERT INTO [Readings Data Table] (Owner, SurveyType, C2X, C2Y, Gain, RxLine, TxLine, "
      "PlotPoint) VALUES (1, 2, 50.005, 0.004, 1, 'R', 'T', 0)");
  EXPECT_EQ(calculate_transform(), TransformFit::TooFewStations);
  db().Execute("DELETE FROM [Readings Data Table]");
  EXPECT_EQ(calculate_transform(), TransformFit::Stored);
}

TEST_F(StationsTest, MapToLocalInvertsTheSurveyTransform) {
  PointTransform& t = geometry_state().survey_transform;
  const PointTransform loaded = [&] {
    PointTransform p = t;
    read_transform_table(survey().transforms.rs, p);
    return p;
  }();
  // The new file holds the identity row; an empty table leaves the transform untouched.
  db().Execute("DELETE FROM [Transform Table]");
  survey().transforms.rs.Requery();
  PointTransform untouched;
  untouched.rotation = 7;
  const PointTransform copy = untouched;
  read_transform_table(survey().transforms.rs, untouched);
  EXPECT_EQ(untouched, copy);
  EXPECT_EQ(loaded.x_scale, 1);

  t.rotation = 33;
  t.x_scale = 1.5;
  t.y_scale = 0.5;
  t.origin_x = 100;
  t.origin_y = -50;
  t.new_origin_x = 5000;
  t.new_origin_y = 7000;
  initialise_point_transform(t);
  double x = 120, y = 30, z = 0;
  apply_point_transform(t, transform_forward, x, y, z);
  transform_map_to_local(x, y);
  EXPECT_NEAR(x, 120, 1e-4);
  EXPECT_NEAR(y, 30, 1e-4);
}

}  // namespace
}  // namespace orvex::geometry
