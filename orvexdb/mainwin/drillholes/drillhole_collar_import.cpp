#include "mainwin/drillholes/drillhole_collar_import.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/optional_tables.h"
#include "mainwin/drillholes/drillhole_fields.h"
#include "paths/kept_folder.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/file_dialogs.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <fstream>
#include <stdexcept>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Value;

constexpr const char* kCollarsFailed = "An error occurred while importing the drillhole collars: ";

// Reads the next optional field into `value`: false (nothing changed) when the line is
// used up or the field is not a number.
bool optional_field(std::string& rest, double& value) {
  if (rest.empty()) return false;
  const std::optional<double> v = next_numeric_field(rest);
  if (!v) return false;
  value = *v;
  return true;
}

void store_collar(kestrine::dao::Recordset& rs, const CollarRow& row) {
  auto edit = edit_or_add_row(rs, "HoleID = ?", {Value(row.HoleID)});
  rs.Fields("HoleID") = Value(row.HoleID);
  rs.Fields("HoleNumber") = Value(row.HoleNumber);
  rs.Fields("X") = Value(row.X);
  rs.Fields("Y") = Value(row.Y);
  rs.Fields("RL") = Value(row.RL);
  rs.Fields("MapX") = Value(row.MapX);
  rs.Fields("MapY") = Value(row.MapY);
  rs.Fields("EOH") = Value(row.EOH);
  rs.Fields("Azimuth") = Value(row.Azimuth);
  rs.Fields("Dip") = Value(row.Dip);
  edit.update();
}

}  // namespace

CollarLayout collar_layout(std::string_view header) {
  const std::string upper = kestrine::text::ascii_upper_case(header);
  if (upper.find("HOLE-ID") != std::string::npos) return CollarLayout::MapFirst;
  if (upper.find("MAPX") != std::string::npos) return CollarLayout::MapLast;
  return CollarLayout::Plain;
}

std::optional<CollarRow> parse_collar_line(std::string_view line, CollarLayout layout) {
  std::string rest = kestrine::text::trim(line);
  if (rest.empty()) return std::nullopt;
  CollarRow row;
  row.HoleID = util::next_token(rest);
  if (rest.empty()) return std::nullopt;
  const std::optional<double> first = next_numeric_field(rest);
  if (!first || rest.empty()) return std::nullopt;
  const std::optional<double> second = next_numeric_field(rest);
  if (!second) return std::nullopt;
  row.HoleNumber = collar_hole_number(row.HoleID);
  // Until a row names its map position it lies on the map where it lies locally.
  row.X = row.MapX = *first;
  row.Y = row.MapY = *second;

  double value = 0;
  if (!optional_field(rest, value)) return row;
  row.RL = static_cast<float>(value);
  if (!optional_field(rest, value)) return row;
  if (layout == CollarLayout::Plain) {
    row.Azimuth = static_cast<float>(value);
    if (!optional_field(rest, value)) return row;
    row.Dip = static_cast<float>(value);
    if (optional_field(rest, value)) row.EOH = static_cast<float>(value);
    return row;
  }
  row.EOH = static_cast<float>(value);
  // With the end of hole given, the other position must follow in full.
  if (rest.empty()) return std::nullopt;
  const std::optional<double> third = next_numeric_field(rest);
  if (!third || rest.empty()) return std::nullopt;
  const std::optional<double> fourth = next_numeric_field(rest);
  if (!fourth) return std::nullopt;
  if (layout == CollarLayout::MapFirst) {
    row.X = *third;
    row.Y = *fourth;
  } else {
    row.MapX = *third;
    row.MapY = *fourth;
  }
  return row;
}

void import_drillhole_collar_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("File not found: " + path);
  const CollarLayout layout = collar_layout(util::read_text_line(in));
  dbmaint::create_drillhole_collars_table();
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::BulkWrite scope(survey.database);
  while (in.peek() != std::char_traits<char>::eof()) {
    const std::optional<CollarRow> row = parse_collar_line(util::read_text_line(in), layout);
    if (row) store_collar(survey.drillhole_collars.rs, *row);
  }
  if (in.bad()) throw std::runtime_error("Error reading the file: " + path);
  scope.Commit();
  db::append_audit_record("Drillhole Collars", commands::audit_user(),
                          "Drillhole collars imported from: " + path);
}

void menu_import_drillhole_collars() {
  const kestrine::paths::KeptFolder folder;
  std::string path = "*.dat;*.csv";
  int32_t status = 1;
  util::show_save_file_dialog(
      path, "dat", "Drillhole Collar Files (*.dat;*.csv)|*.dat;*.csv|All files (*.*)|*.*",
      "Select Drillhole Collar File", status);
  if (status != 0) return;
  try {
    import_drillhole_collar_file(path);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kCollarsFailed, e);
    return;
  }
  kestrine::prompt::message_box("Drillhole collar import complete");
}

}  // namespace orvex::mainwin
