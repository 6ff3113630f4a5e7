#include "export/window/output_data_command.h"

#include "export/window/output_tree_ticks.h"

#include "base/text.h"
#include "dao/database.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "errors/error_report.h"
#include "export/output_dispatch.h"
#include "export/output_file_names.h"
#include "export/output_run_stage.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/ubc3d/definition/inversion_definition_file.h"
#include "export/selection/selection_choices.h"
#include "export/twod/twod_export_state.h"
#include "export/output_writer_table.h"
#include "export/window/inversion_option_checks.h"
#include "export/window/output_database_copy.h"
#include "export/window/output_entries.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

namespace {

// A minimum and maximum box pair (N-level, pseudodepth): an empty box gives -99999, a
// filled one a positive number, and a minimum above the maximum is refused.
bool read_range(std::string_view max_text, std::string_view min_text, float& maximum,
                float& minimum, std::string_view what) {
  const std::string name(what);
  auto read = [&](std::string_view text, float& value, const std::string& which) {
    value = -99999;
    if (entry_empty(text)) return true;
    const std::optional<double> v = entry_value(text);
    if (!v) return refuse("The " + which + " " + name + " is invalid");
    value = static_cast<float>(*v);
    if (value <= 0) return refuse("The " + which + " " + name + " must be positive");
    return true;
  };
  if (!read(max_text, maximum, "maximum") || !read(min_text, minimum, "minimum")) return false;
  if (maximum > 0 && minimum > 0 && minimum > maximum)
    return refuse("The minimum " + name + " must be less than the maximum");
  return true;
}

// The refusals of the array types a format cannot write, in the format's own words.
bool check_array_type_for_format(const OutputWriter& writer, int32_t array_code) {
  if (writer.refused_arrays_name.empty()) return true;
  const std::string format(writer.refused_arrays_name);
  if (array_code == db::SurveyType::Tem)
    return refuse("TEM data is not valid for " + format + " data export");
  if (array_code == db::SurveyType::Mmr)
    return refuse("MMR is not valid for " + format + " data export");
  if (array_code == db::SurveyType::DownholePolePole)
    return refuse("Downhole data is not valid for " + format + " data export");
  return true;
}

// The folder of the output, ending in "/": the folder list's, and the typed sub-folder
// in it.
std::string output_folder_of(const OutputWindowControls& c) {
  std::string folder(kestrine::base::trim_blanks(c.output_folder));
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::string_view sub = kestrine::base::trim_blanks(c.command.directory_name);
  if (!sub.empty()) folder += std::string(sub) + "/";
  return folder;
}

// The typed sub-folder made (one level) when it is not there, and noted as the press's
// own.
void make_output_folder(const OutputWindowControls& c, const std::string& folder,
                        RunFolders& made) {
  if (kestrine::base::trim_blanks(c.command.directory_name).empty()) return;
  if (!std::filesystem::is_directory(folder) && std::filesystem::create_directory(folder))
    made.made(folder);
}

// The chosen format's writer, or none (refused) when no format is chosen or no survey
// data is ticked.
const OutputWriter* chosen_writer(const OutputWindow& window, OutputOptions& options) {
  const OutputCommandControls& command = window.controls.command;
  if (command.output_format.index < 0) {
    refuse("You have not selected the output format");
    return nullptr;
  }
  options.format_code = command.output_format.chosen_data();
  const OutputWriter* found =
      find_output_writer(static_cast<OutputFormatCode>(options.format_code), window.writers());
  if (found == nullptr) {
    refuse("You have not selected the output format");
    return nullptr;
  }
  // With no node counted the selection would not be narrowed at all: every reading.
  if (window.site_map.tree && counted_node_count(*window.site_map.tree) == 0) {
    refuse("You have not ticked any survey data to export");
    return nullptr;
  }
  return found;
}

// The array type chosen; 0 for "All IP Data" or none chosen.
int32_t chosen_array_code(const OutputWindowControls& c) {
  return c.array_type.index < 0 ? 0 : c.array_type.chosen_data();
}

// What the reading selection reads of the window: coordinates, windows, flags, the
// N-level and pseudodepth ranges, the dipole and the clip.
bool read_selection_options(const OutputWindow& window, const OutputWriter& writer,
                            OutputOptions& options, PressKept& kept) {
  const OutputWindowControls& c = window.controls;
  const OutputCommandControls& command = c.command;
  if (c.output_coordinates.index < 0) return refuse("You have not selected the output coordinates");
  options.coordinate_mode = c.output_coordinates.index;

  options.time_window_set_id =
      c.output_time_windows.index < 1 ? 0 : c.output_time_windows.chosen_data();
  options.component = c.component.index < 1 ? std::string() : c.component.text();

  if (c.array_type.index >= 0 && chosen_array_code(c) == db::SurveyType::Rip) {
    if (writer.code != OutputFormatCode::GeosoftAmira)
      return refuse("RIP data can only be output using Geoaoft format");
    if (options.coordinate_mode != 1)
      return refuse("RIP data can only be output using map coordinates");
  }

  options.output_average = command.output_average;
  options.ignore_use_flags = checked_flag(command.ignore_data_flags);
  options.output_flag_values =
      (command.output_flag_values == 1 && command.output_inversion_results != 1 &&
       writer.reads(OutputOption::FlagValues) && options.output_average == 0)
          ? -1
          : 0;
  options.output_emc = command.output_emc;
  options.output_secondary = command.output_secondary;
  options.positive_mx_only = command.positive_mx;
  options.use_elevations = command.use_elevations;
  options.use_downhole_depths = command.use_downhole_electrodes;
  options.combine_reciprocals = command.combine_reciprocals;
  options.output_inversion_results = command.output_inversion_results;
  options.crosshole_inversion =
      command.crosshole_inversion_visible ? command.crosshole_inversion : 0;
  options.merged_cr_data = options.output_average == 1 ? command.output_merged_cr_data : 0;
  options.fundamental_cr_data = command.output_fundamental_cr_data;
  // The box a user ticks to have the data mask applied: the reading selection reads it.
  options.apply_data_mask = checked_flag(command.apply_data_mask);

  if (ip_written(c)) {
    kept.mx_interval = checked_mx_interval(c);
    if (!kept.mx_interval) return false;
  }

  if (!read_range(command.maximum_nlevel, command.minimum_nlevel, options.max_n_level,
                  options.min_n_level, "N-level") ||
      !read_range(command.maximum_pseudodepth, command.minimum_pseudodepth, options.max_pseudodepth,
                  options.min_pseudodepth, "pseudodepth"))
    return false;

  options.rx_dipole = -99999;
  if (window.selected_dipole_count > 0) {
    for (size_t i = 0; i < window.dipole_selected.size() && i < window.dipole_values.size(); ++i)
      if (window.dipole_selected[i]) {
        options.rx_dipole = window.dipole_values[i];
        break;
      }
  }

  if (options.clip_to_limits != 0 && options.clip_limits_valid == 0)
    return refuse("The output limits are not valid");
  options.clip_rx_electrodes = checked_flag(command.clip_electrodes);
  return true;
}

// The survey data and array types, the format's own options (Res2dinv, the UBC 2-D
// mesh, lateral weighting) and the line choices, before any folder is made.
bool check_format_choices(const OutputWindow& window, const OutputWriter& writer,
                          OutputOptions& options, PressKept& kept) {
  const OutputWindowControls& c = window.controls;
  const OutputCommandControls& command = c.command;
  const int32_t array_code = chosen_array_code(c);
  if (c.data_type.index < 0) return refuse("You have not specified the survey data type to export");
  if (c.array_type.index < 0) return refuse("You have not specified the array data type to export");
  if (writer.reads(OutputOption::SpecificArrayType) && array_code == 0)
    return refuse("You must select a specific array type for " + command.output_format.text() +
                  " data export");
  if (!check_array_type_for_format(writer, array_code)) return false;
  if (writer.survey_refusal != nullptr)
    if (const std::string_view why = writer.survey_refusal(); !why.empty()) return refuse(why);
  if (writer.reads(OutputOption::Res2dinvOptions) &&
      !check_res2dinv_options(window, array_code, options))
    return false;

  if (command.output_copy_of_database == 1 && entry_empty(command.directory_name))
    return refuse(
        "You must specify the output folder for the data export when copying the database");

  const bool all_lines = c.line_number.index < 1;
  options.separate_lines = all_lines && command.output_separate_line == 1 ? 1 : 0;
  options.line_folders = all_lines && command.output_line_to_directory == 1 ? 1 : 0;

  if (writer.reads(OutputOption::MeshDefinitions) &&
      !check_ubc2d_mesh_options(window, writer, options, kept))
    return false;
  if (writer.reads(OutputOption::LateralWeighting) && !check_lateral_weighting(window, kept))
    return false;
  return true;
}

// The UBC 3-D version the press writes, in its options. The panel's definitions keep it
// too (the press stores it there with its other values): they are the window's own,
// saved beside the output and shown when it opens again.
void read_inversion_choices(const OutputWindow& window, OutputOptions& options) {
  // The version list of the UBC 3-D panel: typed text or no choice means "Version 2.1".
  const int32_t ubc3d_version = window.ubc3d_panel.state.list_index("Combo_UBC_version");
  options.ubc3d_version = ubc3d_version < 0 ? 1 : ubc3d_version;
}

// The later checks: the mesh rounding, the line and time windows a one-line format
// needs, the format's own refusals, RES3DINV and the errors.
bool check_inversion_choices(const OutputWindow& window, const OutputWriter& writer,
                             OutputOptions& options, PressKept& kept) {
  const OutputWindowControls& c = window.controls;
  if (writer.reads(OutputOption::Rounding) && !check_mesh_rounding(window, writer, options))
    return false;

  if (writer.reads(OutputOption::LineEntry)) {
    if (c.line_number.index < 0)
      return refuse("You have not specified which line number to export");
    if (ip_written(c) && c.time_windows.index < 0)
      return refuse("You have not specified which time windows to use");
  }
  if (!writer.map_coordinates_refusal.empty() && options.coordinate_mode == 1)
    return refuse(writer.map_coordinates_refusal);
  if (!writer.all_lines_refusal.empty() && c.line_number.index == 0 && options.line_folders == 0)
    return refuse(writer.all_lines_refusal);
  if (writer.reads(OutputOption::Res3dinvParameters)) {
    if (!check_res3dinv_options(window, options)) return false;
    kept.error_terms_checked = true;
  }
  const bool errors_used =
      writer.reads(OutputOption::InversionErrors) &&
      (!writer.reads(OutputOption::Res3dinvParameters) || options.res3d_include_errors != 0);
  if (!errors_used) return true;
  const std::optional<OutputErrorTerms> errors = window.check_errors(options.errors);
  if (!errors) return false;
  options.errors = *errors;
  kept.error_terms_checked = true;
  return true;
}

// What every check of a press read and decided, before it asks or writes anything.
struct CheckedPress {
  const OutputWriter* writer = nullptr;
  OutputOptions options;
  PressKept kept;
  std::string folder;  // ending in "/"
};

// The program's preferences the writers use, as the press starts: the error terms the
// window keeps as its defaults (its error check replaces them), the averaging and the
// exchange files' electrode prefixes.
void take_program_preferences(OutputOptions& options) {
  const util::ProgramPreferences& p = util::program_preferences();
  options.errors = stored_error_terms();
  options.averaging_method = p.AveragingMethod;
  options.decoupling_method = p.DecouplingMethod;
  options.geosoft_current_prefix = p.geosoft_current_prefix;
  options.geosoft_potential_prefix = p.geosoft_potential_prefix;
}

// Every check of the press, in the order the user meets their refusals: the first
// refusal is shown and gives none. Nothing is stored, made or asked.
std::optional<CheckedPress> check_press(const OutputWindow& window) {
  CheckedPress press;
  // The window's own options, as its handlers left them, filled by the checks.
  press.options = window.edited_options();
  take_program_preferences(press.options);
  // The press's mesh boxes start as the window's: a group the format does not read keeps
  // what an earlier press decoded.
  press.kept.mesh_boxes = static_cast<const InversionMeshBoxes&>(output_window_state());
  OutputOptions& options = press.options;
  press.writer = chosen_writer(window, options);
  if (press.writer == nullptr) return std::nullopt;
  const OutputWriter& writer = *press.writer;
  if (!read_selection_options(window, writer, options, press.kept) ||
      !check_format_choices(window, writer, options, press.kept))
    return std::nullopt;
  press.folder = output_folder_of(window.controls);
  read_inversion_choices(window, options);
  if (!check_inversion_choices(window, writer, options, press.kept)) return std::nullopt;
  return press;
}

// What the press keeps in the window before its writer runs: the window's options and
// mesh boxes, the UBC 2-D models, the UBC 3-D version and the Mx interval of the current
// window set, which the request and the UBC 3-D writers read.
void keep_press_values(OutputWindow& window, const CheckedPress& press) {
  OutputWindowState& state = output_window_state();
  window.edited_options() = press.options;
  static_cast<InversionMeshBoxes&>(state) = press.kept.mesh_boxes;
  if (const auto& m = press.kept.ubc2d_models) {
    UBC3DInversionDefinitions& models = state.ubc3d_definitions;
    models.ubc_res_initial_value[1] = m->res_initial;
    models.ubc_res_ref[1] = m->res_reference;
    models.ubc_chg_ini[1] = m->chg_initial;
    models.ubc_chg_ref[1] = m->chg_reference;
  }
  state.ubc3d_definitions.UBC_version = press.options.ubc3d_version;
  if (const auto& mx = press.kept.mx_interval) {
    processing::TimeWindowSet& windows = processing::current_window_set();
    windows.MxStart = mx->first;
    windows.MxEnd = mx->second;
  }
}

// What the press stores once its files are in place: the UBC 2-D settings it decoded and
// the error terms, which the window keeps as the program's defaults.
void store_press_defaults(const CheckedPress& press) {
  for (const auto& [name, value] : press.kept.settings) save_ubc2d_setting(name, value);
  if (press.kept.error_terms_checked) keep_error_defaults(press.options.errors);
}

// What the press hands its writer: the folder, the options as the checks left them, the
// line chosen, the selection's choices and the window's other choices.
OutputRequest press_request(OutputWindow& window, const std::string& folder,
                            const OutputOptions& options) {
  const OutputWindowControls& c = window.controls;
  OutputRequest request;
  request.output_folder = folder;
  request.options = options;
  request.line_entry = c.line_number.text();
  if (c.line_number.index >= 1 &&
      static_cast<std::size_t>(c.line_number.index) <= c.line_entries.size())
    request.line_pair = c.line_entries[static_cast<std::size_t>(c.line_number.index) - 1];
  request.use_old_routines = c.command.use_old_versions == 1;
  request.helpers = window.helpers();
  request.selection =
      selection_choices(window, window.site_map.tree, c.data_type.index + 1, chosen_array_code(c));
  request.choices = output_window_choices(window);
  return request;
}

bool run_output_data(OutputWindow& window) {
  // Every check first, into the press's values: a refusal has changed nothing.
  const std::optional<CheckedPress> checked = check_press(window);
  if (!checked) return false;
  const CheckedPress& press = *checked;
  const OutputWindowControls& c = window.controls;
  const OutputWriter& writer = *press.writer;
  const std::string& folder = press.folder;

  // Then the questions asked before the run: a No has changed nothing either.
  std::optional<std::filesystem::path> survey_copy;
  if (c.command.output_copy_of_database == 1) {
    survey_copy = survey_copy_target(folder);
    if (!survey_copy) return false;
  }

  // Then the writes. A sub-folder this press makes goes again when nothing was written
  // in it.
  RunFolders made;
  make_output_folder(c, folder, made);
  keep_press_values(window, press);
  // The definitions as the window shows them at the press.
  const DefinitionWindowValues definitions = definition_window_values(window);

  // Only a press that gets past every check runs: a refused one is no output to record.
  db::append_audit_record(
      "Output", util::util_state().user_name,
      "Data output in " + c.command.output_format.text() + " format to: " + folder);

  const OutputRequest request = press_request(window, folder, press.options);
  twod_export_state().pair_mx_interval.reset();
  // Nothing the run writes is in place before it has finished and the user has agreed
  // to replace what is there: No, a refusal or a failure leaves every file as it was.
  OutputRunStage stage(folder);
  // The definitions of every press are kept beside its output, whatever the format;
  // once: the UBC 3-D writers write the file themselves, in the same place, when the
  // mesh they set up is known.
  if (writer.code != OutputFormatCode::UbcIp3d)
    window.helpers().save_inversion_parameters(folder + "Orvexdb_output.inp", definitions);
  stage.writer_starts();
  if (dispatch_output(writer.code, request, window.writers()) != OutputStatus::Written)
    return false;
  if (!stage.put_in_place()) return false;
  // The settings and defaults of a press that wrote its files, once the run has its copy.
  store_press_defaults(press);
  if (survey_copy) write_survey_copy(*survey_copy);
  return true;
}

}  // namespace

void output_data_command(OutputWindow& window) {
  // A running export yields to window events; a second one must not start on its
  // shared records and options.
  if (util::util_state().program_busy) return;
  try {
    // A press may store an error or a location in every reading of the line, rewriting
    // most of the table: its commits leave the write-back of the journal to the idle
    // step after it, which makes it on a connection of its own while the window goes on.
    std::optional<kestrine::dao::CheckpointHold> hold;
    if (kestrine::dao::Database& db = db::survey_database().database; db.IsOpen()) hold.emplace(db);
    run_output_data(window);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while outputting the data: ", e);
  }
}

}  // namespace orvex::output
