#include "processing/display_reset.h"

#include "processing/processing_state.h"
#include "view/view_state.h"

namespace orvex::processing {

void clear_database_form() {
  ProcessingState& state = processing_state();
  if (DatabaseForm* form = state.database_form) {
    using C = FormControl;
    form->erase(C::Picture_site_map);
    form->clear_all(C::Grapher32_data);
    form->clear_all(C::Grapher_res);
    form->clear_all(C::Grapher_mx);
    form->set_visible(C::Grid_station_values, true);
    form->set_visible(C::Grapher_res, true);
    form->set_visible(C::Grapher_mx, true);
    form->clear_all(C::Grapher_electrodes);
    form->set_visible(C::Grapher_electrodes, true);
    form->clear_all(C::qzGraph_inversion_RMS);
    form->set_visible(C::qzGraph_inversion_RMS, false);
    form->clear_all(C::qzGraph_EM_profile);
    form->set_visible(C::qzGraph_EM_profile, false);
    form->set_visible(C::Picture_EM_model, false);
    form->set_visible(C::VScroll_EM_scale, false);
    form->set_visible(C::Check_EM_inversion_config, false);
    if (view::view_state().em_inversion_config_open) form->unload_em_inversion_config();
    form->clear_cells(C::Grid_station_values);
    form->set_visible(C::Picture_database, true);
    form->set_program_label(2, "");
    form->set_program_label(3, "");
  }
  state.current_stage_name.clear();
  if (DatabaseForm* form = state.database_form)
    form->set_visible(FormControl::Splitter_database, false);
  reset_display_arrays();
}

void reset_display_arrays() {
  ProcessingState& state = processing_state();
  // Readers size the lists from NumWindows before use.
  state.current_window_set.Windows.clear();
  state.current_window_set.Widths.clear();
  state.decay_matrix = DecayMatrix{};
  state.em_curve_values.clear();
  state.em_curve_means.clear();
  for (const auto& empty : state.display_array_resets)
    if (empty) empty();
}

}  // namespace orvex::processing
