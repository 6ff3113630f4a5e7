#include "import/readers/columns/column_date_time_text.h"

#include "import/readers/columns/header/header_scan.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"

#include "base/number_format.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr std::string_view kTooShort =
    "The line does not hold a date, a time and data: year month day hour minute seconds "
    "and at least one value are needed";

// The part up to the next blank; the rest, trimmed, stays in `text`.
std::string take_part(std::string& text) {
  const size_t blank = text.find(' ');
  std::string part = trimmed(text.substr(0, blank));
  text = blank == std::string::npos ? std::string() : trimmed(text.substr(blank + 1));
  return part;
}

// A part as a whole number, rounded down; one beyond a 32-bit whole number is no date or
// time part (and would not convert).
int64_t whole(const std::string& part) {
  const std::optional<double> v = header_number(part);
  if (!v || !std::isfinite(*v))
    throw std::invalid_argument("The date or time part is not a number: " + part);
  const double down = std::floor(*v);
  if (!(down >= -2147483648.0 && down <= 2147483647.0))
    throw std::invalid_argument("The date or time part is out of range: " + part);
  return static_cast<int64_t>(down);
}

}  // namespace

void convert_date_time_text(std::string& text) {
  std::string rest = trimmed(text);
  std::array<std::string, 6> parts;
  for (std::string& part : parts) {
    if (rest.empty()) throw std::invalid_argument(std::string(kTooShort));
    part = take_part(rest);
  }
  if (rest.empty()) throw std::invalid_argument(std::string(kTooShort));
  const auto& [year, month, day, hour, minute, seconds_part] = parts;
  std::string seconds = seconds_part;
  int64_t hundredths = 0;
  if (const size_t dot = seconds.find('.'); dot != std::string::npos) {
    const std::string digits = seconds.substr(dot + 1);
    seconds = seconds.substr(0, dot);
    if (!digits.empty()) hundredths = whole(digits);
  }
  const int64_t day_count = util::day_number(whole(year), whole(month), whole(day));
  const double fraction =
      static_cast<double>(whole(hour) * 3600 + whole(minute) * 60 + whole(seconds)) / 86400.0;
  const double unix_seconds =
      static_cast<double>(util::unix_time(util::date_value(day_count, fraction))) +
      static_cast<double>(hundredths) / 100.0;
  text = day + "/" + month + "/" + year + " " + hour + ":" + minute + ":" + seconds + " " +
         kestrine::base::fixed_text(unix_seconds, 2) + " " + rest;
}

}  // namespace orvex::import
