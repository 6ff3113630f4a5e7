// What happens to a built column reading before and while it is stored: the array and
// instrument adjustments, the four stores of a CSEM reading and the station positions
// written beside it.
#pragma once

#include "import/readers/columns/data/column_data_reader.h"

#include <cstdint>

namespace orvex::import {

// False when the import passes the reading over for its array (a dipole missing from a
// dipole-dipole or pole-dipole reading); otherwise the RIP component and Tx line and the
// SMARTem24 window overlap correction are applied. A RIP reading without a Tx line
// throws std::invalid_argument.
bool adjust_column_reading();

// The reading to the store (four times for CSEM), unless the import keeps back readings
// the operator skipped, then its station positions. status negative when a store
// failed. A CSEM frequency without a window throws std::out_of_range.
void store_column_reading(int32_t& owner, const ColumnReadingSinks& sinks, int32_t& status);

}  // namespace orvex::import
