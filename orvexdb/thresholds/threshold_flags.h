// The four use flags as the threshold rules and flag commands name them: the SQL that
// tests a flag on and turns it off, and the same on a stored row and on a display
// reading. `DataMask` counts as on at 0 (stored rows) or anything but 1 (display
// readings) and is turned off by setting it to 1; the others are yes/no columns.
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <string>
#include <string_view>

namespace orvex::thresholds {

// Raises an invalid-argument error of the database layer unless the name is one of
// the four flags, so that no other text reaches a statement as a column name.
void require_threshold_flag(std::string_view flag);

// "UseIP = Yes" or "DataMask = 0".
std::string flag_on_test(std::string_view flag);
// "UseIP = No" or "DataMask = 1".
std::string flag_off_assignment(std::string_view flag);

// Edits the recordset's current row, turns the flag off and stores it.
void turn_flag_off(kestrine::dao::Recordset& rs, std::string_view flag);

bool reading_flag_on(const db::ReadingValues& r, std::string_view flag);
void turn_reading_flag_off(db::ReadingValues& r, std::string_view flag);

}  // namespace orvex::thresholds
