#include "import/readers/columns/header/header_windows.h"

#include "import/import_state.h"
#include "import/readers/columns/header/header_scan.h"
#include "processing/window_sets/time_window_set.h"
#include "processing/processing_state.h"
#include "util/parsing/text_tokens.h"

#include "base/number_format.h"

namespace orvex::import {

namespace {

constexpr size_t kMaxWidths = 64;

void set_window_numbers(int32_t n) {
  ColumnMapping& m = import_state().column_mapping;
  m.first_window_number = 1;
  m.last_window_number = n;
}

}  // namespace

int32_t widths_after_delay(std::string text) {
  std::vector<float> widths;
  text = trimmed(text);
  while (!text.empty() && widths.size() < kMaxWidths && text.front() >= '0' &&
         text.front() <= '9') {
    const std::string token = util::next_token(text);
    text = trimmed(text);
    const std::optional<double> width = header_number(token);
    if (!width) break;
    widths.push_back(static_cast<float>(*width));
  }
  if (widths.empty()) return 0;
  processing::TimeWindowSet& set = processing::current_window_set();
  std::vector<float> centres;
  float centre = set.FirstDelay;
  float previous = 0;
  for (const float width : widths) {
    centre += (previous + width) / 2;
    centres.push_back(centre);
    previous = width;
  }
  const int32_t n = static_cast<int32_t>(widths.size());
  processing::set_windows(set, std::move(centres), std::move(widths));
  set_window_numbers(n);
  return n;
}

void windows_from_times(std::vector<float> start, std::vector<float> end, bool ratios) {
  const size_t n = start.size();
  if (end.size() < n) fail_decoding();
  end.resize(n);
  ColumnHeaderValues& values = import_state().column_header_values;
  if (ratios) {
    std::vector<float> overlap(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) {
      const float span = end[i + 1] - start[i];
      if (span == 0) fail_decoding();
      overlap[i] = (end[i] - start[i + 1]) / span;
    }
    values.window_overlap_ratios = std::move(overlap);
  } else {
    // Ratios of an earlier file's header must not pass for this one's.
    values.window_overlap_ratios.clear();
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    end[i] = (end[i] + start[i + 1]) / 2;
    start[i + 1] = end[i];
  }
  std::vector<float> centres(n), widths(n);
  for (size_t i = 0; i < n; ++i) {
    centres[i] = (start[i] + end[i]) / 2;
    widths[i] = end[i] - start[i];
  }
  values.window_start_times = start;
  values.window_end_times = end;
  processing::set_windows(processing::current_window_set(), std::move(centres), std::move(widths));
  set_window_numbers(static_cast<int32_t>(n));
}

void windows_from_delays(const std::vector<float>& delays) {
  const size_t n = delays.size();
  std::vector<float> widths(n, 0.0f);
  for (size_t i = 0; i + 1 < n; ++i) widths[i] = delays[i + 1] - delays[i];
  if (n > 1) widths[n - 1] = widths[n - 2];
  processing::set_windows(processing::current_window_set(), delays, std::move(widths));
}

void harmonic_windows(int32_t n, float base_frequency) {
  processing::TimeWindowSet& set = processing::current_window_set();
  const size_t count = static_cast<size_t>(std::max(n, 0));
  std::vector<float> centres(count, 0.0f), widths(count, 0.0f);
  for (size_t i = 1; i < count; ++i) {
    centres[i] = base_frequency * static_cast<float>(2 * i - 1);
    widths[i] = 2 * base_frequency;
  }
  set.FirstDelay = base_frequency;
  set.Name = "Vulcan_CSEM_" + kestrine::base::fixed_text(base_frequency, 1) + "Hz";
  processing::set_windows(set, std::move(centres), std::move(widths));
}

}  // namespace orvex::import
