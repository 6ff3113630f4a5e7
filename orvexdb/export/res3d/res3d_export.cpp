#include "export/res3d/res3d_export.h"
#include "export/output_run_stage.h"

#include "export/res3d_old/old_res3d_export.h"
#include "db/survey_database.h"
#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_left_out.h"
#include "export/output_progress.h"
#include "export/output_writer_hooks.h"
#include "export/res3d/res3d_data_section.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "export/res3d/res3d_export_scope.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_mesh_section.h"
#include "export/res3d/res3d_topography.h"
#include "export/res3d/res3d_vector_data.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/select_output_dataset.h"
#include "export/selection/selection_choices.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/runtime/file_dialogs.h"

#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::output {

// The format's record, at the end of this file: its save dialog shows the record's filter.
extern const OutputWriter res3dinv_writer;

namespace {

namespace fs = std::filesystem;

// The data file's path: the file name chosen, in the output folder.
fs::path data_file_path(const fs::path& folder, const std::string& chosen) {
  return folder / kestrine::paths::file_name_of_path(chosen);
}

OutputStatus write_res3dinv(const OutputRequest& request) {
  const fs::path remembered = fs::current_path();
  // The dialog opens in the output folder, where the data file goes whatever folder it
  // ends in.
  std::string chosen =
      (request.output_folder /
       (kestrine::paths::file_base_name(db::survey_database().path) + "_res3d.dat"))
          .string();
  int32_t status = 1;
  util::show_save_file_dialog(chosen, res3dinv_writer.extension, res3dinv_writer.filter,
                              "Select the res3d inversion output file to create", status);
  if (status != 0 || chosen.empty()) {
    kestrine::paths::change_to_folder(remembered.string());
    return OutputStatus::Stopped;
  }
  const fs::path target = data_file_path(request.output_folder, chosen);
  if (const std::string refusal = open_database_refusal(target.string()); !refusal.empty()) {
    kestrine::prompt::message_box(refusal);
    return OutputStatus::Stopped;
  }
  // Yes allows the replacement; the older file goes only when the new one is complete.
  std::error_code ec;
  if (fs::exists(target, ec) &&
      !kestrine::prompt::ask_yes_no("The output inversion file already, exists, overwrite?"))
    return OutputStatus::Stopped;

  const SelectionChoices choices = res3d_selection_choices(request);
  Res3dRun run;
  run.options = request.options;
  SelectionResult selection;
  select_output_dataset(run.selection, choices, run.options, res3dinv_writer.file_values,
                        selection);
  if (selection.numOutputData == 0) return OutputStatus::Stopped;
  prepare_res3d_run(run, choices, run.selection.downhole_electrodes_in_use);

  const OutputOptions& o = run.options;
  if (o.res3d_vector_data != 0) {
    int32_t pairs = 0;
    setup_vector_data(run, pairs);
    if (pairs == 0) {
      kestrine::prompt::message_box(
          "There is no valid vector data satisfying your selection criteria");
      return OutputStatus::Stopped;
    }
  }
  build_res3d_electrode_nodes(run, status);
  if (status < 0) return OutputStatus::Failed;
  // Records the file would drop (no voltage, no resistivity, no geometric term) may leave
  // it without a datum: no file then, and no definitions.
  const Res3dLeftOut left_out = res3d_left_out(run);
  if (res3d_data_count(run) == 0) {
    kestrine::prompt::message_box("There is no data to output" +
                                  res3d_left_out_text(left_out, selection.left_out));
    return OutputStatus::Stopped;
  }

  // The definitions beside the data file, never in whatever folder is current.
  request.helpers.save_inversion_parameters(
      (target.parent_path() /
       (kestrine::paths::file_base_name(target.filename().string()) + "_output.inp"))
          .string(),
      request.choices.definition_values);

  OutputProgress busy;
  Res3dExportScope scope(o);
  OutputFile file(target);
  file.write_line(res3d_title_line(request.helpers.now(), o));
  output_res3d_mesh(file, run, status);
  if (status < 0) return OutputStatus::Failed;
  output_res3d_data(file, run, status);
  if (status < 0) return OutputStatus::Failed;
  const bool topography =
      run.nodes.elevations.count > 1 && o.res3d_trapezoidal_mesh == 0 && !res3d_drillholes_loaded();
  const fs::path topo_path = res3d_topography_path(target);
  if (topography) {
    output_res3d_topo(topo_path, file, run, status);
    if (status < 0) return OutputStatus::Failed;
  }
  finish_res3d_data_file(file, topography ? &topo_path : nullptr);
  scope.finish();
  // What the lines wrote as missing follows what was left out.
  LeftOutTally counted = selection.left_out;
  counted.add(run.written_missing);
  show_output_end_message(completion_message("Processing complete", target.parent_path()) +
                          res3d_left_out_text(left_out, counted) +
                          stored_default_errors_text(selection.stored_default_errors));
  return OutputStatus::Written;
}

}  // namespace

