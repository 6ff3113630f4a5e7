// The decay windows that the window columns of a file name: tracked while the columns are
// mapped, then settled into the window range and the current window set.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

struct WindowTracking {
  static constexpr int32_t kNoWindow = 999;
  int32_t lowest = kNoWindow;
  int32_t highest = 0;
  // 1 once a file numbers its first window 0, so that its windows count from 1.
  int32_t offset = 0;

  // A numbered window column: returns its window number with the offset applied. The
  // first window column numbered 0 sets the offset.
  int32_t numbered(int32_t number);
  // A window that joins the range as it stands (lettered windows, M1 and M2).
  void include(int32_t window);
};

// first_window_number and last_window_number of the column mapping, and NumWindows (and,
// for a single window, the Mx window) of the current window set. With
// `range_from_columns` clear and a window set given by the header, only the window
// numbers move.
void settle_window_range(const WindowTracking& windows, bool range_from_columns);

// Where columns give the widths of some windows, the windows whose values a column gives
// with neither a width column nor a width in the current window set: the refusal that
// names them and says what the user can do; empty when every such window has a width.
std::string windows_without_width_message();

}  // namespace orvex::import
