#include "export/selection/selection_choices.h"

#include "export/output_window_state.h"
#include "export/twod/line_pair_names.h"
#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/window/output_entries.h"
#include "processing/processing_state.h"

#include <utility>

namespace orvex::output {

SelectionChoices selection_choices(const OutputWindow& window, const processing::NodeTree* tree,
                                   int32_t data_type, int32_t survey_type) {
  const OutputWindowState& state = output_window_state();
  const OutputWindowControls& c = window.controls;
  SelectionChoices s;
  SelectionConditionInputs& in = s.condition;
  in.current_data_type = data_type;
  in.current_survey_type = survey_type;
  in.survey_type_count = state.survey_type_count;
  in.has_tem_data = state.has_tem_data;
  in.used_window_set_count = state.used_window_set_count;
  in.data_sense_chosen = c.data_sense.index >= 0;
  in.data_sense_data = c.data_sense.chosen_data();
  in.data_sense_count = static_cast<int32_t>(c.data_sense.items.size());
  in.dipole_values = window.dipole_values;
  in.dipole_selected = window.dipole_selected;
  in.selected_dipole_count = window.selected_dipole_count;
  s.tree = tree;
  s.resistivity_only = c.output_data.index == 1;
  s.ignore_fixed_electrodes = checked_flag(c.command.ignore_fixed_electrode);
  s.use_output_transform = window.use_output_transform;
  s.output_transform = window.output_transform;
  // The "Area Selection" rectangle as it stands at the press: the window may draw another
  // while the run yields.
  s.clip_min_x = state.clip_min_x;
  s.clip_max_x = state.clip_max_x;
  s.clip_min_y = state.clip_min_y;
  s.clip_max_y = state.clip_max_y;
  s.mx_start = processing::current_window_set().MxStart;
  s.mx_end = processing::current_window_set().MxEnd;
  // A window the load has not filled holds what its caller put in it.
  s.readings_own_windows = window.readings_windows.filled && window.shows_readings_windows();
  s.chosen_windows = window.chosen_windows_note();
  return s;
}

OutputWindowChoices output_window_choices(const OutputWindow& window) {
  const OutputWindowControls& c = window.controls;
  OutputWindowChoices choices;
  choices.null_chi_factor = checked_flag(c.output_errors.null_chi);
  choices.cell_split = c.command.cell_split;
  choices.data_sense_text = c.data_sense.text();
  choices.array_type_text = c.array_type.text();
  choices.directory_name = c.command.directory_name;
  choices.initial_resistivity = c.res_ini;
  choices.use_existing_mesh_file =
      window.ubc3d_panel.state.is_checked("Check_UBC_use_existing_mesh_file");
  choices.mesh_boxes = static_cast<const InversionMeshBoxes&>(output_window_state());
  choices.definition_values = definition_window_values(window);
  const UBC3DInversionDefinitions& models = output_window_state().ubc3d_definitions;
  choices.ubc2d_res_initial = models.ubc_res_initial_value[1];
  choices.ubc2d_res_reference = models.ubc_res_ref[1];
  choices.ubc2d_chg_initial = models.ubc_chg_ini[1];
  choices.ubc2d_chg_reference = models.ubc_chg_ref[1];
  return choices;
}

SelectionChoices choices_with_chosen_line(const OutputRequest& request) {
  SelectionChoices choices = request.selection;
  if (request.line_pair) {
    choices.chosen_line = {request.line_pair->TxLine, request.line_pair->RxLine};
  } else if (!request.line_entry.empty() && request.line_entry != "All Lines") {
    SelectionChoices::ChosenLine line;
    parse_line_entry(request.line_entry, line.rx_line, line.tx_line);
    choices.chosen_line = std::move(line);
  }
  return choices;
}

}  // namespace orvex::output
