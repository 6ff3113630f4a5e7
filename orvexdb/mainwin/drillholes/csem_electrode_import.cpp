#include "mainwin/drillholes/csem_electrode_import.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/optional_tables.h"
#include "mainwin/drillholes/drillhole_fields.h"
#include "paths/kept_folder.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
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

// The text up to the next blank; the rest starts after the blanks that follow it.
std::string next_blank_field(std::string& rest) {
  const size_t end = rest.find(' ');
  std::string field = rest.substr(0, end);
  rest = end == std::string::npos ? std::string() : kestrine::text::trim(rest.substr(end));
  return kestrine::text::trim(field);
}

// A date or time part cut to a whole number downwards.
int64_t whole_part(const std::string& field, const char* what) {
  const std::optional<double> v = numeric_field(field);
  // Beyond a billion no calendar part makes sense, and the cast would not hold it.
  if (!v || std::fabs(*v) > 1e9)
    throw std::runtime_error(std::string("The ") + what + " \"" + field + "\" is not a number");
  return static_cast<int64_t>(std::floor(*v));
}

double two_decimals(double v) { return std::nearbyint(v * 100.0) / 100.0; }

void store_location(kestrine::dao::Recordset& rs, const CsemLocation& l) {
  auto edit = edit_or_add_row(rs, "Electrode = ? AND ABS(UNIXTime - ?) < 0.005",
                              {Value(l.Electrode), Value(two_decimals(l.UNIXTime))});
  rs.Fields("Electrode") = Value(l.Electrode);
  rs.Fields("ReadingDateTime") = Value(l.ReadingDateTime);
  rs.Fields("UNIXTime") = Value(l.UNIXTime);
  rs.Fields("X") = Value(l.X);
  rs.Fields("Y") = Value(l.Y);
  rs.Fields("Z") = Value(l.Z);
  rs.Fields("Alt") = Value(l.Alt);
  edit.update();
}

}  // namespace

bool is_csem_comment_line(std::string_view line) {
  const std::string t = kestrine::text::trim(line);
  return t.empty() || t[0] == '!' || t[0] == '#' || t[0] == '/' || t[0] == '\\';
}

std::optional<CsemLocation> parse_csem_location_line(std::string_view line) {
  std::string rest = kestrine::text::trim(line);
  CsemLocation l;
  l.Electrode = util::next_token(rest);
  rest = kestrine::text::trim(rest);
  const char* const parts[] = {"year", "month", "day", "hour", "minute"};
  int64_t value[5] = {};
  for (int k = 0; k < 5; ++k) value[k] = whole_part(next_blank_field(rest), parts[k]);
  const std::string seconds_field = next_blank_field(rest);
  if (rest.empty()) throw std::runtime_error("The seconds \"" + seconds_field + "\" end the line");
  const size_t point = seconds_field.find('.');
  const int64_t seconds = whole_part(seconds_field.substr(0, point), "second");
  // The digits after the point count as hundredths, whatever their number.
  double hundredths = 0;
  if (point != std::string::npos) {
    const std::string digits = seconds_field.substr(point + 1);
    if (!digits.empty()) hundredths = static_cast<double>(whole_part(digits, "hundredths")) / 100.0;
  }
  const int64_t time_seconds = value[3] * 3600 + value[4] * 60 + seconds;
  const int64_t day_seconds = 86400;
  const int64_t day_shift = time_seconds >= 0 ? time_seconds / day_seconds
                                              : -((-time_seconds + day_seconds - 1) / day_seconds);
  const int64_t in_day = time_seconds - day_shift * day_seconds;
  l.ReadingDateTime =
      util::date_value(util::day_number(value[0], value[1], value[2]) + day_shift,
                       static_cast<double>(in_day) / static_cast<double>(day_seconds));
  l.UNIXTime = static_cast<double>(util::unix_time(l.ReadingDateTime)) + hundredths;

  double* const coordinates[] = {&l.X, &l.Y, &l.Z, &l.Alt};
  for (int k = 0; k < 4; ++k) {
    if (rest.empty()) return std::nullopt;
    const std::optional<double> v = next_numeric_field(rest);
    if (!v) return std::nullopt;
    *coordinates[k] = *v;
  }
  return l;
}

int32_t import_csem_location_file(const std::string& path) {
  dbmaint::create_csem_locations_table();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("File not found: " + path);
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::BulkWrite scope(survey.database);
  int32_t count = 0;
  while (in.peek() != std::char_traits<char>::eof()) {
    const std::string line = util::read_text_line(in);
    if (is_csem_comment_line(line)) continue;
    const std::optional<CsemLocation> location = parse_csem_location_line(line);
    if (!location) continue;
    store_location(survey.csem_electrodes.rs, *location);
    ++count;
  }
  if (in.bad()) throw std::runtime_error("Error reading the file: " + path);
  scope.Commit();
  db::append_audit_record("Stations Table", commands::audit_user(),
                          "CSEM electrode locations imported");
  return count;
}

void import_csem_electrode_file() {
  const kestrine::paths::KeptFolder folder;
  std::string path = "*.loc";
  int32_t status = 1;
  util::show_save_file_dialog(path, "dat",
                              "CSEM electrode location Files (*.loc)|*.loc|All files (*.*)|*.*",
                              "Select CSEM Electrode Location File", status);
  if (status != 0) return;
  int32_t count = 0;
  try {
    count = import_csem_location_file(path);
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kElectrodeImportFailed, e);
    return;
  }
  kestrine::prompt::message_box("CSEM Electrode import complete. Number of electrodes read: " +
                                std::to_string(count));
}

}  // namespace orvex::mainwin
