// The values a stored reading can hold. The readers refuse a row of a file whose value
// falls outside them, and a merge refuses an incoming survey's reading the same way: a
// value no reading can hold would later fail the display or an export of the survey.
#pragma once

#include "db/readings/reading_record.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace orvex::db {

// A number of a Double column: any finite value.
inline bool storable_double(double value) { return std::isfinite(value); }

// A number of a Single column: a finite value no larger than the largest single.
inline bool storable_single(double value) {
  return std::fabs(value) <= double(std::numeric_limits<float>::max());
}

// A date or time: a day number whose milliseconds a 64-bit number still holds.
inline bool storable_date(double value) { return std::fabs(value) < 9e18; }

// The largest station or coordinate (local, map, plot point) a reading keeps: the largest
// whose whole value a line label can still be written from, which the readers refuse
// beyond when they make a label from it.
inline constexpr double kLargestPosition = 1e18;
// A position at or below this is one the program takes as not set (the readers' -1e32).
inline constexpr double kUnsetPosition = -1e30;

// A station or coordinate: within the largest position, or a value marking it unset.
inline bool storable_position(double value) {
  return std::fabs(value) <= kLargestPosition || value <= kUnsetPosition;
}

// The name of the first field of the record whose value no stored reading can hold;
// none when every value can be stored.
std::optional<std::string_view> unstorable_field(const ReadingWithTexts& record);

}  // namespace orvex::db
