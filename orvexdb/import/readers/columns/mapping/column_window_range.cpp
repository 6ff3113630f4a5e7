#include "import/readers/columns/mapping/column_window_range.h"

#include "import/import_options.h"
#include "import/import_state.h"
#include "processing/processing_state.h"

#include <algorithm>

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
  constexpr int32_t kMxWidth = 53, kFirstWidth = 64, kLastWidth = 127;
  if (m.field_code_column[kMxWidth] > 0) return true;
  for (int32_t code = kFirstWidth; code <= kLastWidth; ++code)
    if (m.field_code_column[std::size_t(code)] > 0) return true;
  return false;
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

}  // namespace orvex::import
