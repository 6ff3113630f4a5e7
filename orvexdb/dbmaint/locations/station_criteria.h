// Finding station rows by line and station or by map position. The numbers go into the
// criteria rounded to 0.1 ("0.0", point as decimal separator); a line label is a bound
// value, so that any text in it is only ever compared. The criteria, with the label
// quoted, is kept as the current SQL for error reports.
#pragma once

#include "dao/dao.h"

#include <string>
#include <string_view>

namespace orvex::dbmaint {

// A number as the criteria write positions: one decimal, "." always.
std::string criteria_position(double value);

// First row of the line whose Station lies within 1 of `station` (with `after_current`,
// the first such row after the current one); false when none.
bool find_line_station(kestrine::dao::Recordset& rs, std::string_view line, double station,
                       bool after_current = false);

// First row whose MapX and MapY lie within 1 of (x, y) each; false when none.
bool find_map_position(kestrine::dao::Recordset& rs, double x, double y);

}  // namespace orvex::dbmaint
