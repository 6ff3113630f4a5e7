#include "export/exchange/line_side_files.h"

#include "export/output_file.h"
#include "export/output_numbers.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "base/text.h"
#include "dao/layer_state.h"

namespace orvex::output {

namespace {

// The fields are parted by separators, so a value wider than its field is written whole
// rather than cut to a plausible wrong number.
std::string field(double value, std::string_view pattern) {
  return separated_number_field(value, pattern, 10);
}

}  // namespace

void write_line_topography_file(const std::filesystem::path& path,
                                const OutputElevationList& points) {
  OutputFile f(path);
  f.write_line("X,Y,Z");
  for (int32_t i = 0; i < points.count && i < points.capacity(); ++i) {
    const auto& [x, y, z] = points.rows[static_cast<std::size_t>(i)];
    f.write_line(field(x, kStoredPosition) + ", " + field(y, kStoredPosition) + ", " +
                 field(z, kStoredHeight));
  }
  f.finish();
}

LineStations LineStations::read(const std::optional<std::string>& rx_line) {
  // Both orders are SQLite's own sort of a scan in row order, which keeps rows that sort
  // alike in row order: a line read with all the others comes out as its own read gives it.
  const std::string sql =
      "SELECT SurveyLine, Station, MapX, MapY, Elevation FROM [Location Lookup Table] WHERE " +
      std::string(rx_line ? "SurveyLine = ? AND " : "") +
      "Station > -1e30 AND Elevation > -1e30 ORDER BY " +
      std::string(rx_line ? "Station" : "SurveyLine, Station");
  std::vector<kestrine::dao::Value> params;
  // The label comes from imported files: bound, whatever characters it holds.
  if (rx_line) params.emplace_back(*rx_line);
  kestrine::dao::layer_state().current_sql = sql;
  // Read in one pass of one statement: the rows are only read, each once.
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
      sql, kestrine::dao::RecordsetType::Snapshot, params);
  LineStations result;
  std::vector<LineStationRow>* rows = nullptr;
  std::string key;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value line = rs.Fields(0).value();
    if (line.is_null()) continue;
    std::string line_key = kestrine::base::ascii_lower(line.as_text());
    if (rows == nullptr || line_key != key) {
      key = std::move(line_key);
      rows = &result.lines_[key];
    }
    rows->push_back({rs.Fields(1).value().as_double(), rs.Fields(2).value().as_double(),
                     rs.Fields(3).value().as_double(), rs.Fields(4).value().as_double()});
  }
  return result;
}

const std::vector<LineStationRow>* LineStations::of_line(const std::string& rx_line) const {
  const auto it = lines_.find(kestrine::base::ascii_lower(rx_line));
  return it == lines_.end() ? nullptr : &it->second;
}

bool write_line_station_file(const std::filesystem::path& path, const LineStations& stations,
                             const std::string& rx_line) {
  const std::vector<LineStationRow>* rows = stations.of_line(rx_line);
  if (rows == nullptr) return false;
  OutputFile f(path);
  f.write_line("\\Stn GridE GridN Elev");
  for (const LineStationRow& r : *rows)
    f.write_line(field(r.station, kStoredPosition) + " " + field(r.map_x, kStoredPosition) + " " +
                 field(r.map_y, kStoredPosition) + " " + field(r.elevation, kStoredPosition));
  f.finish();
  return true;
}

bool write_line_station_file(const std::filesystem::path& path, const std::string& rx_line) {
  return write_line_station_file(path, LineStations::read(rx_line), rx_line);
}

}  // namespace orvex::output
