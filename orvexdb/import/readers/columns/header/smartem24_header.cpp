#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/array_types.h"
#include "import/readers/columns/header/header_windows.h"
#include "processing/processing_state.h"

#include "base/text.h"

namespace orvex::import {

namespace {

// The values after the first "=" of a time line: N of them, as numbers.
std::vector<float> times(const std::vector<std::string>& values, size_t n) {
  if (values.size() < n) fail_decoding();
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = decoded_number(values[i]);
  return out;
}

}  // namespace

// Start times, end times and the column names follow the marker in three lines.
void decode_smartem24_array(const HeaderScan& scan) {
  const std::string config = kestrine::base::ascii_upper(scan.header_line(2));
  // A header without CONFIG names no array: the reading keeps its own.
  if (std::optional<std::string> name = first_token_after(config, "CONFIG"))
    set_reading_array(db::array_type_code_any_case(*name));
}

void decode_smartem24_windows(HeaderScan& scan) {
  std::vector<float> start, end;
  decode_time_lines(scan.header_line(4), scan.header_line(5), start, end);
  windows_from_times(std::move(start), std::move(end), true);
  scan.current_line = scan.header_line(3);
}

void decode_time_lines(const std::string& start_line, const std::string& end_line,
                       std::vector<float>& start, std::vector<float>& end) {
  const std::string start_text = text_after(start_line, '=');
  const std::vector<std::string> starts = split_values(start_text);
  if (starts.empty()) stop_scan("The number of windows is invalid : " + start_text);
  processing::current_window_set().FirstDelay =
      header_required(starts[0], "The delay offset is invalid : ");
  start = times(starts, starts.size());
  end = times(split_values(text_after(end_line, '=')), starts.size());
}

}  // namespace orvex::import
