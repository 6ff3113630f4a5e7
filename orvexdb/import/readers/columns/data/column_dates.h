// The date and time columns of a column file: a SMARTem24 date-time text, a date the
// locale reads, a date value, and a time added to the date.
#pragma once

#include "import/readers/columns/data/column_reading.h"

#include <cstdint>
#include <string_view>

namespace orvex::import {

// The date column's rules into current_reading (ReadingDateTime, and DateTimeText of a
// SMARTem24 row). status takes the SMARTem24 conversion's status (-1 when it fails).
void apply_date_column(std::string_view text, double scale, int32_t& status,
                       const ReadingClock& now);

// The time column: a date or time text, else a number times the scale, is added to
// ReadingDateTime; a missing value leaves it.
void apply_time_column(std::string_view text, double scale);

}  // namespace orvex::import
