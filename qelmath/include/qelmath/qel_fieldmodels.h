/* Exported routines: the international geomagnetic reference field.
 *
 * IGRF10: declination DEC and inclination INC (degrees), total intensity FTOT (nT) and
 * their annual rates DDEC, DINC (minutes of arc per year) and DFTOT (nT per year) at a
 * point and a decimal-year DATE. COORDSYS 1: geodetic LAT, ALT metres above the WGS84
 * spheroid; 2: geocentric LAT, ALT metres from the Earth's centre. STATUS is written
 * only on failure (callers preset it), and then nothing else is: -101 COORDSYS not 1 or
 * 2; -102 DATE outside the dates the built-in tables serve; -103 geocentric radius of
 * 3485 km or less; -104 LAT outside -90..90; -105 LON outside -360..360; -107 LON exactly
 * -360 or 360. The model's range is 1900.0 to 2035.0, values after 2030.0 being
 * extrapolations of its last secular variation; this build carries the definitive sets
 * to 2015.0 only and reports -102 for DATE from 2015.0 on. Where the horizontal field
 * vanishes, DDEC and DINC are NaN.
 *
 * IGRF_GEO: radial BR (outward), colatitude BTHETA (southward) and longitude BPHI
 * (eastward) components in nT at R_RE reference radii (6371.2 km), geocentric colatitude
 * COLAT_RAD and east longitude LON_RAD (radians), from 105 normalised coefficients GCOEF,
 * HCOEF and recursion factors REC indexed N(N-1)/2 + M (degree N-1, order M-1). Fewer
 * degrees are summed far out (13 near the surface, 3 from 30 radii). R_RE of 0 or less
 * gives NaN components. */
#ifndef QELMATH_QEL_FIELDMODELS_H
#define QELMATH_QEL_FIELDMODELS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void IGRF10(const int32_t* coordsys, const double* date, const double* lat, const double* lon,
            const double* alt, double* dec, double* inc, double* ftot, double* ddec, double* dinc,
            double* dftot, int32_t* status);

void IGRF_GEO(const double* r_re, const double* colat_rad, const double* lon_rad, double* br,
              double* btheta, double* bphi, const double* gcoef, const double* hcoef,
              const double* rec);

#ifdef __cplusplus
}
#endif

#endif
