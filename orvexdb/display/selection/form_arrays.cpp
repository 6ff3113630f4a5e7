#include "display/selection/form_arrays.h"

#include "display/readings/display_load.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/selection/selection_handlers.h"
#include "view/view_state.h"

namespace orvex::display {

void clear_saved_node_choices() {
  view::SavedDisplaySelection& saved = view::view_state().saved_display_selection;
  for (size_t i = 0; i < 2; ++i) {
    saved.saved_rx_lines[i].clear();
    saved.saved_tx_lines[i].clear();
  }
  saved.saved_file_name.clear();
}

void clear_form_arrays() {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  DisplayControls& c = display_controls();
  c.Combo_data_type.clear();
  c.Combo_frequency.clear();
  c.Combo_array.clear();
  v.display_survey_type = -1;
  v.current_plot_point = v.current_level = -1;
  s.crossplot_current = s.crossplot_point_current = false;
  c.Combo_reading_sense.clear();
  v.selected_reading_sense = -999;
  for (int i = 0; i < 2; ++i) {
    c.Combo_Rx_line[static_cast<size_t>(i)].clear();
    c.Combo_Tx_line[static_cast<size_t>(i)].clear();
    v.selected_rx_line_indices[static_cast<size_t>(i)] = -1;
    v.selected_tx_line_indices[static_cast<size_t>(i)] = -1;
  }
  c.Combo_Rx_dipole.clear();
  v.selected_rx_dipole_index = -1;
  c.Combo_time_windows.clear();
  v.selected_time_windows_index = -1;
  c.Combo_component.clear();
  v.display_component = -1;
  c.Combo_file_list.clear();
  v.selected_file_id = -1;
  clear_saved_node_choices();
  clear_graphics_display();
  if (c.Combo_view.index() >= 0) apply_view(c.Combo_view.index());
  v.display_view = c.Combo_view.index();
}

}  // namespace orvex::display
