#include "dbmaint/locations/line_station_match.h"

#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "dbmaint/topography/topo_grids.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/line_station_rule.h"
#include "util/numbers/number_text.h"
#include "util/runtime/program_preferences.h"
#include "util/math/sorted_search.h"

#include "base/text.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace orvex::dbmaint {

namespace {

constexpr double kUnset = -1e32;
constexpr double kUnsetLimit = -1e30;
constexpr double kNullValue = -99999;
// On lines of 1 m and wider spacings, stations closer than this are one station.
constexpr double kWideSameStation = 0.5;
// Single-precision machine epsilon: only an equal station is found by the search.
constexpr float kEqualStation = 1.1920929e-7f;

bool is_set(double v) { return v > kUnsetLimit; }

double slope(double from, double to, double step) {
  return is_set(from) && is_set(to) ? (to - from) / step : kUnset;
}

double value_of(const LineStation& s, int v) {
  switch (v) {
    case kLocalX:
      return s.LocalX;
    case kLocalY:
      return s.LocalY;
    case kMapX:
      return s.MapX;
    case kMapY:
      return s.MapY;
    default:
      return s.Elevation;
  }
}

LineSegment segment_between(const LineStation& a, const LineStation& b) {
  LineSegment seg;
  seg.step = b.Station - a.Station;
  for (int v = 0; v < kLineValueCount; ++v)
    seg.slopes[static_cast<std::size_t>(v)] = slope(value_of(a, v), value_of(b, v), seg.step);
  return seg;
}

// Extends value from the reference station by d along the segment, or leaves it unset
// when the segment has no slope for it.
double along(const LineStation& ref, const LineSegment& seg, int v, double d) {
  const double s = seg.slopes[static_cast<std::size_t>(v)];
  return is_set(s) ? value_of(ref, v) + d * s : kUnset;
}

void take_station(const LineStation& s, StationMatch& m) {
  m.station = s.Station;
  m.LocalX = s.LocalX;
  m.LocalY = s.LocalY;
  m.MapX = s.MapX;
  m.MapY = s.MapY;
  m.Elevation = static_cast<float>(s.Elevation);
  if (is_set(m.Elevation)) m.ElevationFrom = kElevationStation;
}

// The station stage: the list index (1-based, 0 below the first station, count above
// the last) that the along-line elevation uses afterwards.
int32_t match_stations(const LineStationList& list, StationMatch& m) {
  const auto& st = list.stations;
  const int32_t count = static_cast<int32_t>(st.size());
  // The electrodes of readings are matched against the stations the line holds: the
  // line's own spacing sets the window (a line of one station has the wide one).
  const double same_station =
      geometry::station_window(list.spacing, kWideSameStation, false).window;
  if (count == 1) {
    if (std::fabs(m.station - st[0].Station) < same_station) take_station(st[0], m);
    return 1;
  }
  if (count < 2) return 0;
  std::vector<double> values(st.size());
  for (std::size_t i = 0; i < st.size(); ++i) values[i] = st[i].Station;
  int32_t index = 0;
  const int32_t found =
      util::search_sorted_doubles(values, m.station, 0, count - 1, index, kEqualStation);
  int32_t k = index + 1;  // 1-based from here
  auto near = [&](int32_t i) {
    return std::fabs(m.station - st[static_cast<std::size_t>(i - 1)].Station) < same_station;
  };
  bool is_found = found == 1;
  if (!is_found) {
    if (k <= 0) {
      k = 0;
      if (near(1)) is_found = true, k = 1;
    } else if (k >= count) {
      k = count;
      if (near(count)) is_found = true;
    } else if (near(k)) {
      is_found = true;
    } else if (near(k + 1)) {
      is_found = true, ++k;
    }
  }
  if (is_found) {
    take_station(st[static_cast<std::size_t>(k - 1)], m);
    return k;
  }
  // Before the first station and beyond the last the end segments extrapolate.
  const int32_t j = k == 0 ? 1 : (k == count ? count - 1 : k);
  const int32_t r = k == 0 ? 1 : (k == count ? count : k);
  const LineSegment& seg = list.segments[static_cast<std::size_t>(j - 1)];
  const LineStation& ref = st[static_cast<std::size_t>(r - 1)];
  const double d = m.station - ref.Station;
  m.LocalX = along(ref, seg, kLocalX, d);
  m.LocalY = along(ref, seg, kLocalY, d);
  m.MapX = along(ref, seg, kMapX, d);
  m.MapY = along(ref, seg, kMapY, d);
  if (is_set(m.MapX)) m.MatchType = kMatchAlongLine;
  return k;
}

// A label's number as a coordinate; a label that cannot be read gives an unset one.
double label_coordinate(std::string_view label) {
  const double v = util::parse_coordinate_value(label);
  return v == kNullValue ? kUnset : v;
}

void label_stage(std::string_view line, StationMatch& m) {
  const std::string_view label = kestrine::base::trim_blanks(line);
  const char last = label.empty() ? '\0' : kestrine::base::ascii_upper(label.back());
  if (label.empty() || last == 'N' || last == 'S') {
    m.LocalX = m.station;
    m.LocalY = label_coordinate(label);
  } else {
    m.LocalX = label_coordinate(label);
    m.LocalY = m.station;
  }
}

void transform_stage(StationMatch& m) {
  const geometry::PointTransform& t = geometry::geometry_state().survey_transform;
  // An unset local position has no map image.
  if (!is_set(m.LocalX) || !is_set(m.LocalY)) return;
  double x = m.LocalX, y = m.LocalY, z = kUnset;
  geometry::apply_point_transform(t, geometry::transform_forward, x, y, z);
  m.MapX = x;
  m.MapY = y;
  m.MatchType = kMatchTransform;
}

}  // namespace

