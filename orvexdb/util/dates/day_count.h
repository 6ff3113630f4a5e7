// Dates are day counts from 30 December 1899 (day 0) with the time of day as the
// fraction, as the survey database and the instrument readers keep them.
#pragma once

#include <cstdint>

namespace orvex::util {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// The day count of a calendar date; a month or day beyond its range runs on into the
// following months (31 April gives 1 May, month 13 the next January).
int64_t day_number(int64_t year, int64_t month, int64_t day);
// A whole day count and a time of day (0 <= fraction, may reach 1) as one date value.
// Before day 0 the fraction is counted forwards from the day as well.
double date_value(int64_t day, double day_fraction);
// Seconds since 30 December 1899 00:00 of a date value.
double date_seconds(double date);
DateParts date_parts(double date);
// The local date and time now.
double now_date();

}  // namespace orvex::util
