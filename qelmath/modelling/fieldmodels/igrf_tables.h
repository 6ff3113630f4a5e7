// Built-in reference-field coefficient tables (Schmidt semi-normalised Gauss coefficients
// in nT and nT per year), each value held at its single-precision rounding. They are
// written by tools/gen_igrf_tables.py from the files in igrf_coefficients/.
//
// Layout of a point-synthesis table (1-based positions): the main-field sets 1900.0-1990.0
// to degree 10 (120 values each, set k at 120k + 1), then the sets from 1995.0 on to degree
// 13 (195 values each, from position 2281), then one secular-variation set of 195 values.
// Within a set: for n = 1, 2, ... g(n,0), then g(n,m), h(n,m) for m = 1..n.
#ifndef QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H
#define QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H

namespace qel::fieldmodels {

// Fourteenth generation: sets 1900.0-2025.0 (2025.0 at 3451), secular variation 2025-2030.
inline constexpr int kIgrf14Count = 3840;
extern const float IGRF_GH[kIgrf14Count];

// Twelfth generation: sets 1900.0-2015.0 (2015.0 at 3061), secular variation 2015-2020.
inline constexpr int kIgrf12Count = 3450;
extern const float IGRF12_GH[kIgrf12Count];

// Eleventh generation: sets 1900.0-2010.0 (2010.0 at 2866), secular variation 2010-2015.
inline constexpr int kIgrf11Count = 3255;
extern const float IGRF11_GH[kIgrf11Count];

// Tenth generation for the geocentric route: g and h of the epochs 1965.0-2005.0 indexed
// N(N-1)/2 + M (0-based here: degree n, order m at (n + 1)n/2 + m), and the secular
// variation for 2005-2010 to degree 8.
inline constexpr int kGeoFirstEpoch = 1965;
inline constexpr int kGeoLastEpoch = 2005;
inline constexpr int kGeoEpochCount = 9;
inline constexpr int kGeoSetValues = 105;
inline constexpr int kGeoSecularValues = 45;
extern const float kGeoEpochG[kGeoEpochCount][kGeoSetValues];
extern const float kGeoEpochH[kGeoEpochCount][kGeoSetValues];
extern const float kGeoSecularG[kGeoSecularValues];
extern const float kGeoSecularH[kGeoSecularValues];

}  // namespace qel::fieldmodels

#endif
