// How the chosen files are to be read: the options the import window's command fills
// before each run and that the driver, the readers, the geometry set-up and the
// inversion-result import read. They keep their values between runs.
#pragma once

#include "geometry/transforms/point_transform.h"
#include "import/driver/reader_choices.h"

#include "dao/dao.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

struct ImportOptions {
  // Run and input files.
  std::vector<std::string> import_file_names;
  int32_t import_file_count = 0;
  std::string import_companion_file;
  // The companion files of a UBC result, by list position (0 and 1); empty for none.
  std::array<std::string, 2> import_companion_files;
  int32_t ubc_import_answer = -1;
  int16_t import_nothing_stored = -1;

  // Data type and array type.
  std::string import_data_type_name;
  int32_t import_data_type = 1;
  int32_t import_survey_type = 0;  // 0: as defined in the file
  std::string import_array_name;
  int16_t import_ignore_other_arrays = 0;

  // Coordinates: scale and offset [0] X, [1] Y; rounding [0] before, [1] after scaling.
  std::array<float, 2> import_coord_scale{1, 1};
  std::array<float, 2> import_coord_offset{0, 0};
  std::array<float, 2> import_coord_rounding{0, 0};
  int32_t import_coord_convention = -1;
  int16_t import_map_to_local = 0;
  geometry::PointTransform import_data_to_local_transform;
  geometry::PointTransform import_local_to_map_transform;
  int16_t import_line_direction_given = 0;
  int32_t import_line_direction = 0;
  int32_t import_dipole_selection = 0;
  int16_t import_das_decode = 0;
  std::array<int32_t, 2> import_das_divisor{100, 10};
  std::string import_shifted_tx_line;
  std::string import_shifted_rx_line;

  // Units and values.
  float import_current_scale = 1;
  float import_vp_scale = 1;
  int16_t import_unnormalise_vp = 0;
  int16_t import_scale_ip_by_vp = 0;
  int32_t import_chargeability_to_mv = 0;
  int32_t import_decimation = 0;
  int16_t import_skip_bad_data = 0;
  int32_t import_skip_is_one = 0;

  // Window set, Mx window and on-time.
  float import_mx_start = 0;
  float import_mx_end = 0;
  int32_t import_window_set_index = 0;
  int32_t import_window_count = 0;
  std::vector<float> import_window_centres;
  std::vector<float> import_window_widths;
  float import_first_delay = 0;
  int16_t import_on_time_given = 0;
  float import_on_time = 0;

  // Electrode geometry.
  int32_t import_fixed_tx_electrode = 0;  // 0 "C2 is fixed", 1 "C1 is fixed"
  int16_t import_tx_infinite = 0;
  double import_fixed_tx_station = -99999;
  double import_fixed_tx_line = -99999;
  int32_t import_fixed_rx_electrode = 0;  // 0 "P2 is fixed", 1 "P1 is fixed"
  int16_t import_rx_infinite = 0;
  double import_fixed_rx_station = -99999;
  double import_fixed_rx_line = -99999;
  float import_pole_spacing = 0;
  int16_t import_gradient_tx_given = 0;
  double import_gradient_c1 = -1e32;
  double import_gradient_c2 = -1e32;
  double import_line_offset = 0;
  double import_station_offset = 0;
  int16_t import_oblique_line = 0;
  double import_oblique_start_station = 0;
  int16_t import_oblique_scan_pending = 0;
  int32_t import_downhole_type = 0;
  double import_tx_collar_station = 0;
  double import_rx_collar_station = 0;

  // Instrument-specific options.
  int16_t import_ignore_zonge_tx_location = 0;
  int16_t import_zonge_rx_spread = 0;
  int16_t import_ignore_zonge_nlevel = 0;
  int16_t import_zonge_tx_dipole_given = 0;
  float import_zonge_tx_dipole = 0;
  int32_t import_elrec_denormalise = 0;
  int32_t import_elrec_window_type = 0;
  int16_t import_use_name_lookup = 0;
  // The window's choices the readers use, taken as the run starts; the driver hands them
  // to each reader in its call.
  ReaderChoices reader_choices;

  // Inversion-result merge (file types 100 to 107).
  int16_t import_use_location_table = 0;
  int16_t location_table_has_tx2 = 0;
  int16_t location_table_has_rx2 = 0;
  int16_t location_table_has_downhole = 0;
  int16_t import_swap_tx_rx = 0;
  // -1: the X and Y of a Res3dinv file are exchanged (the answer of the result import,
  // the box of the Res3dinv export).
  int16_t res3d_swap_xy = 0;
  kestrine::dao::Recordset inversion_location_recordset;

  // The login of the Geosoft databases the import opens (settings; empty by default).
  std::string geosoft_database_user;
  std::string geosoft_database_password;
};

ImportOptions& import_options();
void reset_import_options();

// Reads the Geosoft database login from the program's settings.
void load_geosoft_database_login(ImportOptions& options);

}  // namespace orvex::import
