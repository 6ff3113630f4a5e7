// The gaps between the valid runs of each output row and column, and the flood that
// tells exterior dummy areas (reaching the grid border) from interior holes.
#pragma once

#include "gridproc/extension/valid_run_scan.h"

namespace qel::gridproc {

// Builds the row and column gaps from the runs.
void build_gaps(RunScan& scan);

// Marks the gaps connected to the border through shared dummy cells as exterior, their
// cells CLASS_EXTERIOR, and the cells of every other gap CLASS_HOLE.
void flood_exterior(RunScan& scan);

}  // namespace qel::gridproc
