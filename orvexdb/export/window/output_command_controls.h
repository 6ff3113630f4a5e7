// The output window's controls that only the "Output Data" press reads: the format
// list, the check boxes and boxes of the selection and the inversion options, as the
// window shows them at first.
#pragma once

#include "export/window/list_control.h"

#include <cstdint>
#include <string>

namespace orvex::output {

struct OutputCommandControls {
  ListControl output_format;  // item data: the OutputFormatCode

  // Check box values (0 clear, 1 ticked) of the data selection.
  int32_t output_average = 1;
  int32_t positive_mx = 1;
  int32_t use_elevations = 1;
  int32_t output_separate_line = 1;
  int32_t output_line_to_directory = 1;  // "Create in folder"
  int32_t output_merged_cr_data = 1;
  int32_t use_downhole_electrodes = 1;
  int32_t combine_reciprocals = 1;
  int32_t output_fundamental_cr_data = 0;
  int32_t output_flag_values = 0;
  int32_t crosshole_inversion = 0;
  bool crosshole_inversion_visible = false;
  int32_t output_inversion_results = 0;
  int32_t apply_data_mask = 0;
  int32_t ignore_fixed_electrode = 0;
  int32_t ignore_data_flags = 0;
  int32_t output_secondary = 0;
  int32_t output_emc = 0;
  int32_t clip_electrodes = 0;  // "Apply to Rx electrodes"

  std::string minimum_nlevel, maximum_nlevel;
  std::string minimum_pseudodepth, maximum_pseudodepth;

  // Output location.
  std::string directory_name;
  int32_t output_copy_of_database = 0;
  int32_t use_old_versions = 0;

  // Inversion options.
  std::string cell_split = "1";
  std::string num_cells = "4";
  int32_t create_res2d_batch_file = 0;
  std::string res2d_parameter_file;  // Text_res2d_parameter_file: the chosen file's name
  // The roundings must be positive for every writer that reads them: so must their
  // defaults.
  std::string coordinate_rounding_x = "1", coordinate_rounding_y = "1";
  std::string elevation_rounding = "5";
  ListControl move_electrodes{{{"Keep original location", 0},
                               {"Move to nearest X/Y/Z node", 0},
                               {"Move to nearest X/Y node", 0},
                               {"Move to nearest Z node", 0}},
                              -1};

  // "RES3DINV parameters".
  std::string res3d_padding_x, res3d_padding_y;
  std::string num_pad_x = "1", num_pad_y = "1";
  std::string max_cell_x, max_cell_y;
  std::string res3d_electrode_rounding;
  int32_t res3d_swap_coords = 0;
  int32_t res3d_include_null_ip = 0;
  int32_t res3d_point_electrodes = 0;  // "Output Point Electrode Coordinates"
  int32_t res3d_exclude_c2 = 0;
  int32_t res3d_trapezoidal_mesh = 0;
  int32_t res3d_include_errors = 0;
  int32_t res3d_vector_data = 0;
  int32_t res3d_uniform_mesh = 0;
};

}  // namespace orvex::output
