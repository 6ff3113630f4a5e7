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
// success.
int32_t build_location_lookup_table();

}  // namespace orvex::dbmaint
