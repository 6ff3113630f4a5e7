// Resolving (line, station) pairs: the stations kept for a line, matching and
// inter- or extrapolating along it, the line label and survey transform, and the
// elevation cascade.
#include "../support/location_test_support.h"

#include "dbmaint/locations/line_station_match.h"
#include "dbmaint/locations/location_state.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "util/runtime/program_preferences.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvex::dbmaint::testing {
namespace {

constexpr double kUnset = -1e32;

class LineStationTest : public LocationTest {
 protected:
  void prepare() {
    auto& g = geometry::geometry_state();
    geometry::read_transform_table(survey().transforms.rs, g.survey_transform);
    geometry::create_elevation_triangulation(geometry::frame_map, g.elevation, g.survey_transform);
  }
  StationMatch match(const std::string& line, double s) {
    load_line_stations(line);
    StationMatch m;
    m.station = s;
    m.MatchType = kMatchStation;
    match_line_station(line, m);
    return m;
  }
  std::vector<double> kept_stations(const std::string& line) {
    load_line_stations(line);
    std::vector<double> out;
    for (const LineStation& s : location_state().line_stations.stations) out.push_back(s.Station);
    return out;
  }
};

// A line keeps every station more than half its own smallest spacing beyond the last one
// kept (0.5 on lines of 1 m and wider); stations within 0.05 of each other are one.
TEST_F(LineStationTest, StationsCloserThanHalfTheLinesSpacingToTheLastKeptAreSkipped) {
  for (double s : {100.0, 100.3, 100.6, 100.8, 102.0}) station("L", s, s, 0, s, 0, 1);
  for (double s : {100.0, 100.04, 101.0, 103.0}) station("Wide", s, s, 0, s, 0, 1);
  for (double s : {0.0, 0.25, 0.5, 0.75}) station("Close", s, s, 0, s, 0, 1);
  station("Short", 0, 0, 0, 0, 0, 1);
  station("Short", 0.8, 0.8, 0, 0.8, 0, 1);
  station("short", 5, 5, 0, 5, 0, 1);  // the label compares as the database compares text
  EXPECT_EQ(kept_stations("L"), (std::vector<double>{100, 100.3, 100.6, 100.8, 102}));
  EXPECT_EQ(kept_stations("Wide"), (std::vector<double>{100, 101, 103}));
  EXPECT_EQ(kept_stations("Close"), (std::vector<double>{0, 0.25, 0.5, 0.75}));
  // A short line keeps both ends.
  EXPECT_EQ(kept_stations("Short"), (std::vector<double>{0, 0.8, 5}));
  EXPECT_TRUE(kept_stations("None").empty());
}

struct MatchCase {
  const char* what;
  double asked;
  double station, local_x, local_y, map_x, map_y;
  int32_t match_type;
};

TEST_F(LineStationTest, StationsAreFoundWithinHalfTheLinesSpacingOrPlacedAlongTheLine) {
  // Local X = station, local Y 500; map X = 10 x station, map Y = 2 x station.
  for (double s : {100.0, 100.6, 102.0}) station("L", s, s, 500, 10 * s, 2 * s, 7);
  for (double s : {100.0, 101.0, 103.0}) station("Wide", s, s, 500, 10 * s, 2 * s, 7);
  for (double s : {0.0, 0.25, 0.5, 0.75}) station("Close", s, s, 500, 10 * s, 2 * s, 7);
  prepare();
  struct LineCase {
    const char* line;
    MatchCase c;
  };
  const std::vector<LineCase> line_cases = {
      {"Wide", {"within 0.5 on a 1 m line", 100.4, 100, 100, 500, 1000, 200, kMatchStation}},
      {"Wide", {"0.6 away on a 1 m line", 101.6, 101.6, 101.6, 500, 1016, 203.2, kMatchAlongLine}},
      {"Close", {"each electrode its own", 0.25, 0.25, 0.25, 500, 2.5, 0.5, kMatchStation}},
      {"Close", {"within an eighth", 0.3, 0.25, 0.25, 500, 2.5, 0.5, kMatchStation}},
      {"Close", {"between two", 0.375, 0.375, 0.375, 500, 3.75, 0.75, kMatchAlongLine}},
  };
  for (const LineCase& lc : line_cases) {
    SCOPED_TRACE(lc.c.what);
    const StationMatch m = match(lc.line, lc.c.asked);
    EXPECT_NEAR(m.station, lc.c.station, 1e-9);
    EXPECT_NEAR(m.MapX, lc.c.map_x, 1e-9);
    EXPECT_NEAR(m.MapY, lc.c.map_y, 1e-9);
    EXPECT_EQ(m.MatchType, lc.c.match_type);
  }
  // Line L's stations lie 0.6 apart at the closest: a station is found within 0.3.
  const std::vector<MatchCase> cases = {
      {"a near station replaces the one asked for", 99.8, 100, 100, 500, 1000, 200, kMatchStation},
      {"exactly 0.5 away is not found: extrapolated", 99.5, 99.5, 99.5, 500, 995, 199,
       kMatchAlongLine},
      {"0.3 from both ends: neither", 100.3, 100.3, 100.3, 500, 1003, 200.6, kMatchAlongLine},
      {"before the first station: the first segment's slope", 99, 99, 99, 500, 990, 198,
       kMatchAlongLine},
      {"beyond the last station: the last segment's slope", 103, 103, 103, 500, 1030, 206,
       kMatchAlongLine},
      {"between stations", 101.3, 101.3, 101.3, 500, 1013, 202.6, kMatchAlongLine},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StationMatch m = match("L", c.asked);
    EXPECT_NEAR(m.station, c.station, 1e-9);
    EXPECT_NEAR(m.LocalX, c.local_x, 1e-9);
    EXPECT_NEAR(m.LocalY, c.local_y, 1e-9);
    EXPECT_NEAR(m.MapX, c.map_x, 1e-9);
    EXPECT_NEAR(m.MapY, c.map_y, 1e-9);
    EXPECT_EQ(m.MatchType, c.match_type);
  }
}

TEST_F(LineStationTest, AValueWhoseSlopeIsUnsetStaysUnset) {
  station("L", 100, 100, 0, 1000, kUnset, 7);
  station("L", 101, 101, 0, 1010, 2010, 7);
  prepare();  // no transform row: the identity, inactive
  for (double s : {99.0, 100.5}) {
    SCOPED_TRACE(s);
    const StationMatch m = match("L", s);
    EXPECT_NEAR(m.MapX, 10 * s, 1e-9);
    EXPECT_EQ(m.MapY, kUnset);
  }
}

struct LabelCase {
  const char* label;
  double local_x, local_y;
};

TEST_F(LineStationTest, LinesWithoutStationsArePlacedByTheirLabel) {
  transform(0, 1, 1, 0, 0, 1000, 2000);
  prepare();
  const std::vector<LabelCase> cases = {
      {"100N", 250, 100}, {"100S", 250, -100}, {"100n", 250, 100},  {"100s", 250, -100},
      {"200E", 200, 250}, {"200", 200, 250},   {"200W", -200, 250}, {"200w", -200, 250},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    const StationMatch m = match(c.label, 250);
    EXPECT_EQ(m.LocalX, c.local_x);
    EXPECT_EQ(m.LocalY, c.local_y);
    EXPECT_NEAR(m.MapX, c.local_x + 1000, 1e-9);
    EXPECT_NEAR(m.MapY, c.local_y + 2000, 1e-9);
    EXPECT_EQ(m.MatchType, kMatchTransform);
  }
  // An empty label has no line position: the coordinate stays unset, and so does the map
  // position derived from it.
  const StationMatch empty = match("", 250);
  EXPECT_EQ(empty.LocalX, 250);
  EXPECT_EQ(empty.LocalY, kUnset);
  EXPECT_EQ(empty.MapX, kUnset);
  EXPECT_EQ(empty.MatchType, kMatchStation);
}

TEST_F(LineStationTest, TheTransformTurnsDegreesWithTheSurveysOwnFactor) {
  transform(90, 1, 1);
  prepare();
  const StationMatch m = match("0N", 1);  // local (1, 0)
  EXPECT_EQ(m.MapX, std::cos(90 * 0.017453292));
  EXPECT_EQ(m.MapY, -std::sin(90 * 0.017453292));
  EXPECT_NEAR(m.MapY, -1, 1e-12);
}

// Stations on the plane z = 10 + 0.5 (x - 1000) + 0.25 (y - 2000) in map coordinates:
// line L runs east along y = 2000 (station s at x = 1000 + 10 (s - 100)), four stations
// of line T surround it.
double plane(double x, double y) { return 10 + 0.5 * (x - 1000) + 0.25 * (y - 2000); }

struct CascadeCase {
  double asked;  // 101 lies between L's stations, 104 beyond the last
  int32_t interpolation;
  int32_t use_default;
  bool grid;
  double expected;
};

TEST_F(LineStationTest, ElevationsComeFromGridsThenTheLineThenTheTriangulationThenTheDefault) {
  for (double s : {100.0, 102.0}) {
    const double x = 1000 + 10 * (s - 100);
    station("L", s, s, 0, x, 2000, plane(x, 2000));
  }
  for (auto [x, y] :
       {std::pair{990.0, 1980.0}, {1050.0, 1980.0}, {990.0, 2040.0}, {1050.0, 2040.0}})
    station("T", x, x, y, x, y, plane(x, y));
  // L's stations carry no elevation of their own at 101 and 104.
  make_topography_table();
  add_grid(1, 900, 1900, 10, 30, 30, Plane{500, 0, 0});
  prepare();
  auto& prefs = util::program_preferences();
  prefs.DefaultElevation = 12.5f;
  const double unset = kUnset;
  std::vector<CascadeCase> cases;
  for (double asked : {101.0, 104.0})
    for (int32_t interpolation : {0, 1, 2})
      for (int32_t use_default : {0, 1})
        for (bool grid : {false, true}) {
          double e = use_default == 1 ? 12.5 : unset;
          if (asked == 101 && interpolation < 2) e = plane(1010, 2000);
          if (asked == 104 && interpolation == 0) e = plane(1040, 2000);
          if (grid) e = 500;
          cases.push_back({asked, interpolation, use_default, grid, e});
        }
  for (const CascadeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "station " << c.asked << " interpolation " << c.interpolation << " default "
                 << c.use_default << " grid " << c.grid);
    prefs.ElevationInterpolation = c.interpolation;
    prefs.UseDefaultElevation = c.use_default;
    if (c.grid)
      open_topography();
    else
      topo_grid_list() = TopoGridList{};
    const StationMatch m = match("L", c.asked);
    if (c.expected == unset)
      EXPECT_EQ(m.Elevation, static_cast<float>(unset));
    else
      EXPECT_NEAR(m.Elevation, c.expected, 1e-3);
    EXPECT_EQ(m.MatchType, kMatchAlongLine);
  }
}

TEST_F(LineStationTest, ATriangulationThatCannotAnswerGivesNoElevation) {
  station("L", 100, 100, 0, 1000, 2000, kUnset);
  station("L", 102, 102, 0, 1020, 2000, kUnset);
  prepare();
  // Two nodes: the interpolation reports a negative status.
  auto& t = geometry::geometry_state().elevation;
  t.point_count = 2;
  t.x = {0, 1000, 1020};
  t.y = {0, 2000, 2000};
  t.z = {0, 5, 6};
  t.node_list = t.pointer_list = t.end_pointers = {0, 0, 0};
  util::program_preferences().UseDefaultElevation = 0;
  EXPECT_EQ(match("L", 101).Elevation, static_cast<float>(kUnset));
}

}  // namespace
}  // namespace orvex::dbmaint::testing
