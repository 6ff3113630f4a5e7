/* Exported routines: the international geomagnetic reference field.
 *
 * IGRF10: declination DEC and inclination INC (degrees), total intensity FTOT (nT) and
 * their annual rates DDEC, DINC (minutes of arc per year) and DFTOT (nT per year) at a
 * point and a decimal-year DATE. COORDSYS 1: geodetic LAT, ALT metres above the WGS84
 * spheroid; 2: geocentric LAT, ALT metres from the Earth's centre. STATUS is written
 * only on failure (callers preset it), and then nothing else is: -101 COORDSYS not 1 or
 * 2; -102 DATE outside 1900.0..2035.0; -103 geocentric radius of 3485 km or less; -104
 * LAT outside -90..90; -105 LON outside -360..360; -107 LON exactly -360 or 360. The
 * model is the 14th-generation IGRF (main field 1900.0-2025.0, secular variation
 * 2025-2030): values after 2030.0 are extrapolations of that secular variation, not
 * model values. Where the horizontal field vanishes, DDEC and DINC are NaN.
 *
 * IGRF_GEO: radial BR (outward), colatitude BTHETA (southward) and longitude BPHI
 * (eastward) components in nT at R_RE reference radii (6371.2 km), geocentric colatitude
 * COLAT_RAD and east longitude LON_RAD (radians), from 105 normalised coefficients GCOEF,
 * HCOEF and recursion factors REC indexed N(N-1)/2 + M (degree N-1, order M-1). Fewer
 * degrees are summed far out (13 near the surface, 3 from 30 radii). R_RE of 0 or less
 * gives NaN components.
 *
 * ETIDE: vertical tide of the moon GMOON and the sun GSUN in mGal (Longman's formulas) at
 * station LON, LAT (degrees, east and north positive), ELEV metres, at the clock time
 * IYEAR-IMONTH-IDAY IHOUR:MINUTE (Gregorian), ZONE hours being subtracted to give
 * universal time; GTOTAL = 1.2 * (GMOON + GSUN). Each call writes the line " etide "
 * with the station's latitude (radians) and geocentric distance (10^9 m) to the library's
 * standard output. ETIDE_SILENT computes the same and writes nothing. IMONTH outside
 * 1..12 gives NaN in all three outputs (and no line).
 *
 * GSCAP: attraction GCAP (mGal) at HEIGHT km above a sphere of RADIUS km of a spherical
 * cap of density 2.67 reaching CAPRAD km along the surface (the Bouguer correction with
 * curvature). RADIUS outside (0.001, 1000000) takes 6371; CAPRAD outside (0.001, a
 * quarter of the circumference) takes 166.7. */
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

void ETIDE(const int32_t* iyear, const int32_t* imonth, const int32_t* iday, const int32_t* ihour,
           const double* minute, const double* zone, const double* lon, const double* lat,
           const double* elev, double* gtotal, double* gsun, double* gmoon);
void ETIDE_SILENT(const int32_t* iyear, const int32_t* imonth, const int32_t* iday,
                  const int32_t* ihour, const double* minute, const double* zone, const double* lon,
                  const double* lat, const double* elev, double* gtotal, double* gsun,
                  double* gmoon);

void GSCAP(const double* radius, const double* caprad, const double* height, double* gcap);

#ifdef __cplusplus
}
#endif

#endif
