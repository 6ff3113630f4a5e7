// One axis of the UBC 3-D tensor mesh: a core of equal fine cells whose inner
// boundaries can be dropped to merge cells, and padding cells outside the core whose
// widths are multiples of the fine cell size; and the two builders that turn such a
// definition into cell widths and node positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// A plain record: copies carry their own flags, lists and results.
struct MeshAxisDefinition {
  double core_cell_size = 0;    // one fine cell; also the unit of the padding multipliers
  double core_start = 0;        // low end of a horizontal core (read by build_mesh_axis)
  double core_end = 0;          // top of the vertical core (read by build_depth_mesh_axis)
  int32_t core_node_count = 0;  // n, the number of fine core cells
  // One flag per core node, n + 1 of them (element 0 is the first node); a boundary is
  // kept only where its flag is exactly 1. A flag missing from a short list keeps nothing.
  std::vector<int32_t> core_node_keep;
  int32_t start_padding_count = 0;  // padding below the core start (horizontal axes)
  std::string start_padding_list;   // multipliers, the outermost cell first
  int32_t end_padding_count = 0;    // padding beyond the core end (below it when vertical)
  std::string end_padding_list;     // multipliers, the cell next to the core first

  // Set by the builders, in axis order (west to east, south to north, top to bottom):
  // node i and node i + 1 bound cell i, so a built axis has one node more than cells
  // (a lone node where it has none); both are empty before the first build.
  std::vector<double> cell_widths;
  std::vector<double> node_positions;

  int32_t cell_count() const { return static_cast<int32_t>(cell_widths.size()); }
  bool operator==(const MeshAxisDefinition&) const = default;
};

// The axes of the mesh being prepared.
enum MeshAxisIndex : int32_t { kMeshAxisX = 0, kMeshAxisY = 1, kMeshAxisZ = 2 };

// A horizontal axis, in the direction of increasing coordinate from core_start: start
// padding, the kept core cells (flags 1 to n decide the boundary i fine cells above the
// start), end padding. Nothing is checked: zero or negative multipliers give cells of
// that width, and a definition without core or padding gives no cells.
void build_mesh_axis(MeshAxisDefinition& axis);

// The vertical axis, downward from core_end: the kept core cells (flags 2 to n + 1
// decide the boundary i - 1 fine cells below the top; flag 1 is not read), then the end
// padding below the core. The start padding and core_start are not read.
void build_depth_mesh_axis(MeshAxisDefinition& axis);

}  // namespace orvex::output
