// The electrode positions of every survey node, for the site map and the electrode
// export.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::dbmaint {

// One listed position: the node (the reading's Owner) and where the electrode lies.
struct NodeLocation {
  int32_t node = 0;
  double x = 0;
  double y = 0;
  double elevation = 0;
};

// Lists the positions of the current electrodes (letter "C": C1 and C2, line TxLine) or
// the potential electrodes (any other letter: P1 and P2, line RxLine), in map
// coordinates for coordinate_mode 1 and local ones otherwise, ordered by line, x and y.
// A row is kept when its node differs from the last row kept or it lies more than 0.1
// from it in x or y; distinct_index holds the positions in `positions` (0-based) of the
// rows kept for their place, not only their node. Rows without x or y are passed over.
// The lists are made afresh, holding just the counted entries, only when the query
// returns rows; otherwise they keep what the caller held and both counts are 0. A failure shows "An
// error occurred while initialising the locations: " with the error, the counts holding the rows
// kept so far.
void initialise_locations(int16_t coordinate_mode, std::string_view electrode,
                          int32_t& position_count, std::vector<NodeLocation>& positions,
                          int32_t& distinct_count, std::vector<int32_t>& distinct_index);

}  // namespace orvex::dbmaint
