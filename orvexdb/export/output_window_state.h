// The program-wide values that the output window fills and the dispatch, the reading
// selection and the writers read.
#pragma once

#include "export/ubc3d/mesh_axis.h"
#include "export/ubc3d/ubc3d_definitions.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::output {

// The options of the output window that this area's code sets so far; yes/no fields
// hold -1 or 0.
struct OutputOptions {
  int32_t format_code = 0;    // an OutputFormatCode
  int32_t ubc2d_version = 1;  // 0 Version 2.0, 1 Version 3.0, 2 Version 5.0
  int16_t clip_to_limits = 0;
  int16_t clip_rx_electrodes = 0;
  int16_t clip_limits_valid = 0;
  int16_t ignore_use_flags = 0;
  int16_t apply_data_mask = 0;
  int16_t res3d_trapezoidal_mesh = 0;
  int16_t res3d_uniform_mesh = 0;
  int16_t res3d_include_errors = 0;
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
  float coordinate_rounding_x = 0;
  float coordinate_rounding_y = 0;
  float elevation_rounding = 0;
  int32_t survey_type_count = 0;      // distinct survey types among the readings
  int16_t has_tem_data = 0;           // -1 when a reading is TEM
  int32_t used_window_set_count = 0;  // window sets that readings use
  // -1 while the window's list handlers must return at once (a handler is re-entered).
  int16_t events_busy = 0;
};

OutputWindowState& output_window_state();
void reset_output_window_state();

}  // namespace orvex::output
