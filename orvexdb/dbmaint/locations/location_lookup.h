// The location lookup: every (line, station) pair of the four electrodes of every
// reading resolved once against the stations of its line, recorded in [Location Lookup
// Table] and written back to the readings' local, map and elevation columns.
#pragma once

#include <cstdint>

namespace orvex::dbmaint {

// Rebuilds [Location Lookup Table] through the work table [LocationsWorkTable] (kept
// until the next build) and writes the results into every reading whose electrode ID
// for that electrode is 0 or below. Pairs without a line label or station are left
// out. The build is whole or absent: on failure every change is rolled back, the error
// is shown ("An error occurred while creating the location lookup table: "; written to
// the debug log instead during a start-up command-line run) and -1 returned; 0 on
// success. With `unset_surface_map_x`, the map X of every surface electrode (ID 0 or
// below) that the lookup gives no position is unset (-1e32), as the plot-point upkeep
// wants it, in the same write as the positions.
int32_t build_location_lookup_table(bool unset_surface_map_x = false);

}  // namespace orvex::dbmaint
