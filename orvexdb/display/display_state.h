// What only the display windows keep: the panel settings, the CSEM selectors and the
// windows' up-to-date and busy flags. The view model they show (the display selection,
// the display readings, the axes, the display grid and its colouring, the current point
// and repeat) is view/view_state.h, which the layers below the display read as well. One
// instance lives from start-up to exit, reached through display_state();
// reset_display_state() gives the start-up values.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::display {

struct DisplayState {
  // ---- panels and colours ----
  int32_t panel_count = 0;
  int32_t active_panel_index = 0;
  int32_t display_window_index = 0;
  int32_t display_csem_slot = 0;
  std::array<int32_t, 33> colour_section_display_mode{};

  // ---- flags (true is -1) ----
  bool display_updating = false;
  bool node_display_busy = false;
  bool restoring_selections = false;
  bool crossplot_current = false;
  bool crossplot_point_current = false;
  bool line_stats_open = false;
};

DisplayState& display_state();
void reset_display_state();

}  // namespace orvex::display
