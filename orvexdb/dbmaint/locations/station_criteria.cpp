#include "dbmaint/locations/station_criteria.h"

#include "db/db_helpers.h"
#include "geometry/line_station_rule.h"
#include "util/numbers/number_format.h"

#include "dao/layer_state.h"

#include <cmath>
#include <optional>

namespace orvex::dbmaint {

std::string criteria_position(double value) { return util::format_pattern(value, "0.0", '.'); }

namespace {

bool find_station(kestrine::dao::Recordset& rs, std::string_view line, double station,
                  geometry::StationSearch search, bool after_current) {
  kestrine::dao::layer_state().current_sql = "SurveyLine = " + db::quoted_criteria_text(line) +
                                             " AND Station = " + criteria_position(station);
  return geometry::find_station_of_line(rs, line, station, search, after_current);
}

}  // namespace

bool find_line_station(kestrine::dao::Recordset& rs, std::string_view line, double station,
                       bool after_current) {
  return find_station(rs, line, station, geometry::StationSearch::Finding, after_current);
}

bool find_line_station_to_store(kestrine::dao::Recordset& rs, std::string_view line,
                                double station) {
  return find_station(rs, line, station, geometry::StationSearch::Storing, false);
}

bool find_map_position(kestrine::dao::Recordset& rs, double x, double y) {
  const std::string criteria =
      "ABS(MapX - " + criteria_position(x) + ")<1 AND ABS(MapY - " + criteria_position(y) + ")<1";
  kestrine::dao::layer_state().current_sql = criteria;
  // Electrodes less than 1 apart share the window: the nearest row in it is the one meant,
  // the first in the table's order only where two lie equally near.
  std::optional<kestrine::dao::Bookmark> nearest;
  double nearest_distance = 0;
  for (rs.FindFirst(criteria); !rs.NoMatch(); rs.FindNext(criteria)) {
    const double distance = std::hypot(rs.Fields("MapX").value().as_double() - x,
                                       rs.Fields("MapY").value().as_double() - y);
    if (nearest && !(distance < nearest_distance)) continue;
    nearest = rs.GetBookmark();
    nearest_distance = distance;
  }
  if (!nearest) return false;
  rs.SetBookmark(*nearest);
  return true;
}

}  // namespace orvex::dbmaint
