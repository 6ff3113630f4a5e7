#include "dbmaint/locations/station_criteria.h"

#include "db/db_helpers.h"
#include "db/readings/reading_match.h"
#include "util/numbers/number_format.h"

#include "dao/layer_state.h"

namespace orvex::dbmaint {

std::string criteria_position(double value) { return util::format_pattern(value, "0.0", '.'); }

bool find_line_station(kestrine::dao::Recordset& rs, std::string_view line, double station,
                       bool after_current) {
  const std::string tail = " AND ABS(Station - " + criteria_position(station) + ")<1";
  kestrine::dao::layer_state().current_sql =
      "SurveyLine = " + db::quoted_criteria_text(line) + tail;
  const std::string criteria = "SurveyLine = ?" + tail;
  if (after_current)
    rs.FindNext(criteria, {kestrine::dao::Value(line)});
  else
    rs.FindFirst(criteria, {kestrine::dao::Value(line)});
  return !rs.NoMatch();
}

bool find_map_position(kestrine::dao::Recordset& rs, double x, double y) {
  const std::string criteria =
      "ABS(MapX - " + criteria_position(x) + ")<1 AND ABS(MapY - " + criteria_position(y) + ")<1";
  kestrine::dao::layer_state().current_sql = criteria;
  rs.FindFirst(criteria);
  return !rs.NoMatch();
}

}  // namespace orvex::dbmaint
