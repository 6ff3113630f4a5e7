// The options of one "Output Data" press.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

// The output window's own error switches, kept between presses as the window's defaults:
// yes/no fields hold -1 or 0.
struct ErrorDefinitions {
  int16_t ignore_database_errors = 0;
  int16_t ubc_swap_electrodes = 0;
  int16_t fix_vp_sign = 0;
  int16_t ubc_ip_distance_weight = 0;
  float ip_distance_weight_scale = 0;
  float ip_distance_radius = 0;
};

// The default data errors a run attaches to readings without errors of their own (the
// chosen method's percent and floor, and the IP pair), with the window's switches.
struct OutputErrorTerms : ErrorDefinitions {
  int32_t res_error_method = 0;  // 1: the resistivity error defines the error; 0: the voltage
  float res_error_percent = 0, res_error_floor = 0;
  float vp_error_percent = 0, vp_error_floor = 0;
  float mx_error_percent = 0, mx_error_floor = 0;
};

// What the "Output Data" press read from the window, handed to the reading selection and
// every writer in the press's request (OutputRequest::options). Yes/no fields (int16_t)
// hold -1 or 0; a field that copies a check box holds its value, 0 or 1; a limit left
// empty holds -99999.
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

  // The error terms and the program's other preferences the writers use, as the press
  // took them: a preference changed while the run yields does not reach its files.
  OutputErrorTerms errors;
  int32_t averaging_method = 0;   // 1: frequency windows averaged as amplitude and phase
  int32_t decoupling_method = 0;  // of the frequency-domain harmonics
  std::string geosoft_current_prefix = "C", geosoft_potential_prefix = "P";
};

}  // namespace orvex::output
