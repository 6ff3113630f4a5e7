// The header of a Geoterrex block: keyword lines for the receiver, date, project,
// operator, line with its first delay, and dipole with its window width.
#include "import/readers/dump/dump_reader_checks.h"
#include "db/readings/survey_types.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/dump/dump_header_values.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "processing/processing_state.h"

#include "base/text.h"
#include "text/text_basics.h"

#include <stdexcept>

namespace orvex::import {

namespace {

std::string after_colon(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos
             ? line
             : kestrine::text::trim(std::string_view(line).substr(colon + 1));
}

// The value behind the colon up to its first blank; a value must be followed by more.
std::string first_word(const std::string& line) {
  const std::string text = after_colon(line);
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) throw std::invalid_argument("The header value stands alone");
  return text.substr(0, blank);
}

std::string after_dash(const std::string& line) {
  const std::string text = after_colon(line);
  const size_t dash = text.find('-');
  return dash == std::string::npos ? text
                                   : kestrine::text::trim(std::string_view(text).substr(dash + 1));
}

bool begins_with(const std::string& line, std::string_view keyword) {
  return kestrine::base::ascii_upper(line.substr(0, keyword.size())) == keyword;
}

void take_line(const std::string& line) {
  ImportState& st = import_state();
  const std::string label = first_word(line);
  const std::string delay = after_dash(line);
  ImportDipole& rx = st.import_rx_dipole;
  ImportDipole& tx = st.import_tx_dipole;
  if (rx.LineFixed == 0) {
    take_file_line(label, rx.Line, rx.LineNumber);
    tx.Line = tx.Line2 = rx.Line2 = rx.Line;
    tx.LineNumber = tx.Line2Number = rx.Line2Number = rx.LineNumber;
  }
  processing::current_window_set().FirstDelay =
      static_cast<float>(required_number(delay, "delay time is invalid "));
}

void take_dipole(const std::string& line) {
  const std::string spacing_text = first_word(line);
  const std::string width_text = after_dash(line);
  const double spacing = required_number(spacing_text, "A Spacing is invalid : ");
  if (spacing <= 0) throw ReaderStop("A Spacing is not positive : " + spacing_text);
  float& a = import_state().survey_a_spacing;
  if (a == 0) a = static_cast<float>(spacing);
  const float width = static_cast<float>(required_number(width_text, "delay time is invalid "));
  processing::TimeWindowSet& set = processing::current_window_set();
  const size_t n = static_cast<size_t>(set.NumWindows);
  set.Widths.assign(n, width);
  set.Windows.assign(n, 0.0f);
  for (size_t k = 0; k < n; ++k)
    set.Windows[k] = k == 0 ? set.Widths[0] / 2 + set.FirstDelay
                            : (set.Widths[k - 1] + set.Widths[k]) / 2 + set.Windows[k - 1];
  db::ReadingWithTexts& r = db::current_reading();
  r.MxStart = import_options().import_mx_start;
  r.MxEnd = import_options().import_mx_end;
}

}  // namespace

void decode_geoterrex_header(int32_t& line_index) {
  db::ReadingWithTexts& r = db::current_reading();
  const auto& lines = dump_reader_state().import_block_lines;
  for (line_index = 1; static_cast<size_t>(line_index) <= lines.size(); ++line_index) {
    const std::string line = kestrine::text::trim(lines[static_cast<size_t>(line_index - 1)]);
    if (line.find("Tx   -") != std::string::npos) continue;
    if (const size_t rx = line.find("Rx   -"); rx != std::string::npos) {
      const size_t from = rx + 7;
      if (from > line.size()) throw std::out_of_range("The receiver line ends at its dash");
      r.RxModel = kestrine::text::trim(std::string_view(line).substr(from));
    } else if (begins_with(line, "DATE")) {
      // The date is only checked: this format gives its readings no date.
      year_first_date(after_colon(line));
    } else if (begins_with(line, "PROJECT")) {
      r.JobNumber = first_word(line);
    } else if (begins_with(line, "OPERATOR")) {
      r.Operator = after_colon(line);
    } else if (begins_with(line, "LINE")) {
      take_line(line);
    } else if (begins_with(line, "DIPOLE")) {
      take_dipole(line);
    }
  }
  const int32_t chosen = import_options().import_survey_type;
  if (chosen != 0) {
    r.SurveyType = chosen;
    r.ArrayTypeName = db::array_type_name(chosen);
    import_options().import_array_name = r.ArrayTypeName;
  } else {
    r.SurveyType = db::code(db::SurveyType::DipoleDipole);
    r.ArrayTypeName = "Dipole-Dipole";
  }
}

}  // namespace orvex::import
