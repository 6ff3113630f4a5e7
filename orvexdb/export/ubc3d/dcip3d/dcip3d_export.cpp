#include "export/ubc3d/dcip3d/dcip3d_export.h"
#include "export/output_run_stage.h"

#include "export/ubc3d/dcip3d/dcip3d_old_export.h"
#include "errors/error_report.h"
#include "export/inversion_locations_table.h"
#include "export/output_file_names.h"
#include "export/output_left_out.h"
#include "export/output_writer_hooks.h"
#include "export/selection/select_output_dataset.h"
#include "export/selection/selection_choices.h"
#include "export/ubc3d/dcip3d/dcip3d_control_files.h"
#include "export/ubc3d/dcip3d/dcip3d_lookup_file.h"
#include "export/ubc3d/dcip3d/dcip3d_mesh_setup.h"
#include "export/ubc3d/dcip3d/dcip3d_obs_files.h"
#include "export/ubc3d/dcip3d/dcip3d_topography_files.h"
#include "export/ubc3d/dcip3d/dcip3d_weighting_files.h"
#include "geometry/geometry_state.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <string>

namespace orvex::output {

extern const OutputWriter ubc_ip3d_writer;

OutputStatus write_dcip3d_file_set(const OutputRequest& request, Dcip3dRun& run,
                                   const SelectionChoices& choices, SelectionResult& r) {
  // Records the files would leave out may leave them without a datum: no file set then.
  if (dcip3d_data_count(run.selection, choices.resistivity_only) == 0) {
    kestrine::prompt::message_box("There is no data to output" + r.left_out.text(true));
    return OutputStatus::Stopped;
  }
  // What the DC and IP files leave out of the records, for the end message.
  count_dcip3d_left_out(r.left_out, run.selection, choices.resistivity_only, run.options);
  const bool use_existing_mesh = request.choices.use_existing_mesh_file;
  const std::filesystem::path& folder = request.output_folder;
  if (setup_dcip3d_mesh(folder, run.selection, run.options, use_existing_mesh, r.xmin, r.xmax,
                        r.ymin, r.ymax, r.zmin, r.zmax) == MeshSetupStatus::Stopped)
    return OutputStatus::Stopped;
  setup_dcip3d_weighting_matrices(folder, request.choices.mesh_boxes);

  request.helpers.save_inversion_parameters((folder / "Orvexdb_output.inp").string(),
                                            request.choices.definition_values);

  Dcip3dControlInputs control;
  control.folder = folder;
  control.directory_name = request.choices.directory_name;
  control.resistivity_only = choices.resistivity_only;
  control.topography_written = dcip3d_topography_due(run.selection, run.options);
  control.options = run.options;
  control.survey_type = choices.condition.current_survey_type;
  control.topography_indexed = geometry::geometry_state().elevation.point_count > 0;
  setup_dcip3d_batch_files(r.depthMin, r.depthMax, control);

  create_inversion_locations_table(kDcip3dLocationsTable);
  std::string chlkup;
  create_dcip3d_obs_files(folder, run.selection, r.depthMin, r.depthMax, r.numres, r.numip,
                          r.numResTot, r.numIPTot, chlkup, choices.resistivity_only,
                          choices.condition.current_survey_type, run.options, request.helpers.now);
  // Whenever IP lines were written, whatever the last transmitter group held.
  if (!choices.resistivity_only && r.numIPTot > 0)
    write_dcip3d_lookup_file(folder / "electrodes_lookup.dat", chlkup,
                             dcip3d_depth_mode(r.depthMin, r.depthMax,
                                               choices.condition.current_survey_type, run.options));
  write_dcip3d_topography_files(folder, run.selection, choices.use_output_transform,
                                choices.output_transform, run.options);
  show_output_end_message(completion_message("Processing complete", folder) +
                          r.left_out.text(true) +
                          stored_default_errors_text(r.stored_default_errors));
  return OutputStatus::Written;
}

SelectionChoices dcip3d_selection_choices(const OutputRequest& request) {
  return choices_with_chosen_line(request);
}

OutputStatus output_dcip3d(const OutputRequest& request) {
  const SelectionChoices choices = dcip3d_selection_choices(request);
  try {
    Dcip3dRun run;
    run.options = request.options;
    SelectionResult r;
    select_output_dataset(run.selection, choices, run.options, ubc_ip3d_writer.file_values, r);
    if (r.numOutputData == 0) return OutputStatus::Stopped;
    return write_dcip3d_file_set(request, run, choices, r);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while exporting the data: ", e);
    return OutputStatus::Failed;
  }
}

// ---- The record of the format ----------------------------------------------------------

namespace {

// The UBC 3-D panel, as the press read it, goes into the definitions before either
// routine runs.
OutputStatus write_ubc_ip3d(const OutputWriter& /*writer*/, const OutputRequest& request) {
  request.helpers.unload_ubc_dcip3d(0, request.choices.definition_values.ubc3d_panel);
  return request.use_old_routines ? output_dcip3d_old(request) : output_dcip3d(request);
}

}  // namespace

extern const OutputWriter ubc_ip3d_writer{
    .code = OutputFormatCode::UbcIp3d,
    .name = "UBC IP3D",
    .filter = "UBC Observation Files (*.obs)|*.obs|All files (*.*)|*.*",
    .extension = "obs",
    .options = {OutputOption::InversionErrors, OutputOption::LateralWeighting,
                OutputOption::Rounding, OutputOption::MoveElectrodes, OutputOption::OldRoutines,
                OutputOption::Ubc3dOptions, OutputOption::CrossholeInversion,
                OutputOption::SwapElectrodes, OutputOption::DownholeElectrodes},
    .write = write_ubc_ip3d,
    // Its DC and IP observations go to files of their own.
    .file_values = FileValues::DcAndIpApart};

}  // namespace orvex::output
