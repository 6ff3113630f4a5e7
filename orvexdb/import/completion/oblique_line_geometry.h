// The line geometry of an oblique line, derived from the electrode positions a scan
// collected: extent, start and end points, direction and length, and for VULCAN files
// the station step and the separations of the sweeps.
#pragma once

#include "import/import_state.h"

namespace orvex::import {

// `oblique_line`: the import window asked for oblique lines (else only the extent is
// taken); `vulcan_file`: the header named VULCAN. Needs ElectrodeCount of 1 or more.
void derive_oblique_geometry(ObliqueLineScan& scan, bool oblique_line, bool vulcan_file,
                             double a_spacing);

}  // namespace orvex::import
