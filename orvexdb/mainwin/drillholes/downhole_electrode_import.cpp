#include "mainwin/drillholes/downhole_electrode_import.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "dbmaint/optional_tables.h"
#include "mainwin/drillholes/drillhole_fields.h"
#include "paths/kept_folder.h"
#include "processing/nodes/working_copy.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/file_dialogs.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Value;

struct ReadingEnd {
  const char* electrode;  // the station column
  const char* line;       // the line column naming the hole
};
constexpr ReadingEnd kReadingEnds[] = {
    {"C1", "TxLine"}, {"C2", "Tx2Line"}, {"P1", "RxLine"}, {"P2", "Rx2Line"}};

struct DownholeElectrode {
  std::string hole;
  double station = 0;
  double depth = 0;
  double x = 0, y = 0, z = 0;
};

bool holds(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

std::optional<DownholeElectrode> parse_electrode_line(std::string_view line, bool coordinates) {
  std::string rest = kestrine::text::trim(line);
  if (rest.empty()) return std::nullopt;
  DownholeElectrode e;
  e.hole = util::next_token(rest);
  const std::optional<double> station = next_numeric_field(rest);
  if (!station) return std::nullopt;
  const std::optional<double> depth = next_numeric_field(rest);
  if (!depth) return std::nullopt;
  e.station = *station;
  e.depth = *depth;
  if (coordinates) {
    e.x = util::leading_number(util::next_token(rest));
    e.y = util::leading_number(util::next_token(rest));
    e.z = util::leading_number(util::next_token(rest));
  }
  return e;
}

double two_decimals(double v) { return std::nearbyint(v * 100.0) / 100.0; }
double one_decimal(double v) { return std::nearbyint(v * 10.0) / 10.0; }

// The row of the hole and station is keyed to two decimals: a stored station that
// rounds to the same two decimals is the same electrode.
constexpr const char* kElectrodeKey = "HoleID = ? AND ABS(Station - ?) < 0.005";
std::vector<Value> electrode_key(const DownholeElectrode& e) {
  return {Value(e.hole), Value(two_decimals(e.station))};
}

int32_t store_electrode(kestrine::dao::Recordset& rs, const DownholeElectrode& e,
                        bool coordinates) {
  {
    auto edit = edit_or_add_row(rs, kElectrodeKey, electrode_key(e));
    rs.Fields("HoleID") = Value(e.hole);
    rs.Fields("HoleNumber") = Value(electrode_hole_number(e.hole));
    rs.Fields("Station") = Value(e.station);
    rs.Fields("Depth") = Value(e.depth);
    if (coordinates) {
      rs.Fields("X") = Value(e.x);
      rs.Fields("Y") = Value(e.y);
      rs.Fields("Z") = Value(e.z);
    }
    edit.update();
  }
  rs.FindFirst(kElectrodeKey, electrode_key(e));
  if (rs.NoMatch()) throw std::runtime_error("The electrode row of " + e.hole + " was not stored");
  return rs.Fields("ID").value().as_long();
}

// Every value bound: a hole name from the file never becomes part of the statement.
void update_readings(kestrine::dao::Database& db, const DownholeElectrode& e, int32_t id) {
  const double station = util::round_half_even(e.station);
  for (const ReadingEnd& end : kReadingEnds) {
    const std::string c = end.electrode;
    const std::string sql = "UPDATE [Readings Data Table] SET " + c + "Depth = ?, " + c +
                            "electrodeID = ?, DownholeDataType = 1 WHERE " + end.line +
                            " = ? AND " + c + " = ?";
    kestrine::dao::layer_state().current_sql = sql;
    db.Execute(sql, {Value(one_decimal(e.depth)), Value(id), Value(e.hole), Value(station)});
  }
}

}  // namespace

bool is_downhole_electrode_header(std::string_view header) {
  const std::string upper = kestrine::text::ascii_upper_case(kestrine::text::trim(header));
  return !upper.empty() && (holds(upper, "LINE") || holds(upper, "HOLE")) &&
         holds(upper, "STATION") && holds(upper, "DEPTH");
}

bool downhole_header_has_coordinates(std::string_view header) {
  const std::string upper = kestrine::text::ascii_upper_case(header);
  return holds(upper, "X") && holds(upper, "Y") && holds(upper, "Z");
}

DownholeImportResult import_downhole_electrode_file(const std::string& path) {
  dbmaint::create_drillhole_electrodes_table();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("File not found: " + path);
  const std::string header = util::read_text_line(in);
  if (!is_downhole_electrode_header(header)) return DownholeImportResult::WrongFormat;
  const bool coordinates = downhole_header_has_coordinates(header);
  // The updates below must act on the stored readings, edits of the copy included.
  db::close_current_reading_dataset();
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Recordset& rs = survey.drillhole_electrodes.rs;
  kestrine::dao::BulkWrite scope(survey.database);
  while (in.peek() != std::char_traits<char>::eof()) {
    const std::optional<DownholeElectrode> e =
        parse_electrode_line(util::read_text_line(in), coordinates);
    if (!e) continue;
    const int32_t id = store_electrode(rs, *e, coordinates);
    update_readings(survey.database, *e, id);
  }
  if (in.bad()) throw std::runtime_error("Error reading the file: " + path);
  scope.Commit();
  db::append_audit_record("Readings Data Table", commands::audit_user(),
                          "Downhole electrode locations imported from: " + path);
  return DownholeImportResult::Imported;
}

void menu_import_downhole_electrodes() {
  const kestrine::paths::KeptFolder folder;
  std::string path = "*.dat;*.csv";
  int32_t status = 1;
  util::show_save_file_dialog(
      path, "dat",
      "Downhole electrode location Files (*.dat;*.csv)|*.dat;*.csv|All files (*.*)|*.*",
      "Select Downhole Electrode Location File", status);
  if (status != 0) return;
  const int32_t shown_node = db::current_reading_dataset().node_id;
  bool imported = false;
  try {
    imported = import_downhole_electrode_file(path) == DownholeImportResult::Imported;
    if (!imported) {
      kestrine::prompt::message_box(kWrongFileFormat);
      return;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kElectrodeImportFailed, e);
  }
  if (imported) kestrine::prompt::message_box("Electrode import complete");
  // The copy was ended for the updates: the node on display gets it back with them.
  try {
    processing::create_current_reading_table(shown_node);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kElectrodeImportFailed, e);
  }
}

}  // namespace orvex::mainwin
