#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/header/header_windows.h"
#include "processing/processing_state.h"

#include "base/text.h"

namespace orvex::import {

namespace {

constexpr std::string_view kWindowKey = "$TWCFG(1).TWIN";

void decode_survey_array(const std::string& line) {
  const ImportOptions& o = import_options();
  const std::string name = trimmed(text_after(line, '='));
  set_reading_array(o.import_survey_type != 0 ? o.import_survey_type
                                              : db::array_type_code_any_case(name));
  import_options().import_array_name = db::current_reading().ArrayTypeName;
}

void decode_spacing(const std::string& line) {
  std::string text = text_after(line, '=');
  while (!text.empty() && !(text.back() >= '0' && text.back() <= '9')) text.pop_back();
  const float spacing =
      positive_number(text, "The A-spacing is invalid : ", "The A-spacing is not positive : ");
  import_state().survey_a_spacing = spacing;
  db::current_reading().Dipole = spacing;
}

void decode_frequency(const std::string& line) {
  import_state().column_header_values.base_frequency =
      positive_number(text_after(line, '='),
                      "The base frequency is invalid : ", "The base frequency is not positive : ");
}

// The start-time line (the Mx start first) and the end-time line that must follow it.
void decode_window_times(HeaderScan& scan, const std::string& line) {
  const std::string start_text = text_after(line, '=');
  const std::vector<std::string> starts = split_values(start_text);
  if (starts.empty()) stop_scan("The number of windows is invalid : " + start_text);
  if (starts.size() < 2) fail_decoding();  // an Mx start and no window
  db::ReadingWithTexts& r = db::current_reading();
  r.MxStart = header_required(starts[0], "The Mx start time is invalid : ");
  std::vector<float> start, end;
  for (size_t i = 1; i < starts.size(); ++i) start.push_back(decoded_number(starts[i]));
  const std::string end_line = scan.read_trimmed_line();
  if (!holds(kestrine::base::ascii_upper(end_line), kWindowKey))
    stop_scan("The window end times are missing");
  const std::vector<std::string> ends = split_values(text_after(end_line, '='));
  if (ends.size() != starts.size())
    stop_scan("The number of window end times does not match the start times");
  r.MxEnd = header_required(ends[0], "The Mx end time is invalid : ");
  for (size_t i = 1; i < ends.size(); ++i) end.push_back(decoded_number(ends[i]));
  windows_from_times(std::move(start), std::move(end), false);
}

}  // namespace

void decode_tdip_keywords(HeaderScan& scan) {
  while (!scan.at_end()) {
    const std::string line = scan.read_trimmed_line();
    if (!line.starts_with('$')) {
      if (!(db::current_reading().Dipole > 0)) stop_scan("The dipole spacing has not been defined");
      if (processing::current_window_set().NumWindows <= 0)
        stop_scan("The number of time windows has not been defined");
      return;
    }
    if (scan.line_counter > kHeaderLineStore) continue;
    scan.store(line, false);
    const std::string upper = kestrine::base::ascii_upper(line);
    if (holds(line, "$Survey.Array"))
      decode_survey_array(line);
    else if (holds(upper, "ASPACE") || holds(upper, "STN.INC"))
      decode_spacing(line);
    else if (holds(upper, "$TWCFG(1).TBIN.TXFREQ"))
      decode_frequency(line);
    else if (holds(upper, kWindowKey))
      decode_window_times(scan, line);
  }
}

}  // namespace orvex::import
