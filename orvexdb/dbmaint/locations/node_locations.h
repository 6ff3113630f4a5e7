// The electrode positions of every survey node, for the site map and the electrode
// export.
#pragma once

#include "dao/dao_value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrine::dao {
class Database;
}

namespace orvex::dbmaint {

// One listed position: the node (the reading's Owner) and where the electrode lies.
struct NodeLocation {
  int32_t node = 0;
  double x = 0;
  double y = 0;
  double elevation = 0;
};

// A row of the electrodes' union query (see initialise_locations), as read: its node, x,
// y and elevation.
struct ElectrodeRow {
  kestrine::dao::Value node, x, y, elevation;
};
struct ElectrodeRows {
  bool any = false;                // the query returned rows, also ones without x or y
  bool one_read = false;           // made by one pass over the readings rather than by the query
  std::vector<ElectrodeRow> rows;  // those with x and y, in the query's order
};
// The rows of both electrodes of every reading, duplicates removed, in the order of line
// (letter case aside), x, y, node and elevation. One forward pass over the readings gives
// them where that order is the only one the query can give (no two rows of one line and
// place), the columns are declared as the pass reads them and every value is stored as its
// column's kind (a whole node within range); otherwise the query itself does.
ElectrodeRows electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode,
                             std::string_view electrode);

// Both letters' rows, "C" then "P", from one forward pass over the readings: each letter's
// `one_read` tells whether the pass gives its rows (as electrode_rows would); where not, its
// own query does. `read` is false where the pass could not be opened (a column the table
// lacks): each letter is then read on its own.
struct BothElectrodeRows {
  bool read = false;
  ElectrodeRows letters[2];
};
BothElectrodeRows both_electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode);

// The union query's own rows for one letter.
ElectrodeRows query_electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode,
                                   std::string_view electrode);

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

// One letter's lists as initialise_locations fills them.
struct LocationListing {
  int32_t position_count = 0;
  std::vector<NodeLocation> positions;
  int32_t distinct_count = 0;
  std::vector<int32_t> distinct_index;
};

// initialise_locations for the current ("C"), then the potential ("P") electrodes, each
// giving what its own call would, with one pass over the readings serving both where it can.
void initialise_electrode_locations(int16_t coordinate_mode, LocationListing& current,
                                    LocationListing& potential);

}  // namespace orvex::dbmaint
