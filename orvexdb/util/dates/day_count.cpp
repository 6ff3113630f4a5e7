#include "util/dates/day_count.h"

#include <cmath>
#include <ctime>

namespace orvex::util {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

constexpr int64_t day0_from_1970 = -25569;  // 30 December 1899

}  // namespace

int64_t day_number(int64_t year, int64_t month, int64_t day) {
  // Months beyond 1..12 carry into the year first.
  int64_t m0 = month - 1;
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 -= (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12)) * 12;
  return days_from_civil(year, m0 + 1, 1) - day0_from_1970 + (day - 1);
}

double date_value(int64_t day, double day_fraction) {
  // The stored form counts the fraction away from day 0: -1.25 is 29 December 06:00.
  if (day_fraction >= 1.0) {
    const double whole = std::floor(day_fraction);
    day += int64_t(whole);
    day_fraction -= whole;
  }
  if (day < 0) return double(day) - day_fraction;
  return double(day) + day_fraction;
}

double date_seconds(double date) {
  const double whole = std::trunc(date);
  const double fraction = std::fabs(date - whole);
  return whole * 86400.0 + fraction * 86400.0;
}

DateParts date_parts(double date) {
  const auto total_ms = static_cast<int64_t>(std::llround(date_seconds(date) * 1000.0));
  int64_t secs = total_ms >= 0 ? total_ms / 1000 : -((-total_ms + 999) / 1000);
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  const int64_t in_day = secs - days * 86400;
  DateParts p;
  civil_from_days(days + day0_from_1970, p.year, p.month, p.day);
  p.hour = int(in_day / 3600);
  p.minute = int(in_day / 60 % 60);
  p.second = int(in_day % 60);
  return p;
}

double now_date() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t day = day_number(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return date_value(day, (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0);
}

}  // namespace orvex::util
