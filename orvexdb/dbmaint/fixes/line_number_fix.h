// The database work of "Fix Line Number Suffix using Value" (Index 0) and "Fix Line
// Number Value using Suffix" (Index 1): line node names and the line labels of every
// reading brought in line with their numbers, or the numbers with their labels.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <set>

namespace orvex::dbmaint {

// Runs fix `Index` over the database (inside the caller's transaction); `changed`
// receives the IDs of the nodes renamed (Index 0) and of the owners of the readings
// changed. Database errors pass to the caller.
void fix_line_numbers(kestrine::dao::Database& db, int32_t Index, std::set<int32_t>& changed);

}  // namespace orvex::dbmaint
