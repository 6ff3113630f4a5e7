// Gives values to the dummy cells of a copied grid in sweeps over its rows, alternating
// in direction. Hole mode fills only interior holes; extension mode first extrapolates
// the ends of exterior gaps, then fills holes and exterior cells alike from weighted
// means of their 5 x 5 neighbourhood, fading later values toward a fill value.
#pragma once

#include <cstdint>

#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/valid_run_scan.h"

namespace qel::gridproc {

struct SweepSettings {
  bool extension = false;  // also fill the exterior
  float fill = 0.0f;       // value the extended data fade toward
  int32_t limit = 0;       // sweep limit; 0 or less means none
};

struct SweepOutcome {
  bool ok = true;           // false on a read or write failure of the grid file
  int32_t filled = 0;       // cells first given a value by the averaging sweeps
  int32_t sweeps = 0;       // sweeps run, the extrapolation sweep included
  bool holes_first = true;  // still set when the holes were never all filled
};

// Uses and changes the cell classes and row gaps of `scan`.
SweepOutcome sweep_fill(RunScan& scan, ExtensionGrid& grid, const SweepSettings& settings);

// Only the first sweep of the extension mode: the ends of exterior gaps of four cells or
// more get 2a - b from the two cells beyond them (a when b is dummy).
SweepOutcome extrapolate_gap_ends(RunScan& scan, ExtensionGrid& grid);

}  // namespace qel::gridproc
