#include "mainwin/merge/merge_run.h"

#include "mainwin/merge/open_stations.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "util/numbers/locale_numbers.h"

#include "text/text_basics.h"

#include <string>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using dao::Value;

struct StationRow {
  std::string line;  // as the source holds it
  double station = 0;
  double local_x = 0, local_y = 0, map_x = 0, map_y = 0, elevation = db::kNullCoord;
};

double number_or(const Value& v, double fallback) { return v.is_null() ? fallback : v.as_double(); }

StationRow lookup_row(dao::Recordset& rs) {
  StationRow r;
  const Value line = rs.Fields("SurveyLine").value();
  r.line = line.is_null() ? std::string() : line.as_text();
  r.station = number_or(rs.Fields("Station").value(), 0);
  r.local_x = number_or(rs.Fields("LocalX").value(), db::kNullCoord);
  r.local_y = number_or(rs.Fields("LocalY").value(), db::kNullCoord);
  r.map_x = number_or(rs.Fields("MapX").value(), db::kNullCoord);
  r.map_y = number_or(rs.Fields("MapY").value(), db::kNullCoord);
  r.elevation = number_or(rs.Fields("Elevation").value(), db::kNullCoord);
  return r;
}

void add_station(dao::Database& db, int32_t& next_id, const StationRow& r) {
  db.Execute(
      "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
      "Elevation) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {Value(next_id), Value(r.line), Value(r.station), Value(r.local_x), Value(r.local_y),
       Value(r.map_x), Value(r.map_y), Value(r.elevation)});
  ++next_id;
}

// Added where the line (trimmed, text compared without regard to case) has no station
// less than 1 from it: a difference of exactly 1 makes two stations. The stations are
// searched in memory, as the table holds them with the rows this merge added.
void add_missing(dao::Database& db, OpenStations& stations, int32_t& next_id, const StationRow& r) {
  if (stations.has(kestrine::text::trim(r.line), r.station)) return;
  add_station(db, next_id, r);
  stations.add(r.line, r.station);
}

// An older-format electrode position: the line value from the label's number (negative
// for S and W), stations along x on N and S lines and along y on E and W lines.
StationRow older_station(const std::string& label, double station) {
  const std::string upper = kestrine::text::ascii_upper_case(kestrine::text::trim(label));
  const char direction = upper.empty() ? 'N' : upper.back();
  double line = 0;
  bool along_x = true;
  if (direction == 'N' || direction == 'S' || direction == 'E' || direction == 'W') {
    line = util::leading_number(std::string_view(upper).substr(0, upper.size() - 1));
    if (direction == 'S' || direction == 'W') line = -line;
    along_x = direction == 'N' || direction == 'S';
  } else {
    line = util::leading_number(upper);
  }
  StationRow r;
  r.line = label;
  r.station = station;
  r.local_x = r.map_x = along_x ? station : line;
  r.local_y = r.map_y = along_x ? line : station;
  r.elevation = db::kNullCoord;
  return r;
}

}  // namespace

void merge_stations(MergeRun& run) {
  dao::Database& db = db::survey_database().database;
  int32_t next_id = db::get_next_id(db, "[Stations Table]", "ID");
  OpenStations stations(db);
  dao::Recordset source;
  if (!run.older_format) {
    run.log.start_stage("copy locations from the lookup table ");
    // The open survey's own inter- and extrapolated positions become stations first.
    auto own = db.OpenRecordset(
        "SELECT * FROM [Location Lookup Table] WHERE MatchType = 2 ORDER BY SurveyLine,Station",
        dao::RecordsetType::Snapshot);
    for (; !own.IsEOF(); own.MoveNext()) add_missing(db, stations, next_id, lookup_row(own));
    own.Close();
    source = run.incoming.OpenRecordset(
        "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine,Station",
        dao::RecordsetType::Snapshot);
  } else {
    source = run.incoming.OpenRecordset(
        "SELECT DISTINCT * FROM ( SELECT DISTINCT SurveyLine,C1 as Station From [Readings Data "
        "Table] Union SELECT DISTINCT SurveyLine,C2 as Station From [Readings Data Table] Union "
        "SELECT DISTINCT SurveyLine,P1 as Station From [Readings Data Table] Union SELECT "
        "DISTINCT SurveyLine,P2 as Station From [Readings Data Table])",
        dao::RecordsetType::Snapshot);
  }
  if (source.IsEOF()) return;
  run.log.start_stage("copy the station locations ");
  for (; !source.IsEOF(); source.MoveNext()) {
    if (!run.older_format) {
      add_missing(db, stations, next_id, lookup_row(source));
      continue;
    }
    const Value line = source.Fields("SurveyLine").value();
    const Value station = source.Fields("Station").value();
    if (line.is_null() || station.is_null()) continue;  // no position to store
    // Searched by the label the row is stored with, so a second merge finds it again.
    add_missing(db, stations, next_id, older_station(line.as_text(), station.as_double()));
  }
}

}  // namespace orvex::mainwin
