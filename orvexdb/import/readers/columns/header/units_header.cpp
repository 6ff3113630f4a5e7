#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/survey_types.h"
#include "import/import_state.h"
#include "import/readers/columns/header/header_windows.h"
#include "processing/processing_state.h"

#include "base/text.h"

namespace orvex::import {

namespace {

using db::SurveyType;

// The number an "Mx Delay:" token starts with, whatever unit is attached ("40ms", "40").
std::string leading_number_text(std::string_view token) {
  size_t end = 0;
  if (end < token.size() && (token[end] == '-' || token[end] == '+')) ++end;
  while (end < token.size() && ((token[end] >= '0' && token[end] <= '9') || token[end] == '.'))
    ++end;
  return std::string(token.substr(0, end));
}

}  // namespace

bool units_column_names(const std::string& line) {
  const std::string upper = kestrine::base::ascii_upper(line);
  return upper.starts_with("C1_LINE") || upper.starts_with("READINGID");
}

void decode_units_lines(HeaderScan& scan) {
  scan.current_line.clear();
  scan.units_array_line = 3;
  for (int32_t n = 1; n <= std::min(scan.line_counter, kHeaderLineStore); ++n)
    if (kestrine::base::ascii_upper(scan.header_line(n).substr(0, 5)) == "ARRAY") {
      scan.units_array_line = n;
      break;
    }
  bool dip3d = false;
  for (int32_t n = 1; n <= std::min(scan.line_counter, kHeaderLineStore); ++n) {
    const std::string upper = kestrine::base::ascii_upper(scan.header_line(n));
    if (upper.starts_with("3DIP") || upper.starts_with("ARRAY: 3D")) dip3d = true;
  }
  import_state().column_header_flags.dip3d_file = dip3d;
  if (dip3d) return;
  for (;;) {
    scan.file.clear();
    const std::istream::pos_type position = scan.file.tellg();
    const std::string line = trimmed(scan.read_uncounted());
    if (units_column_names(line)) {
      // The column names: the data reader reads this line again.
      scan.file.clear();
      scan.file.seekg(position);
      scan.current_line.clear();
      return;
    }
    ++scan.line_counter;
    scan.store(line, true);
    if (!holds(line, ":")) {
      scan.current_line = line;
      return;
    }
  }
}

void decode_units_array(const HeaderScan& scan) {
  set_array_from_words(kestrine::base::ascii_upper(scan.header_line(scan.units_array_line)),
                       {{"DIPOLE-DIPOLE", db::code(SurveyType::DipoleDipole)},
                        {"POLE-DIPOLE", db::code(SurveyType::PoleDipole)},
                        {"POLE-POLE", db::code(SurveyType::PolePole)},
                        {"GRADIENT", db::code(SurveyType::GradientArray)}});
}

void decode_units_windows(HeaderScan& scan) {
  processing::TimeWindowSet& set = processing::current_window_set();
  const int32_t last = std::min(scan.line_counter, kHeaderLineStore);
  for (int32_t n = 1; n <= last; ++n) {
    const std::optional<std::string> token = first_token_after(scan.header_line(n), "Mx Delay:");
    if (!token) continue;
    const std::string number = leading_number_text(*token);
    if (!header_number(number)) stop_scan("The delay offset is invalid : " + *token);
    set.FirstDelay = header_required(number, "The delay offset is invalid : ");
    break;
  }
  for (int32_t n = 1; n <= last; ++n) {
    const std::string& line = scan.header_line(n);
    if (!holds(line, "Times=") && !holds(line, "Times:")) continue;
    const std::string key = holds(line, "Times=") ? "Times=" : "Times:";
    const std::string widths = trimmed(line.substr(line.find(key) + key.size()));
    if (widths_after_delay(widths) == 0) fail_decoding();
    break;
  }
  scan.current_line = scan.next_noncomment_line();
}

}  // namespace orvex::import
