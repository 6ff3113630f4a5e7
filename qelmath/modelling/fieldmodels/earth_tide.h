// Vertical tide of the moon and the sun at a station by Longman's closed-form formulas,
// in mGal, with the calendar steps that turn a clock time into Julian centuries.
#ifndef QELMATH_MODELLING_FIELDMODELS_EARTH_TIDE_H
#define QELMATH_MODELLING_FIELDMODELS_EARTH_TIDE_H

#include <cstdint>

namespace qel::fieldmodels {

struct TideInstant {
  int32_t year = 0;
  int32_t month = 0;  // 1..12
  int32_t day = 0;
  int32_t hour = 0;
  double minute = 0.0;
  double zone = 0.0;  // hours subtracted from the clock time to give universal time
};

struct TideStation {
  double lon = 0.0;   // degrees, east positive
  double lat = 0.0;   // degrees, north positive
  double elev = 0.0;  // metres
};

struct EarthTide {
  double gmoon = 0.0;
  double gsun = 0.0;
  double gtotal = 0.0;  // 1.2 x (gmoon + gsun)
  // The diagnostic pair: geographic latitude (radians) and geocentric distance (10^9 m).
  double phi = 0.0;
  double r = 0.0;
};

// Day of the year of a date (Gregorian leap rule); month must lie in 1..12.
int32_t tide_day_of_year(int32_t year, int32_t month, int32_t day);
// Universal time in hours.
double tide_universal_hours(const TideInstant& when);
// Days from 1899 December 31, 12:00 UT.
double tide_days_from_epoch(const TideInstant& when);

// The tide; for a month outside 1..12 every value is NaN (nothing is computed).
EarthTide earth_tide(const TideInstant& when, const TideStation& where);

}  // namespace qel::fieldmodels

#endif
