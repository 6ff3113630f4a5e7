// The current cell of the display grid as the repeat displays see it.
#pragma once

#include "display/updating_scope.h"
#include "view/view_state.h"

#include <cstdint>

namespace orvex::display {

// First and last display reading of the current cell; false when the current point or
// level lies outside the grid or the cell is empty (first index below 1).
inline bool current_cell_range(int32_t& first, int32_t& last) {
  const view::ViewState& s = view::view_state();
  if (s.current_plot_point < 1 || s.current_plot_point > s.plot_point_count ||
      s.current_level < 1 || s.current_level > s.level_count)
    return false;
  first = s.cell_reading_range(s.current_level, s.current_plot_point, 1);
  last = s.cell_reading_range(s.current_level, s.current_plot_point, 2);
  return first >= 1;
}

// The editor's routines run inside the display's refresh and inside one another: each
// marks the display as updated for its lifetime and puts the previous mark back.
using DisplayUpdating = UpdatingScope;

}  // namespace orvex::display
