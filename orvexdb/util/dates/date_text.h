// Dates and times as instruments and exchange files write them, turned into date
// values (day counts from 30 December 1899, time of day as the fraction). Two-digit
// years below 50 mean 20xx, the others 19xx.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::util {

// A six-character date ddmmyy. A day of 0 or above 31, a month of 0 or above
// 12, a year above 99 or a part that is not a number: status -1, date left alone.
// Otherwise status 0; a day beyond the month's end runs into the next month.
void parse_ddmmyy_date(std::string_view text, double& date, int32_t& status);

// Order modes of parse_date_time.
inline constexpr int32_t order_year_month_day = 0;
// Read as instruments write dates, whatever the machine's locale (instrument_date_time):
// day and month in the order the text shows, else month first.
inline constexpr int32_t order_as_shown = 2;  // any other value: day-month-year

// A date and a time of day from their two texts; 0 and status -1 when rejected. The
// date is split at date_separator when given and present, else read by its length
// (8: four-digit year, 6: two-digit year) in the order of the mode, else as the
// instruments write dates (order_as_shown). The time is split at time_separator when
// given and present, else read as hhmmss or hhmm, else in the forms of the C locale
// (7:05:30 PM). Neither depends on the machine's locale. An empty date text gives the
// time alone.
double parse_date_time(std::string_view date_text, std::string_view time_text, int32_t order_mode,
                       std::string_view date_separator, std::string_view time_separator,
                       int32_t& status);

// Second boundaries between 1 January 1970 00:00:00 and the date, both local times.
// Throws std::overflow_error beyond the 32-bit range.
int32_t unix_time(double date);

// "dd-mmm-yyyy hh:nn" with English month abbreviations whatever the locale
// ("16-Dec-2025 09:05"), as the start-up line and the revision texts show a date value.
std::string day_month_year_time_text(double date);
// The date part alone, "dd-mmm-yyyy" ("16-Dec-2025").
std::string day_month_year_text(double date);
// The English month name and the four-digit year, "March, 2024", whatever the locale.
std::string month_name_year_text(double date);
// The time of day, "hh:nn:ss" ("09:05:07").
std::string hours_minutes_seconds_text(double date);
// The time of day on the 12-hour clock, "hh:nn:ss AM" ("12:05:07 AM" just after
// midnight, "01:30:00 PM"), whatever the locale.
std::string twelve_hour_time_text(double date);
// "dd/mm/yyyy" ("07/03/2024") and "dd/mm/yyyy hh:nn:ss" (24-hour), the same whatever
// the locale, as the export files' header lines carry a date.
std::string numeric_date_text(double date);
std::string numeric_date_time_text(double date);

}  // namespace orvex::util
