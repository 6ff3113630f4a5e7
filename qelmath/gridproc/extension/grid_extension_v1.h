// The first grid extension: the input placed in a larger grid, dummy cells filled by
// repeated plain means of their 3 x 3 neighbours, then either every fill kept, only
// the fills of holes enclosed by data kept, or the border blended toward the mean.
#pragma once

#include <cstdint>

#include "common/byte_file.h"
#include "gridproc/extension/grid_extension.h"

namespace qel::gridproc {

// Mode and pass limit beyond the placement ask for more than the padded grid holds:
// a taper wider than the padded grid.
constexpr int32_t EXTEND_V1_BAD_TAPER = -5;

struct ExtensionV1Result {
  int32_t status = 0;
  float zmin = 0.0f, zmax = 0.0f, zmean = 0.0f;
  bool passes_ran = false;  // false when there was nothing to extend
  int32_t filled = 0;       // fills kept; meaningful when the passes ran
};

// request.mode: < 0 mean fill and taper, 0 keep hole fills only, > 0 keep every fill.
// request.npass: pass limit (0: the larger padded size), and the taper width when the
// mode is negative. `input` holds the input grid from byte 513. Statuses: 0; -1 no valid
// input cell (zmin = zmax = zmean = 0); EXTEND_BAD_GEOMETRY the input does not fit at
// the offsets; EXTEND_V1_BAD_TAPER a taper width above the padded columns;
// EXTEND_FILE_FAILED; EXTEND_OUTPUT_IS_INPUT; ALLOCATION_FAILED. No output file is left
// unless the status is 0.
ExtensionV1Result extend_grid_v1(ByteFile& input, const ExtensionRequest& request);

}  // namespace qel::gridproc
