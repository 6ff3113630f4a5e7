// The date and time columns of a column file: a SMARTem24 date-time text, an instrument's
// date text, a date value, and a time added to the date.
#pragma once

#include "import/readers/columns/data/column_reading.h"
#include "import/readers/columns/header/column_header_values.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex::import {

// The date column's rules into current_reading (ReadingDateTime, and DateTimeText of a
// SMARTem24 row). A number is a date value times the scale; a missing value (none, "*")
// gives the import's time. A date text is read as instruments write it, whatever the
// locale, in the one order of day and month of the file's dates (the file_dates of the
// column header values; a row of another reader is read alone). A date given that is not
// in the calendar, or that shows the order opposite to the file's, refuses the row
// (RowRefused) naming the column. status takes the SMARTem24 conversion's status (-1 when
// it fails). missing and value: what parse_numeric_field made of the text, which the row
// decode has read already.
void apply_date_column(int32_t column, std::string_view text, bool missing, double value,
                       double scale, int32_t& status, const ReadingClock& now);

// The time column: a date or time text, else a number times the scale, is added to
// ReadingDateTime; a missing value leaves it.
void apply_time_column(std::string_view text, double scale);

}  // namespace orvex::import
