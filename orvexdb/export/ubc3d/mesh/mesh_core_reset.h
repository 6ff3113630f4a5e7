// The core of a mesh axis set up from its candidate node positions: start and end at the
// outer nodes, the node spacing as cell size, every core node kept.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"

#include <vector>

namespace orvex::output {

// A horizontal axis from its sorted node positions. A rounding not above 0 becomes 50
// in the caller's variable. A non-zero cell size the axis already has stays; one node
// gives a single cell of the rounding's width. No nodes at all count as one node at 0.
void reset_core_mesh(MeshAxisDefinition& axis, const std::vector<double>& nodes, float& rounding);

// The vertical axis from its ascending elevations. A rounding not above 0 becomes 25.
// Two or more nodes always set the cell size from their spacing. A core of 20 cells or
// fewer is extended downward from its top to 24 cells.
void reset_core_depth_mesh(MeshAxisDefinition& axis, const std::vector<double>& nodes,
                           float& rounding);

// Every core node kept: flags 1 to core_node_count + 1, all 1.
void keep_all_core_nodes(MeshAxisDefinition& axis);

}  // namespace orvex::output
