#include "export/ubc3d/mesh/mesh_core_reset.h"

#include "util/numbers/locale_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orvex::output {

namespace {

double first_node(const std::vector<double>& nodes) { return nodes.empty() ? 0.0 : nodes.front(); }

int32_t whole_cells(double length, double cell_size) {
  return static_cast<int32_t>(util::round_half_even(length / cell_size));
}

// The core's ends from the outer nodes (one node: a core one rounding long), the
// rounding set to its fallback when not above 0. True when two or more nodes give a
// spacing.
bool take_core_ends(MeshAxisDefinition& axis, const std::vector<double>& nodes, float& rounding,
                    float fallback) {
  if (!(rounding > 0)) rounding = fallback;
  axis.core_start = first_node(nodes);
  if (nodes.size() < 2) {
    axis.core_end = axis.core_start + rounding;
    return false;
  }
  axis.core_end = nodes.back();
  return true;
}

}  // namespace

void keep_all_core_nodes(MeshAxisDefinition& axis) {
  axis.core_node_keep.assign(static_cast<std::size_t>(std::max(axis.core_node_count, 0)) + 1, 1);
}

void reset_core_mesh(MeshAxisDefinition& axis, const std::vector<double>& nodes, float& rounding) {
  if (take_core_ends(axis, nodes, rounding, 50) && axis.core_cell_size == 0)
    axis.core_cell_size = nodes[1] - nodes[0];
  if (axis.core_cell_size == 0) axis.core_cell_size = rounding;
  axis.core_node_count = whole_cells(axis.core_end - axis.core_start, axis.core_cell_size);
  keep_all_core_nodes(axis);
}

void reset_core_depth_mesh(MeshAxisDefinition& axis, const std::vector<double>& nodes,
                           float& rounding) {
  constexpr int32_t kShallowCells = 20;
  constexpr int32_t kExtendedCells = 24;
  if (take_core_ends(axis, nodes, rounding, 25))
    axis.core_cell_size = std::abs(nodes[1] - nodes[0]);
  if (axis.core_cell_size == 0) axis.core_cell_size = rounding;
  axis.core_node_count =
      whole_cells(std::abs(axis.core_end - axis.core_start), axis.core_cell_size);
  if (axis.core_node_count <= kShallowCells) {
    axis.core_node_count = kExtendedCells;
    axis.core_start = axis.core_end - kExtendedCells * axis.core_cell_size;
  }
  keep_all_core_nodes(axis);
}

}  // namespace orvex::output
