#include "import/tem/tem_windows.h"

#include "import/tem/tem_import_state.h"
#include "import/tem/tem_text.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvex::import {

namespace {

// Each set doubles its width every `group` windows and packs the windows end to end.
struct SirotemSet {
  int32_t windows;
  float first_width;  // ms
  int32_t group;
  float first_centre;  // ms
};

constexpr SirotemSet kSirotemSets[] = {
    {53, 0.05f, 4, 0.05f},  // composite
    {53, 0.05f, 5, 0.05f},  // early
    {50, 0.4f, 5, 0.487f},  // any other
};

// The times after the first "=" of the line, read as numbers.
std::vector<double> window_times(std::string_view line) {
  const size_t equals = line.find('=');
  std::vector<double> times;
  if (equals == std::string_view::npos) return times;
  for (const std::string& t : tem_line_tokens(line.substr(equals + 1), kMaxTemWindows, "windows"))
    times.push_back(util::leading_number(t));
  return times;
}

}  // namespace

void set_sirotem_windows(int32_t set) {
  if (set < 1 || set > 3) return;
  const SirotemSet& s = kSirotemSets[set - 1];
  TemImportState& state = tem_import_state();
  float centre = s.first_centre;
  float previous_width = 0;
  for (int32_t i = 1; i <= s.windows; ++i) {
    const float width = s.first_width * std::ldexp(1.0f, (i - 1) / s.group);
    if (i > 1) centre = centre + (previous_width + width) / 2;
    state.tem_window_centres[static_cast<size_t>(i - 1)] = centre;
    state.tem_window_widths[static_cast<size_t>(i - 1)] = width;
    previous_width = width;
  }
}

void read_tem_window_starts(std::string_view line) {
  TemImportState& s = tem_import_state();
  const std::vector<double> times = window_times(line);
  for (size_t i = 0; i < times.size(); ++i) s.tem_window_centres[i] = static_cast<float>(times[i]);
}

void read_tem_window_ends(std::string_view line) {
  TemImportState& s = tem_import_state();
  const std::vector<double> times = window_times(line);
  for (size_t i = 0; i < times.size(); ++i) {
    const float width = static_cast<float>(times[i]) - s.tem_window_centres[i];
    s.tem_window_widths[i] = width;
    s.tem_window_centres[i] = s.tem_window_centres[i] + width / 2;
  }
}

}  // namespace orvex::import
