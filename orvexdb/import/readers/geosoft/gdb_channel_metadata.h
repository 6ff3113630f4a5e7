// The decay windows a Geosoft database keeps in the metadata of its IP channels (window
// count, delay and window widths), taken into the current window set before the
// database is read.
#pragma once

#include <cstdint>

namespace orvex::import {

// The most windows the metadata may give.
inline constexpr int32_t kMaxGdbWindows = 128;

// Reads the window set of the database open in the GX session. A numeric window count
// above 0 (rounded, halves to even) gives a new set: the delay as its first delay, the
// widths of IPT0 onwards (0 where missing or not above 0) and centres following each
// other from the delay. A count that is missing from the text, not numeric or not above
// 0 leaves the set as it was. Without a count attribute the set chosen in the import
// window (position 1 on; 0 is its "NA") is put back. status: 0, or -1 when the metadata
// could not be read, the count is above kMaxGdbWindows or the chosen set holds fewer
// windows than the current one; the window set is then left as it was. The metadata
// object is released on every path.
void read_gdb_channel_metadata(int32_t& status);

}  // namespace orvex::import
