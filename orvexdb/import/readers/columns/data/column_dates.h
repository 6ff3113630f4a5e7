// The date and time columns of a column file: a SMARTem24 date-time text, a date the
// locale reads, a date value, and a time added to the date.
#pragma once

#include "import/readers/columns/data/column_reading.h"
#include "import/readers/columns/header/column_header_values.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex::import {

// The order a numeric date text shows ("28/09/2017 11:53:41": day first, "11/19/2021
// 3:34:59 PM": month first); unknown where both parts could be either, or for a text that
// is no numeric date.
DayMonthOrder numeric_date_order(std::string_view text);

// An instrument's numeric date with its time as a date value: day, month and year apart
// at "/", "-" or "." (a four-digit first part is the year, then month and day), then
// h:mm or h:mm:ss (seconds may hold a fraction), with AM or PM on the 12-hour clock. The
// order of day and month is the one the text shows, else `order`, else month first, as
// the instruments' software writes it (11/19/2021). A two-digit year below 50 is 20xx.
// nullopt for any other text, or a date or time out of range.
std::optional<double> numeric_date_time(std::string_view text, DayMonthOrder order);

// The date column's rules into current_reading (ReadingDateTime, and DateTimeText of a
// SMARTem24 row): a numeric date is read in the order the file's dates show. status takes the
// SMARTem24 conversion's status (-1 when it fails).
void apply_date_column(std::string_view text, double scale, int32_t& status,
                       const ReadingClock& now);

// The time column: a date or time text, else a number times the scale, is added to
// ReadingDateTime; a missing value leaves it.
void apply_time_column(std::string_view text, double scale);

}  // namespace orvex::import
