// The output window's handlers that make the options follow the user's choices: the
// format's options, the line, data-type and flag-value rules, the tabs, the error
// method, the output transform and the drop-down dipole list.
#include "export/window/output_window.h"

#include "base/scoped_flag.h"
#include "db/db_helpers.h"
#include "export/output_window_state.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"

namespace orvex::output {

namespace {

constexpr int32_t kUbc3dTab = 3;
constexpr int32_t kAreaTab = 2;

}  // namespace

void edit_point_transform(geometry::PointTransform& transform,
                          const std::function<void()>& show_dialog) {
  geometry::GeometryState& g = geometry::geometry_state();
  g.transform_dialog_cancelled = -1;
  g.dialog_transform = transform;
  if (show_dialog) show_dialog();
  if (g.transform_dialog_cancelled != 0) return;
  transform = g.dialog_transform;
  geometry::initialise_point_transform(transform);
}

const OutputWriter* OutputWindow::chosen_writer() const {
  const int32_t format = output_window_state().edited_options_.format_code;
  return find_output_writer(static_cast<OutputFormatCode>(format), services_.writers);
}

// The controls of each option group show as the chosen format's record says.
void OutputWindow::output_format_click() {
  const ListControl& list = controls.command.output_format;
  if (list.index < 0 || list.index >= static_cast<int32_t>(list.items.size())) return;
  edited_options().format_code = list.items[static_cast<size_t>(list.index)].data;
  static const OutputWriter kNoFormat{};
  const OutputWriter* chosen = chosen_writer();
  const OutputWriter& w = chosen != nullptr ? *chosen : kNoFormat;
  OutputOptionVisibility& v = controls.visible;
  // "RES3DINV parameters" holds "Include Inversion Errors", which then decides.
  const bool errors_always =
      w.shows(OutputOption::InversionErrors) && !w.shows(OutputOption::Res3dinvParameters);
  v.inversion_errors = errors_always || (w.shows(OutputOption::InversionErrors) &&
                                         controls.command.res3d_include_errors != 0);
  v.res3d_parameters = w.shows(OutputOption::Res3dinvParameters);
  // The other formats leave the box as it was.
  if (w.shows(OutputOption::NullChi))
    v.null_chi = true;
  else if (errors_always)
    v.null_chi = false;
  v.mesh_definitions = w.shows(OutputOption::MeshDefinitions);
  v.lateral_weighting = w.shows(OutputOption::LateralWeighting);
  v.model_frames = w.shows(OutputOption::MeshDefinitions);
  v.res2d_options = w.shows(OutputOption::Res2dinvOptions);
  v.output_inversion_results = w.shows(OutputOption::InversionResults);
  db::SurveyDatabase& survey = db::survey_database();
  controls.command.crosshole_inversion_visible =
      w.shows(OutputOption::CrossholeInversion) && survey.database.IsOpen() &&
      db::table_exists(survey.database, "Drillhole Collars") != 0;
  v.cell_split = w.shows(OutputOption::CellSplit);
  v.swap_electrodes = w.shows(OutputOption::SwapElectrodes);
  v.combine_reciprocals = w.shows(OutputOption::DownholeElectrodes);
  v.move_electrodes = w.shows(OutputOption::MoveElectrodes);
  v.use_old_versions = w.shows(OutputOption::OldRoutines);
  output_flag_values_click();
  v.output_secondary_caption = std::string(w.secondary_caption);
  // Only a UBC IP2D choice leaves the UBC 3-D tab; a tab chosen later follows
  // output_tab_click.
  if (w.code == OutputFormatCode::UbcIp2d && chosen != nullptr && controls.output_tab == kUbc3dTab)
    controls.output_tab = 0;
  line_number_click();
}

void OutputWindow::line_number_click() {
  const OutputWriter* w = chosen_writer();
  controls.visible.line_options =
      controls.line_number.index <= 0 && w != nullptr && w->shows(OutputOption::LineEntry);
  if (!readings_windows.filled) return;
  // The line's own set and interval are shown, unless the user has chosen others: those
  // stay, and are now told from the new line's own.
  if (shows_readings_windows()) {
    show_readings_windows();
    return;
  }
  const ListControl chosen = controls.time_windows;
  const std::string mx_start = controls.mx_start, mx_end = controls.mx_end;
  const processing::TimeWindowSet set = processing::current_window_set();
  const std::vector<float> edges = output_window_state().window_edges;
  show_readings_windows();
  controls.time_windows = chosen;
  controls.mx_start = mx_start;
  controls.mx_end = mx_end;
  processing::current_window_set() = set;
  output_window_state().window_edges = edges;
}

void OutputWindow::data_type_click() {
  const bool frequency = controls.data_type.index == 1;
  controls.visible.positive_mx_caption =
      frequency ? "Only output positive Phz" : "Only output positive Mx";
  controls.visible.cr_options = frequency;
}

void OutputWindow::output_flag_values_click() {
  const OutputWriter* w = chosen_writer();
  controls.visible.output_flag_values = w != nullptr && w->shows(OutputOption::FlagValues) &&
                                        controls.command.output_average == 0 &&
                                        controls.command.output_inversion_results == 0;
}

void OutputWindow::output_tab_click(int32_t previous_tab) {
  controls.dipole_list_visible = false;
  dipole_list_closed = 0;
  const OutputWriter* w = chosen_writer();
  if (controls.output_tab == kUbc3dTab && (w == nullptr || !w->shows(OutputOption::Ubc3dOptions)))
    controls.output_tab = previous_tab;
  if (controls.output_tab == kAreaTab) display_output_limits();
}

void OutputWindow::error_method_click() {
  const bool voltage = !controls.errors.resistivity_chosen;
  controls.visible.voltage_error = voltage;
  controls.visible.resistivity_error = !voltage;
}

void OutputWindow::res3d_include_errors_click() {
  controls.visible.inversion_errors = controls.command.res3d_include_errors != 0;
}

void OutputWindow::res3d_point_electrodes_click() {
  controls.visible.res3d_electrode_rounding =
      controls.command.res3d_point_electrodes != 0 || controls.command.res3d_trapezoidal_mesh != 0;
}

void OutputWindow::res3d_trapezoidal_mesh_click() { res3d_point_electrodes_click(); }

void OutputWindow::define_output_transform_click() {
  edit_point_transform(output_transform, services_.show_transform_dialog);
  geometry::initialise_point_transform(output_transform);
  controls.visible.transform_button_red = output_transform.active != 0;
  // Even a cancelled dialog rebuilds the map: the data are made again for the transform.
  processing::processing_state().site_map.data.is_valid = 0;
  output_coordinates_click();
}

void OutputWindow::dropdown_click() {
  if (output_window_state().events_busy != 0) return;
  // Raised for the life of a handler that changes its own controls.
  const kestrine::base::ScopedValue<int16_t> busy(output_window_state().events_busy, -1);
  if (dipole_list_closed != 0 || controls.dipole_list_visible) {
    controls.dipole_list_visible = false;
    dipole_list_closed = 0;
  } else {
    controls.dipole_list_visible = true;
  }
}

void OutputWindow::dipole_list_lost_focus() {
  dipole_list_closed = -1;
  controls.dipole_list_visible = false;
  dipole_list_click();
}

void OutputWindow::dipole_list_click() {
  if (output_window_state().events_busy != 0) return;
  // Raised for the life of a handler that changes its own controls.
  const kestrine::base::ScopedValue<int16_t> busy(output_window_state().events_busy, -1);
  std::vector<bool>& chosen = controls.dipole_chosen;
  const int32_t count = static_cast<int32_t>(dipole_values.size());
  chosen.resize(static_cast<size_t>(count) + 1, false);
  dipole_selected.resize(static_cast<size_t>(count), false);
  const bool all_asked = selected_dipole_count > 0 && chosen[0];
  if (!all_asked) {
    selected_dipole_count = 0;
    std::string text;
    for (int32_t i = 1; i <= count; ++i) {
      const bool on = chosen[static_cast<size_t>(i)];
      dipole_selected[static_cast<size_t>(i - 1)] = on;
      if (!on) continue;
      ++selected_dipole_count;
      if (!text.empty()) text += ',';
      text += controls.dipoles.items[static_cast<size_t>(i)].text;
    }
    if (selected_dipole_count != 0 && selected_dipole_count != count) {
      controls.dipole_selections = text;
      chosen[0] = false;
      return;
    }
  }
  controls.dipole_selections = "All Dipoles";
  selected_dipole_count = 0;
  for (int32_t i = 1; i <= count; ++i) chosen[static_cast<size_t>(i)] = false;
  chosen[0] = true;
}

}  // namespace orvex::output
