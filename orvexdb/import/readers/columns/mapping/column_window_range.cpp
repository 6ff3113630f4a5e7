#include "import/readers/columns/mapping/column_window_range.h"

#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvex::import {

int32_t WindowTracking::numbered(int32_t number) {
  int32_t n = number + offset;
  if (n < lowest) {
    if (lowest == kNoWindow && n == 0) {
      offset = 1;
      n = 1;
    }
    lowest = n;
  }
  highest = std::max(highest, n);
  return n;
}

void WindowTracking::include(int32_t window) {
  lowest = std::min(lowest, window);
  highest = std::max(highest, window);
}

namespace {

// The window lists hold at least NumWindows values, so the readers may index every window.
void keep_lists_for_count(processing::TimeWindowSet& set) {
  const size_t n = static_cast<size_t>(std::max(set.NumWindows, 0));
  if (set.Windows.size() < n) set.Windows.resize(n, 0.0f);
  if (set.Widths.size() < n) set.Widths.resize(n, 0.0f);
}

// A column gives the windows' widths, or the Mx window's width beside its start.
bool window_times_mapped(const ColumnMapping& m) {
  return m.mapped(field_code::kMxWidth) || field_code::window_widths_mapped(m);
}

}  // namespace

void settle_window_range(const WindowTracking& windows, bool range_from_columns) {
  ColumnMapping& m = import_state().column_mapping;
  processing::TimeWindowSet& set = processing::current_window_set();
  if (range_from_columns || set.NumWindows == 0) {
    if (windows.lowest < windows.highest) {
      m.first_window_number = windows.lowest;
      m.last_window_number = windows.highest;
      set.NumWindows = windows.highest - windows.lowest + 1;
      keep_lists_for_count(set);
      return;
    }
    // No window column: the file gives no windows, and none is made for it (a set of the
    // import's Mx window would be stored as the instrument's).
    if (windows.lowest == WindowTracking::kNoWindow) {
      m.first_window_number = m.last_window_number = 1;
      set.NumWindows = 0;
      return;
    }
    // All window columns of one number: the import's Mx window is the one window, which
    // the summary names unless the rows give its delay and width.
    const ImportOptions& o = import_options();
    m.first_window_number = m.last_window_number = set.NumWindows = 1;
    set.FirstDelay = o.import_mx_start;
    keep_lists_for_count(set);
    set.Widths[0] = o.import_mx_end - o.import_mx_start;
    set.Windows[0] = (o.import_mx_end + o.import_mx_start) / 2;
    if (!window_times_mapped(m))
      import_state().window_from_import_mx = std::pair{o.import_mx_start, o.import_mx_end};
    return;
  }
  if (windows.lowest == m.first_window_number) return;
  if (windows.lowest == WindowTracking::kNoWindow && set.NumWindows <= 0) {
    m.first_window_number = m.last_window_number = set.NumWindows = 1;
    keep_lists_for_count(set);
    return;
  }
  m.first_window_number = windows.lowest;
  m.last_window_number = set.NumWindows + windows.lowest - 1;
}

std::string windows_without_width_message() {
  const ColumnMapping& m = import_state().column_mapping;
  const processing::TimeWindowSet& set = processing::current_window_set();
  const int32_t count = m.last_window_number - m.first_window_number + 1;
  bool any_width = false;
  std::vector<int32_t> lacking;
  for (int32_t w = 1; w <= count; ++w) {
    if (m.mapped(field_code::window_width_code(m, w))) {
      any_width = true;
      continue;
    }
    const bool set_width = w <= set.NumWindows && std::size_t(w) <= set.Widths.size() &&
                           set.Widths[std::size_t(w - 1)] > 0;
    if (m.mapped(field_code::window_value_code(m, w)) && !set_width) lacking.push_back(w);
  }
  if (!any_width || lacking.empty()) return {};
  const auto value_name = [&](int32_t w) {
    return m.column_names[std::size_t(
        m.field_code_column[std::size_t(field_code::window_value_code(m, w))])];
  };
  // The windows in runs: "3 to 20 (M3 to M20)", "5 (M5)".
  std::string runs;
  for (std::size_t i = 0; i < lacking.size();) {
    std::size_t j = i;
    while (j + 1 < lacking.size() && lacking[j + 1] == lacking[j] + 1) ++j;
    if (!runs.empty()) runs += ", ";
    runs += lacking[i] == lacking[j]
                ? std::to_string(lacking[i]) + " (" + value_name(lacking[i]) + ")"
                : std::to_string(lacking[i]) + " to " + std::to_string(lacking[j]) + " (" +
                      value_name(lacking[i]) + " to " + value_name(lacking[j]) + ")";
    i = j + 1;
  }
  return "The time windows have not been read from the file. You need to select the windows to "
         "use before importing the data.\r\n" +
         std::string(lacking.size() == 1 ? "Window " : "Windows ") + runs +
         (lacking.size() == 1 ? " has" : " have") +
         " no width column, while the file gives the widths of its other windows. Give every "
         "window its width column, or set the width columns to Ignore in the data definitions "
         "and choose the file's windows in Time Windows.";
}

}  // namespace orvex::import
