// Bringing an older [Output Time Windows], one without the window widths, to the
// current form.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::dbmaint {

// Adds the Widths column to [Output Time Windows], keeping the stored window sets and
// their IDs, so that readings linked to them stay linked (a set without widths never
// matches new windows again). Silent; status -1 when the table is missing or the column
// cannot be added, the table then left as it was; 0 otherwise, also when the table
// already has the column.
void addwidths(kestrine::dao::Database& db, int32_t& status);

}  // namespace orvex::dbmaint
