#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/header/header_windows.h"
#include "processing/processing_state.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"

namespace orvex::import {

namespace {

using db::SurveyType;

bool debugging() { return kestrine::debuglog::debug_log_state().debug_level > 0; }

void replace_first(std::string& text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::string single_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::vector<std::string> blank_fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(' ', from);
    fields.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return fields;
    from = at + 1;
  }
}

int32_t last_field_named(const std::vector<std::string>& fields,
                         std::initializer_list<std::string_view> names) {
  int32_t found = -1;
  for (size_t i = 0; i < fields.size(); ++i)
    for (std::string_view n : names)
      if (fields[i] == n) found = static_cast<int32_t>(i);
  return found;
}

// The field names as the data decoder knows them: the date and hour apart, the four
// electrodes as C1, C2, P1, P2. Each rewrite takes the first occurrence left, once.
std::string rewrite_field_names(std::string line) {
  replace_first(line, "/", " ");
  line = single_blanks(line);
  if (!holds(line, "Hour")) replace_first(line, "Time", "Hour");
  static constexpr std::pair<std::string_view, std::string_view> kElectrodes[] = {
      {" Tx ", " C1 "},  {" Tx ", " C2 "},  {" Rx ", " P1 "},  {" Rx ", " P2 "},
      {" Tx1 ", " C1 "}, {" Tx2 ", " C2 "}, {" Rx1 ", " P1 "}, {" Rx2 ", " P2 "}};
  for (const auto& [from, to] : kElectrodes) replace_first(line, from, to);
  return line;
}

std::string field_at(const std::vector<std::string>& fields, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= fields.size()) fail_decoding();
  return trimmed(fields[static_cast<size_t>(position)]);
}

std::string tx_line_label(const std::vector<std::string>& data, int32_t line_field,
                          int32_t direction_field) {
  std::string value = field_at(data, line_field);
  for (std::string_view ending : {".0000", ".000", ".00", ".0"})
    if (value.ends_with(ending)) {
      value.resize(value.size() - ending.size());
      break;
    }
  if (direction_field > 0) return value + (field_at(data, direction_field) == "N-S" ? "N" : "E");
  const size_t next = static_cast<size_t>(line_field) + 1;
  const std::string letter = next < data.size() ? trimmed(data[next]) : std::string();
  return value + (letter.size() == 1 ? letter : "N");
}

}  // namespace

void decode_gdd_lines(HeaderScan& scan) {
  if (debugging()) kestrine::debuglog::write_debug_log(1, "Start scan GDD file header");
  scan.gdd_windows_line = scan.current_line;
  std::string names = trimmed(scan.read_uncounted());
  if (names.starts_with("Version")) names = trimmed(scan.read_uncounted());
  if (names.empty()) stop_scan("The GDD header does not have a line with the field names");
  names = rewrite_field_names(names);
  scan.gdd_field_names = names;
  ++scan.line_counter;
  scan.store(names, true);
  const std::vector<std::string> fields = blank_fields(names);
  const int32_t line_field = last_field_named(fields, {"LineTx", "LineTx1"});
  const int32_t array_field = last_field_named(fields, {"El-array", "Array"});
  const int32_t direction_field = last_field_named(fields, {"Dir"});
  if (line_field < 0) stop_scan("The GDD header does not have a transmitter line number field");
  if (array_field < 0) stop_scan("The GDD header does not have a array type field");

  const std::string first_row = single_blanks(scan.read_trimmed_line());
  scan.store(first_row, true);
  const std::vector<std::string> data = blank_fields(first_row);
  ImportDipole& tx = import_state().import_tx_dipole;
  if (tx.LineFixed == 0) tx.Line = tx_line_label(data, line_field, direction_field);
  scan.gdd_array_field = kestrine::base::ascii_upper(field_at(data, array_field));
}

void decode_gdd_array(const HeaderScan& scan) {
  set_array_from_words(scan.gdd_array_field, {{"DP-DP", db::code(SurveyType::DipoleDipole)},
                                              {"P-DP", db::code(SurveyType::PoleDipole)},
                                              {"P-P", db::code(SurveyType::PolePole)},
                                              {"GRAD", db::code(SurveyType::GradientArray)},
                                              {"RIP", db::code(SurveyType::Rip)},
                                              {"CSEM", db::code(SurveyType::Csem)},
                                              {"VULCAN", db::code(SurveyType::Csem)}});
  if (debugging())
    kestrine::debuglog::write_debug_log(
        1, "GDD survey_array_type: " + db::current_reading().ArrayTypeName);
}

void decode_gdd_windows(HeaderScan& scan) {
  // The marker is the windows line itself, wherever it stands: a header repeated inside
  // the data is scanned from it, with no title line before it.
  std::string text = trimmed(text_after(scan.gdd_windows_line, ':'));
  const std::string count = util::next_token(text);
  if (!header_number(count)) stop_scan("The number of windows is invalid : " + count);
  for (int i = 0; i < 2; ++i)
    if (holds(text, ":")) text = text_after(text, ':');
  text = trimmed(text);
  const std::string delay = util::next_token(text);
  processing::current_window_set().FirstDelay =
      header_required(delay, "The delay offset is invalid : ");
  const int32_t n = widths_after_delay(text_after(text, ':'));
  if (n == 0) fail_decoding();
  if (debugging())
    kestrine::debuglog::write_debug_log(1, "GDD time windows decoded: " + std::to_string(n));
  scan.current_line = scan.gdd_field_names;
}

}  // namespace orvex::import
