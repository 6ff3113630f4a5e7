#include "display/repeats/repeat_editor_state.h"

namespace orvex::display {

RepeatEditorState& repeat_editor_state() {
  static RepeatEditorState state;
  return state;
}

void reset_repeat_editor_state() {
  RepeatEditorState& s = repeat_editor_state();
  RepeatEditorState fresh;
  fresh.Grapher32_data = s.Grapher32_data;
  fresh.Grapher_res = s.Grapher_res;
  fresh.Grapher_mx = s.Grapher_mx;
  fresh.Grapher_electrodes = s.Grapher_electrodes;
  fresh.repeat_grid_filled = s.repeat_grid_filled;
  fresh.repeat_controls_shown = s.repeat_controls_shown;
  fresh.Grid_station_values.width_twips = s.Grid_station_values.width_twips;
  s = std::move(fresh);
}

}  // namespace orvex::display
