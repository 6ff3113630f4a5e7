// The program-wide values that the output window fills and the dispatch, the reading
// selection and the writers read.
#pragma once

#include "db/survey_database.h"
#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/definition/ubc3d_definitions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// `output_options`: what the "Output Data" press read from the window, for the reading
// selection and every writer. Yes/no fields (int16_t) hold -1 or 0; a field that copies
// a check box holds its value, 0 or 1; a limit left empty holds -99999.
struct OutputOptions {
  int32_t format_code = 0;         // an OutputFormatCode
  int32_t coordinate_mode = 0;     // 0 "Local Grid", 1 "Map coordinates"
  int32_t time_window_set_id = 0;  // the [Output Time Windows] ID; 0 all time windows
  std::string component;           // empty for all components
  int32_t output_average = 0;
  int32_t merged_cr_data = 0;
  int32_t separate_lines = 0;
  int32_t line_folders = 0;
  int32_t fundamental_cr_data = 0;
  int16_t ignore_use_flags = 0;
  int16_t output_flag_values = 0;
  int32_t output_emc = 0;
  int32_t output_secondary = 0;
  int32_t positive_mx_only = 0;
  int32_t use_elevations = 0;
  int32_t use_downhole_depths = 0;
  int32_t combine_reciprocals = 0;
  int32_t output_inversion_results = 0;
  int32_t crosshole_inversion = 0;
  int16_t clip_to_limits = 0;
  int16_t clip_rx_electrodes = 0;
  int16_t clip_limits_valid = 0;
  int16_t apply_data_mask = 0;
  float max_n_level = -99999, min_n_level = -99999;
  float max_pseudodepth = -99999, min_pseudodepth = -99999;
  float rx_dipole = -99999;

  // The inversion formats' options.
  std::string res2d_parameter_file;
  int16_t res2d_batch = 0;
  float x_rounding = 0, y_rounding = 0, elevation_rounding = 0;
  int32_t move_electrodes = 0;
  int32_t ubc2d_version = 1;  // 0 Version 2.0, 1 Version 3.0, 2 Version 5.0
  int32_t ubc3d_version = 1;
  float res3d_x_padding = 0, res3d_y_padding = 0;
  int32_t res3d_x_padding_cells = 1, res3d_y_padding_cells = 1;
  float res3d_max_x_cell = 0, res3d_max_y_cell = 0;
  float res3d_electrode_rounding = 0;
  int16_t res3d_swap_xy = 0;
  // Stored with the definitions; a datum whose IP is unusable is written with the null
  // IP whatever it holds.
  int16_t res3d_include_null_ip = 0;
  int16_t res3d_trapezoidal_mesh = 0;
  int16_t res3d_uniform_mesh = 0;
  int16_t res3d_include_errors = 0;
  int16_t res3d_point_electrodes = 0;
  int16_t res3d_vector_data = 0;
  int16_t res3d_exclude_c2 = 0;
};

struct OutputWindowState {
  OutputOptions output_options;
  UBC3DInversionDefinitions ubc3d_definitions;
  // The X, Y and Z axes (MeshAxisIndex) of the UBC 3-D mesh being prepared.
  std::array<MeshAxisDefinition, 3> mesh_axes;
  // The candidate node positions of the mesh axes (MeshAxisIndex; each sorted, Z
  // ascending) from which the mesh editor sets up its cores, and the node spacings
  // that give a core's default cell size (0 or less: not set).
  std::array<std::vector<double>, 3> mesh_node_lists;
  // How often each candidate node was met (parallel to mesh_node_lists).
  std::array<std::vector<int32_t>, 3> mesh_node_hits;
  // The lateral weighting files of the last UBC 3-D export (0 resistivity, 1 IP): 1 and
  // the full path when that export wrote the file.
  std::array<int32_t, 2> weighting_file_written{};
  std::array<std::string, 2> weighting_file_path;
  int32_t survey_type_count = 0;      // distinct survey types among the readings
  int16_t has_tem_data = 0;           // -1 when a reading is TEM
  int32_t used_window_set_count = 0;  // window sets that readings use
  // -1 while the window's list handlers must return at once (a handler is re-entered).
  int16_t events_busy = 0;
  // The clip rectangle of the "Area Selection" tab, in the output coordinates.
  double clip_min_x = 0, clip_max_x = 0, clip_min_y = 0, clip_max_y = 0;
  // Start of each window of the chosen set and end of the last (window count + 1).
  std::vector<float> window_edges;
  // The output folder last chosen in the window and the survey it was chosen for: the
  // window opens there again while that survey is open.
  std::string chosen_output_folder;
  std::string chosen_for_survey;

  // The window's own values for the 2-D writers, set by the "Output Data" press.
  int16_t ignore_fixed_electrodes = 0;
  int16_t null_chi_factor = 0;   // "Use NULL chi factor": -1 ticked
  std::string cell_split = "1";  // "Cell split" as typed; the Res2dinv file reads its number
  int32_t cells_per_dipole = -99999;
  float depth_mesh_divisor = 0;
  int32_t depth_mesh_layers = 0;
  float depth_mesh_multiplier = 0;
  int32_t depth_padding_count = 0;
  std::vector<std::string> depth_padding;
  int32_t lateral_padding_count = 0;
  std::vector<std::string> lateral_padding;
  int32_t res_weight_count = 0;
  std::vector<std::string> res_weights;
  int32_t chg_weight_count = 0;
  std::vector<std::string> chg_weights;
};

OutputWindowState& output_window_state();
inline OutputOptions& output_options() { return output_window_state().output_options; }
void reset_output_window_state();

}  // namespace orvex::output
