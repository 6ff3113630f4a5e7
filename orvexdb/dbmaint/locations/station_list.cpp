#include "dbmaint/locations/station_list.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "errors/error_report.h"

#include <exception>

namespace orvex::dbmaint {

namespace {

constexpr int32_t kGrowth = 512;

StationEntry entry_of(kestrine::dao::Recordset& rs) {
  StationEntry e;
  e.ID = rs.Fields("ID").value().as_long();
  e.Changed = 0;
  e.SurveyLine = rs.Fields("SurveyLine").value().as_text();
  e.Station = rs.Fields("Station").value().as_double();
  e.LocalX = rs.Fields("LocalX").value().as_double();
  e.LocalY = rs.Fields("LocalY").value().as_double();
  e.MapX = rs.Fields("MapX").value().as_double();
  e.MapY = rs.Fields("MapY").value().as_double();
  e.Elevation = rs.Fields("Elevation").value().as_double();
  return e;
}

}  // namespace

StationList& station_list() {
  static StationList list;
  return list;
}

void reset_station_list() { station_list() = StationList{}; }

void load_station_list() {
  StationList& list = station_list();
  kestrine::dao::Recordset rs;
  try {
    rs = db::open_kept(db::survey_database().database,
                       "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
    list.count = 0;
    list.added_count = 0;
    list.changed_count = 0;
    if (rs.IsEOF()) return;
    rs.MoveLast();
    const long rows = rs.RecordCount();
    if (rows <= 0) return;
    list.entries.assign(static_cast<size_t>(rows), StationEntry{});
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      if (rs.Fields("ID").is_null()) continue;
      list.entries[static_cast<size_t>(list.count)] = entry_of(rs);
      ++list.count;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while reading the station table: ", e);
  }
}

int32_t append_station_entry(StationList& list) {
  const int32_t index = list.count + list.added_count;
  if (index >= list.capacity()) list.entries.resize(list.entries.size() + kGrowth);
  list.entries[static_cast<size_t>(index)] = StationEntry{};
  ++list.added_count;
  return index;
}

}  // namespace orvex::dbmaint
