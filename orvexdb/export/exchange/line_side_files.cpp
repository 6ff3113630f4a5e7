#include "export/exchange/line_side_files.h"

#include "export/output_file.h"
#include "export/output_numbers.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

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
    f.write_line(field(x, "0.0") + ", " + field(y, "0.0") + ", " + field(z, "0.00"));
  }
  f.finish();
}

bool write_line_station_file(const std::filesystem::path& path, const std::string& rx_line) {
  // The label comes from imported files: bound, whatever characters it holds.
  kestrine::dao::Recordset rs =
      db::open_kept(db::survey_database().database,
                    "SELECT * FROM [Location Lookup Table] WHERE SurveyLine = ? AND Station > "
                    "-1e30 AND Elevation > -1e30 "
                    "ORDER BY Station",
                    {kestrine::dao::Value(rx_line)});
  if (rs.IsEOF()) return false;
  OutputFile f(path);
  f.write_line("\\Stn GridE GridN Elev");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    auto value = [&](const char* column) { return rs.Fields(column).value().as_double(); };
    f.write_line(field(value("Station"), "0.0") + " " + field(value("MapX"), "0.0") + " " +
                 field(value("MapY"), "0.0") + " " + field(value("Elevation"), "0.0"));
  }
  f.finish();
  return true;
}

}  // namespace orvex::output
