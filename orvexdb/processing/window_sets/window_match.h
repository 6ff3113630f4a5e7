// Finding the stored set equal to the current window set, or storing the current set
// under a name.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::processing {

// Matches the current set against the rows of `table` (ascending ID): same count, first
// delay within 0.01, every width and centre within 0.1 (within 1% of a stored width
// below 10 ms). Without a match the set is stored under its name (interactive: a name
// the user gives), the default window file takes it in, and the new row is current.
// status: 0 success, -1 failure. Returns the ID of the current row, or -1 when there is
// no set (NumWindows 0 or less, status 0) or on failure: the value a reading's
// TimeWindows takes. Without `rewrite_default_file` a new set is stored in `table` only:
// the structure upgrade stores sets in a file that is not the open one.
int32_t match_time_windows(int16_t interactive, kestrine::dao::Recordset& table, int32_t& status,
                           bool rewrite_default_file = true);

// Whether stored windows equal the set's, by the tolerances above.
bool windows_match(float stored_delay, const float* stored_centres, const float* stored_widths,
                   float delay, const float* centres, const float* widths, int32_t n);

}  // namespace orvex::processing
