// The program-wide values of a Res3dinv export: the mesh node lists built from the
// selection, which the mesh, data and topography sections of the same export read, and
// the output window's transform, which the sections undo before their look-ups.
#pragma once

#include "export/res3d/sorted_value_list.h"
#include "geometry/transforms/point_transform.h"

#include <cstdint>

namespace orvex::output {

// The distinct electrode X and Y positions and elevations of the selection.
struct ElectrodeNodeLists {
  SortedValueList x_nodes;
  SortedValueList y_nodes;
  SortedValueList elevations;
};

struct Res3dExportState {
  ElectrodeNodeLists nodes;
  // -1 while the output window's transform is in force for the export.
  int16_t use_output_transform = 0;
  geometry::PointTransform output_transform{};
};

Res3dExportState& res3d_export_state();
void reset_res3d_export_state();

}  // namespace orvex::output
