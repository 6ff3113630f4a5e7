// The current cell of the display grid as the repeat displays see it.
#pragma once

#include "display/display_state.h"

#include <cstdint>

namespace orvex::display {

// First and last display reading of the current cell; false when the current point or
// level lies outside the grid or the cell is empty (first index below 1).
inline bool current_cell_range(int32_t& first, int32_t& last) {
  const DisplayState& s = display_state();
  if (s.current_plot_point < 1 || s.current_plot_point > s.plot_point_count ||
      s.current_level < 1 || s.current_level > s.level_count)
    return false;
  first = s.cell_reading_range(s.current_level, s.current_plot_point, 1);
  last = s.cell_reading_range(s.current_level, s.current_plot_point, 2);
  return first >= 1;
}

// Sets display_updating for its lifetime and clears it at the end, whatever it was
// before: the flag is a plain flag, and the editor's operations end by clearing it.
class DisplayUpdating {
 public:
  DisplayUpdating() { display_state().display_updating = true; }
  ~DisplayUpdating() { display_state().display_updating = false; }
  DisplayUpdating(const DisplayUpdating&) = delete;
  DisplayUpdating& operator=(const DisplayUpdating&) = delete;
};

}  // namespace orvex::display
