#include "export/twod/ubc2d/davo2z_export.h"

#include "export/output_writer_hooks.h"
#include "export/twod/twod_export_frame.h"
#include "export/output_file_names.h"
#include "export/output_options.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/ubc2d/davo2z_batch_files.h"
#include "export/twod/ubc2d/davo2z_control_files.h"
#include "export/twod/ubc2d/davo2z_line.h"
#include "export/twod/ubc2d/davo2z_observation_files.h"
#include "export/twod/ubc2d/davo2z_weighting_files.h"
#include "export/twod/electrode_nodes.h"
#include "export/twod/line_collection.h"
#include "export/twod/section_geometry.h"
#include "export/twod/ubc2d/ubc2d_mesh.h"

#include <string>

namespace orvex::output {

extern const OutputWriter ubc_ip2d_writer;

Davo2zVersion davo2z_version(int32_t index) {
  if (index == static_cast<int32_t>(Davo2zVersion::V2)) return Davo2zVersion::V2;
  if (index == static_cast<int32_t>(Davo2zVersion::V5)) return Davo2zVersion::V5;
  return Davo2zVersion::V3;
}

void write_davo2z_pair(TwoDPairContext& pair) {
  const SelectionChoices& choices = pair.run->choices;
  const OutputOptions& options = pair.run->options;
  // The section titles name the receiver line as the readings do.
  const std::string rx_name = line_file_form(pair.pair.rx_line);
  TwoDRunContext& run = *pair.run;
  collect_line_readings(run.selection, run.line, *pair.readings, pair.pair.tx_line,
                        pair.pair.rx_line, pair.pair.rx_line_number, choices, options);
  if (!line_has_data(run.selection, run.line, choices.resistivity_only)) {
    count_dropped_pair(run.left_out, run.selection, run.line, choices.resistivity_only, options,
                       ubc_ip2d_writer.file_values, ubc2d_collection);
    return;
  }
  average_line_records(run.selection, run.line, options);
  count_pair_left_out(run.left_out, run.selection, run.line, choices.resistivity_only, options,
                      ubc_ip2d_writer.file_values);

  Davo2zLine line;
  line.folder = pair.folder;
  line.base = pair.base_file_name;
  line.rx_form = pair.pair.rx_file_form;
  line.version = davo2z_version(options.ubc2d_version);
  line.resistivity_only = choices.resistivity_only;
  line.survey_type = choices.condition.current_survey_type;
  line.move_electrodes = options.move_electrodes;
  line.tx_dipoles = run.line.tx_dipole_count > 0;
  line.ignore_fixed_electrodes = choices.ignore_fixed_electrodes != 0;
  line.geometry = &run.geometry;
  line.records = &run.selection;
  OutputFile* run_all = options.line_folders == 1 ? pair.run_all_batch : nullptr;

  build_electrode_nodes(run.selection, run.geometry, options);
  if (run_all) start_run_all_entry(*run_all, line.base);
  build_sorted_electrode_list(run.selection, 0);
  // An older file a line no longer has goes once the run has finished.
  if (!output_electrode_topo(run.selection, run.geometry, options, line.file("_topo.dat")))
    pair.folders->drop_at_finish(line.file("_topo.dat"));
  line.topography = options.use_elevations == 1 && run.geometry.elevation_node_count > 1;

  float core_depth = 0;
  // A mesh that could not be written was reported; the line's other files follow.
  const bool mesh = output_UBC2D_mesh(run.geometry, static_cast<float>(run.line.min_dipole),
                                      options, run.window_choices.mesh_boxes,
                                      line.folder / line.base, line.nx, line.nz, core_depth);
  const bool electrodes = run.selection.sorted_electrodes.count > 0;
  if (!electrodes || !output_electrode_station_file(run.selection, run.geometry, core_depth,
                                                    line.folder, line.base, line.rx_form))
    pair.folders->drop_at_finish(line.file(".stn"));
  if (electrodes) {
    const std::string& R = line.rx_form;
    write_section_grid(line.file("_res.sct").string(), "Inverted resistivity for " + rx_name,
                       R + "_ubc\\" + R + "rs_inv.grd");
    write_section_grid(line.file("_ip.sct").string(), "Inverted IP for " + rx_name,
                       R + "_ubc\\" + R + "ip_inv.grd");
  }
  // Weights describe the mesh's cells: without a mesh there is nothing to weight.
  if (mesh) write_davo2z_weighting_files(line, run.window_choices.mesh_boxes, electrodes);
  write_davo2z_batch_files(line);
  if (run_all) end_run_all_entry(*run_all, line.base);
  write_davo2z_control_files(line, davo2z_window_models(run.window_choices));
  write_davo2z_observation_files(line, pair.line_entry, run.helpers.now());
  pair.wrote = true;
}

TwoDWriterBody davo2z_writer_body() {
  TwoDWriterBody body;
  body.write_pair = write_davo2z_pair;
  return body;
}

// ---- The record of the format ----------------------------------------------------------

namespace {

// The window's UBC controls are read into their definitions before the run.
OutputStatus write_ubc_ip2d(const OutputWriter& /*writer*/, const OutputRequest& request) {
  request.helpers.unload_ubc_davo2z(0);
  return output_davo2z(request);
}

}  // namespace

extern const OutputWriter ubc_ip2d_writer{
    .code = OutputFormatCode::UbcIp2d,
    .name = "UBC IP2D",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::InversionErrors, OutputOption::NullChi, OutputOption::MeshDefinitions,
                OutputOption::LateralWeighting, OutputOption::Rounding,
                OutputOption::MoveElectrodes, OutputOption::SwapElectrodes},
    .write = write_ubc_ip2d,
    .map_coordinates_refusal = "You can only export UBC 2D data using Local coordinates",
    .all_lines_refusal =
        "You can only export All Lines for UBC 2D data output when outputting to a directory",
    // Its DC and IP data go to files of their own.
    .file_values = FileValues::DcAndIpApart};

}  // namespace orvex::output
