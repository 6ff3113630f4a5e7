// The mesh nodes of a Res3dinv export: electrode positions snapped to the output
// window's rounding steps, collected into the distinct X, Y and elevation lists, and
// gaps wider than the largest cell filled, or each axis made uniform.
#pragma once

#include "export/res3d/res3d_export_state.h"
#include "export/res3d/sorted_value_list.h"
#include "export/selection/output_reading_record.h"

#include <array>
#include <cstdint>

namespace orvex::output {

// One electrode's position and elevation (not above -1e30: unset).
struct ElectrodePoint {
  double x = 0, y = 0, z = 0;
};
// C1, C2, P1, P2.
using ElectrodePoints = std::array<ElectrodePoint, 4>;

ElectrodePoints electrode_points(const OutputReadingRecord& r);

// The "Move Electrodes" choices.
inline constexpr int32_t keep_electrodes = 0;
inline constexpr int32_t move_to_xyz_node = 1;
inline constexpr int32_t move_to_xy_node = 2;
inline constexpr int32_t move_to_z_node = 3;

// Rounds X and Y (modes 1 and 2) to the window's X and Y rounding steps and the set
// elevations (modes 1 and 3, with "Use elevation data") to the elevation step.
void apply_rounding_to_electrodes(int32_t mode, const OutputOptions& o, ElectrodePoints& points);

// Fills gaps wider than max_cell (compared in single precision) with evenly spaced
// nodes, or with `uniform` replaces the list by first + k × max_cell.
void refine_node_list(SortedValueList& list, float max_cell, bool uniform);

// Whether the electrode (at x, y) is the remote one of its reading's pole array
// (`transmitter`: C2 of a pole transmitter, else P2 of a pole receiver), standing
// elsewhere than its partner (at px, py): no part of the ground the mesh covers.
bool remote_electrode(int32_t survey_type, double x, double y, double px, double py,
                      bool transmitter);

// Refines the X and Y node lists by the window's largest cells (uniform when asked for),
// unless the mesh is trapezoidal; a mesh whose cells would not fit in memory is refused
// (OutputError) before it is made.
void refine_mesh_nodes(ElectrodeNodeLists& nodes, const OutputOptions& o);

// Rebuilds the run's node lists from the selected readings. Status 0, or -1 after "An
// error occurred while generating the inversion mesh: ".
void build_res3d_electrode_nodes(Res3dRun& run, int32_t& status);

}  // namespace orvex::output