void load_line_stations(std::string_view line) {
  LineStationList& list = location_state().line_stations;
  list.stations.clear();
  list.segments.clear();
  list.spacing.reset();
  std::vector<LineStation> read;
  const std::string sql =
      "SELECT * FROM [Stations Table] WHERE SurveyLine = ? AND Station > -1e30 ORDER BY Station";
  kestrine::debuglog::ignore_failure("the stations read before the error stay in the list", [&] {
    kestrine::dao::layer_state().current_sql = sql;
    kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
        sql, kestrine::dao::RecordsetType::Dynaset, {kestrine::dao::Value(std::string(line))});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      LineStation s;
      double* fields[] = {&s.Station, &s.LocalX, &s.LocalY, &s.MapX, &s.MapY, &s.Elevation};
      const char* names[] = {"Station", "LocalX", "LocalY", "MapX", "MapY", "Elevation"};
      for (std::size_t i = 0; i < 6; ++i) {
        const kestrine::dao::Value v = rs.Fields(names[i]).value();
        // A station read only in part is not kept; the load ends there.
        if (v.is_null()) return;
        *fields[i] = v.as_double();
      }
      read.push_back(s);
    }
  });
  // The line's own spacing sets which rows are one station: half of it on a line of
  // sub-metre spacing, 0.5 on wider ones, whatever the line's span, so that a short line
  // keeps its ends.
  std::vector<double> values;
  values.reserve(read.size());
  for (const LineStation& s : read) values.push_back(s.Station);
  list.spacing = geometry::smallest_station_spacing(values);
  const double same_station =
      geometry::station_window(list.spacing, kWideSameStation, false).window;
  for (const LineStation& s : read) {
    if (!list.stations.empty()) {
      const double step = std::fabs(s.Station - list.stations.back().Station);
      if (step <= same_station || step < geometry::kOneStation) continue;
      list.segments.push_back(segment_between(list.stations.back(), s));
    }
    list.stations.push_back(s);
  }
}

void match_line_station(std::string_view line, StationMatch& m) {
  m.LocalX = m.LocalY = m.MapX = m.MapY = kUnset;
  m.Elevation = static_cast<float>(kUnset);
  m.ElevationFrom = kElevationNone;
  const LineStationList& list = location_state().line_stations;
  const int32_t count = static_cast<int32_t>(list.stations.size());
  const int32_t k = match_stations(list, m);
  if (!is_set(m.LocalX) || !is_set(m.LocalY)) label_stage(line, m);
  const geometry::PointTransform& t = geometry::geometry_state().survey_transform;
  if (!is_set(m.MapX) || (!is_set(m.MapY) && t.active != 0)) transform_stage(m);
  if (!is_set(m.Elevation) && topo_grid_list().stored_count > 0) {
    get_topo_elevation(m.LocalX, m.LocalY, m.MapX, m.MapY, m.Elevation);
    if (is_set(m.Elevation)) m.ElevationFrom = kElevationGrid;
  }
  const util::ProgramPreferences& prefs = util::program_preferences();
  if (!is_set(m.Elevation) && count >= 2 && prefs.ElevationInterpolation < 2 && k > 0 &&
      k < count) {
    const LineSegment& seg = list.segments[static_cast<std::size_t>(k - 1)];
    const LineStation& ref = list.stations[static_cast<std::size_t>(k - 1)];
    if (is_set(seg.slopes[kElevation])) {
      m.Elevation =
          static_cast<float>(ref.Elevation + (m.station - ref.Station) * seg.slopes[kElevation]);
      m.MatchType = kMatchAlongLine;
      m.ElevationFrom = kElevationAlongLine;
    }
  }
  // An unplaced point has no nearest triangle. Beyond the area the stations cover, or
  // where they lie on one line, the triangulation would extrapolate: no elevation.
  const geometry::ElevationTriangulation& triangulation = geometry::geometry_state().elevation;
  double z = 0;
  if (!is_set(m.Elevation) && triangulation.point_count > 0 && prefs.ElevationInterpolation == 0 &&
      is_set(m.MapX) && is_set(m.MapY) &&
      geometry::elevation_within_stations(triangulation, m.MapX, m.MapY, z)) {
    m.Elevation = static_cast<float>(z);
    m.ElevationFrom = kElevationSurface;
  }
  if (!is_set(m.Elevation) && prefs.UseDefaultElevation == 1) {
    m.Elevation = prefs.DefaultElevation;
    m.ElevationFrom = kElevationDefault;
  }
}

}  // namespace orvex::dbmaint
