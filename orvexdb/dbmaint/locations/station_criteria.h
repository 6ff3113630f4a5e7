// Finding station rows by line and station or by map position. A line label is a bound
// value, so that any text in it is only ever compared; map positions go into the
// criteria rounded to 0.1 ("0.0", point as decimal separator). The search, with the label
// quoted, is kept as the current SQL for error reports.
#pragma once

#include "dao/dao.h"

#include <string>
#include <string_view>

namespace orvex::dbmaint {

// A number as the criteria write positions: one decimal, "." always.
std::string criteria_position(double value);

// The row of the line that `station` names (geometry::find_station_of_line: the nearest
// within half the line's smallest spacing, or within 1 of the station rounded to 0.1 on
// lines of 1 m and wider); with `after_current`, the nearest such row after the current
// one. False when none.
bool find_line_station(kestrine::dao::Recordset& rs, std::string_view line, double station,
                       bool after_current = false);
// The same for a station about to be stored (geometry::StationSearch::Storing).
bool find_line_station_to_store(kestrine::dao::Recordset& rs, std::string_view line,
                                double station);

// The row nearest (x, y) of those whose MapX and MapY lie within 1 of it each (the first
// of two equally near); false when none.
bool find_map_position(kestrine::dao::Recordset& rs, double x, double y);

}  // namespace orvex::dbmaint
