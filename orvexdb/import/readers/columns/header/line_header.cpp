#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/header/header_windows.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>

namespace orvex::import {

namespace {

constexpr double kNotGiven = -99999;

bool east_west(const std::string& label) {
  return label.empty() || label.ends_with('E') || label.ends_with('W');
}

std::optional<double> number_after(const std::string& m, std::string_view key) {
  const std::optional<std::string> token = first_token_after(m, key);
  if (!token) return std::nullopt;
  return header_number(*token);
}

// A key the header lacks leaves the spacing as the import has it.
void decode_spacing(const std::string& m) {
  float& spacing = import_state().survey_a_spacing;
  if (std::optional<std::string> token = first_token_after(m, "DIPOLE")) {
    if (*token == "UNITS") {
      spacing = 0;
    } else {
      const float a =
          positive_number(*token, "A Spacing is invalid : ", "A Spacing is not positive : ");
      if (spacing == 0) spacing = a;
    }
  }
  db::current_reading().Dipole = spacing;
}

void decode_delay_and_widths(const std::string& m) {
  const char* key = holds(m, "T=") ? "T=" : holds(m, "T:") ? "T:" : nullptr;
  if (key == nullptr) return;
  std::string text = trimmed(m.substr(m.find(key) + 2));
  const std::string delay = util::next_token(text);
  processing::TimeWindowSet& set = processing::current_window_set();
  set.FirstDelay = header_required(delay, "The delay offset is invalid : ");
  if (widths_after_delay(text) > 0) return;
  // A delay without widths: one window, whose width the header does not give.
  const float width = set.Widths.empty() ? 0.0f : set.Widths.front();
  processing::set_windows(set, {width / 2 + set.FirstDelay}, {width});
  import_state().column_mapping.first_window_number = 1;
  import_state().column_mapping.last_window_number = 1;
}

// Remote electrodes of pole arrays, unless the import window fixed them.
void decode_fixed_electrodes(const std::string& m) {
  ImportOptions& o = import_options();
  const ImportState& s = import_state();
  const std::string array = trimmed(o.import_array_name);
  if ((array == "Pole-Dipole" || array == "Pole-Pole") && o.import_fixed_tx_station == kNotGiven) {
    const bool ew = east_west(s.import_tx_dipole.Line);
    if (std::optional<double> x = number_after(m, "T2X:")) {
      double& target = ew ? o.import_fixed_tx_line : o.import_fixed_tx_station;
      target = *x;
      scale_import_value(0, target);
    }
    if (std::optional<double> y = number_after(m, "T2Y:")) {
      double& target = ew ? o.import_fixed_tx_station : o.import_fixed_tx_line;
      target = *y;
      scale_import_value(1, target);
    }
  }
  if ((array == "Dipole-Pole" || array == "Pole-Pole") && o.import_fixed_rx_station == kNotGiven) {
    const bool ew = east_west(s.import_rx_dipole.Line);
    if (std::optional<double> x = number_after(m, "R2X:"))
      (ew ? o.import_fixed_rx_line : o.import_fixed_rx_station) = *x;
    if (std::optional<double> y = number_after(m, "R2Y:"))
      (ew ? o.import_fixed_rx_station : o.import_fixed_rx_line) = *y;
  }
}

// The marker with its ARRAY item blanked out, for the other keys: the value of
// "ARRAY=DIPOLE-DIPOLE" names the array (the scan reads it) and holds no DIPOLE key.
std::string without_array_item(std::string m) {
  const size_t at = m.find("ARRAY");
  if (at == std::string::npos) return m;
  size_t end = std::min(at + 6, m.size());  // the key and its separator
  while (end < m.size() && (m[end] == ' ' || m[end] == '\t')) ++end;
  while (end < m.size() && m[end] != ' ' && m[end] != '\t' && m[end] != ',' && m[end] != ';' &&
         m[end] != '\'')
    ++end;
  m.replace(at, end - at, end - at, ' ');
  return m;
}

}  // namespace

void decode_line_header(HeaderScan& scan) {
  const std::string m = without_array_item(scan.marker);
  decode_spacing(m);
  decode_delay_and_widths(m);
  decode_fixed_electrodes(m);
  if (std::optional<double> depth = number_after(m, "OFFSETDEPTH:"))
    import_state().column_header_values.import_offset_depth = static_cast<float>(*depth);
  scan.current_line = scan.next_noncomment_line();
  if (scan.current_line.starts_with("NUMTIMES")) decode_numtimes_header(scan);
}

void decode_numtimes_header(HeaderScan& scan) {
  import_state().column_header_flags.keyword_header_file = true;
  db::ReadingWithTexts& r = db::current_reading();
  std::string items = scan.current_line;
  while (!trimmed(items).empty()) {
    std::string value;
    const std::string name = util::next_definition_item('=', items, value);
    if (name == "MXSTART") r.MxStart = static_cast<float>(util::leading_number(value));
    if (name == "MXEND") r.MxEnd = static_cast<float>(util::leading_number(value));
    // NUMTIMES is taken again from the start-time line that follows.
  }
  const std::string start_line = scan.next_noncomment_line();
  const std::string end_line = scan.next_noncomment_line();
  std::vector<float> start, end;
  decode_time_lines(start_line, end_line, start, end);
  windows_from_times(std::move(start), std::move(end), true);
  scan.current_line = scan.next_noncomment_line();
}

}  // namespace orvex::import