SelectionChoices res3d_selection_choices(const OutputRequest& request) {
  return choices_with_chosen_line(request);
}

void prepare_res3d_run(Res3dRun& state, const SelectionChoices& choices, bool drillholes) {
  state.resistivity_only = choices.resistivity_only;
  state.mx_start = choices.mx_start;
  state.mx_end = choices.mx_end;
  state.use_output_transform = choices.use_output_transform;
  state.output_transform = choices.output_transform;
  state.vector_pairs.reset(0);
  set_res3d_drillholes_loaded(drillholes);
}

std::string res3d_title_line(double now, const OutputOptions& o) {
  const bool swapped = o.res3d_swap_xy != 0;
  const std::string name = kestrine::paths::file_base_name(
      kestrine::paths::file_name_of_path(db::survey_database().path));
  return "!IP data 3D inversion data file from " + name +
         (swapped ? " with x/y coordinates swapped. Created on " : " created on ") +
         util::numeric_date_time_text(now);
}

fs::path res3d_topography_path(const fs::path& data_file) {
  return data_file.parent_path() /
         (kestrine::paths::file_base_name(data_file.filename().string()) + "_topo.xyz");
}

void finish_res3d_data_file(OutputFile& file, const fs::path* topography) {
  try {
    file.finish();
  } catch (const OutputError&) {
    // The side file belongs to a data file that could not be put in place.
    std::error_code ec;
    if (topography != nullptr) fs::remove(*topography, ec);
    throw;
  }
}

OutputStatus reported_res3d_run(std::string_view lead, const std::function<OutputStatus()>& run) {
  try {
    return run();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(lead, e);
    return OutputStatus::Failed;
  }
}

OutputStatus output_res3dinv(const OutputRequest& request) {
  return reported_res3d_run("An error occurred while exporting the res3d data: ",
                            [&request] { return write_res3dinv(request); });
}

// ---- The record of the format ----------------------------------------------------------

namespace {
OutputStatus write_res3dinv_format(const OutputWriter& /*writer*/, const OutputRequest& request) {
  return request.use_old_routines ? output_res3dinv_old(request) : output_res3dinv(request);
}
}  // namespace

extern const OutputWriter res3dinv_writer{
    .code = OutputFormatCode::Res3dinv,
    .name = "Brask Res3dInv",
    .filter = "Res3D Inversion output (*.dat)|*.dat|All files (*.*)|*.*",
    .extension = "dat",
    .options = {OutputOption::InversionErrors, OutputOption::Rounding, OutputOption::MoveElectrodes,
                OutputOption::OldRoutines, OutputOption::Res3dinvParameters,
                OutputOption::CrossholeInversion},
    .write = write_res3dinv_format,
    .secondary_caption = "Output Resistance",
    // A datum's line gives its resistivity, then its IP: a reading whose resistivity is
    // off has no line.
    .file_values = FileValues::ResistivityWithIp};

}  // namespace orvex::output
