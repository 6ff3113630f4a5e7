// Declination, inclination and total intensity of the reference field at a point and a
// date, with their annual rates of change, after checking the point.
#ifndef QELMATH_MODELLING_FIELDMODELS_IGRF_POINT_H
#define QELMATH_MODELLING_FIELDMODELS_IGRF_POINT_H

#include <cstdint>

namespace qel::fieldmodels {

inline constexpr int32_t kIgrfBadCoordsys = -101;
inline constexpr int32_t kIgrfBadDate = -102;
inline constexpr int32_t kIgrfBadRadius = -103;
inline constexpr int32_t kIgrfBadLatitude = -104;
inline constexpr int32_t kIgrfBadLongitude = -105;
inline constexpr int32_t kIgrfLongitudeAtLimit = -107;

struct IgrfPointField {
  double dec = 0.0;    // degrees, east of north
  double inc = 0.0;    // degrees, down
  double ftot = 0.0;   // nT
  double ddec = 0.0;   // minutes of arc per year
  double dinc = 0.0;   // minutes of arc per year
  double dftot = 0.0;  // nT per year
};

// 0 and the field, or the first failing check's code (the field then untouched).
// coordsys 1: geodetic, alt metres above the spheroid; 2: geocentric, alt metres from
// the centre.
int32_t igrf_point(int32_t coordsys, double date, double lat, double lon, double alt,
                   IgrfPointField& field);

// Degrees and minutes to decimal degrees and back (minutes rounded; the sign rides on
// the minutes when the whole degrees are zero).
double degmin_to_deg(int32_t ideg, int32_t imin);
void deg_to_degmin(double x, int32_t& ideg, int32_t& imin);

}  // namespace qel::fieldmodels

#endif
