// Low-precision position of the sun and the Greenwich sidereal angle at a moment of
// universal time (years 1901 to 2099).
#ifndef QELMATH_MODELLING_FIELDMODELS_SUN_POSITION_H
#define QELMATH_MODELLING_FIELDMODELS_SUN_POSITION_H

#include <cstdint>

namespace qel::fieldmodels {

struct SunPosition {
  double sidereal = 0.0;  // radians
  double sun_lon = 0.0;   // ecliptic longitude, radians, 0 to 2 pi
  double sun_ra = 0.0;    // right ascension, radians
  double sun_dec = 0.0;   // declination, radians
};

// False, with out untouched, for a year outside 1901..2099.
bool sun_position(int32_t iyear, int32_t iday, int32_t ihour, int32_t imin, int32_t isec,
                  SunPosition& out);

}  // namespace qel::fieldmodels

#endif
