// One run of a Res3dinv writer: its reading selection, the mesh node lists built from the
// selection, which the mesh, data and topography sections of the run read, the vector pairs, the
// window's choices the sections read, and the output window's transform, which the sections undo
// before their look-ups. Each run has its own, passed down its sections.
#pragma once

#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/res3d/sorted_value_list.h"
#include "export/res3d/vector_pair_table.h"
#include "export/selection/output_selection_state.h"
#include "geometry/transforms/point_transform.h"

#include <cstdint>

namespace orvex::output {

// The distinct electrode X and Y positions and elevations of the selection.
struct ElectrodeNodeLists {
  SortedValueList x_nodes;
  SortedValueList y_nodes;
  SortedValueList elevations;
};

struct Res3dRun {
  // The selected records, their rows, the elevation points and the sorted electrodes.
  OutputSelectionState selection;
  ElectrodeNodeLists nodes;
  // -1 while the output window's transform is in force for the export.
  int16_t use_output_transform = 0;
  geometry::PointTransform output_transform{};
  // The pairs of a vector export, by reading number.
  VectorPairTable vector_pairs;
  // The window's "Resistivity Only" choice and the chargeability window (ms) of the
  // export's time-window set.
  bool resistivity_only = false;
  float mx_start = 0, mx_end = 0;
  // The request's options.
  OutputOptions options;
  // The values the data section wrote as the file's missing values, counted as the lines
  // are written, for the end message.
  LeftOutTally written_missing;
};

// True while the export places electrodes in drillholes ("Set up crosshole inversion"
// with drillholes loaded); the driver settles it after the selection.
bool res3d_drillholes_loaded();
void set_res3d_drillholes_loaded(bool loaded);

}  // namespace orvex::output
