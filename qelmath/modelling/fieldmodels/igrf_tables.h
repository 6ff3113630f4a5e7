// Built-in reference-field coefficient tables (Schmidt semi-normalised Gauss coefficients
// in nT and nT per year), each value held at its single-precision rounding. They are
// written by tools/gen_igrf_tables.py from the files in igrf_coefficients/.
//
// Layout of a generation's table (1-based positions): the main-field sets 1900.0-1990.0
// to degree 10 (120 values each, set k at 120k + 1), then the sets from 1995.0 on to degree
// 13 (195 values each, from position 2281), then one secular-variation set of 195 values.
// Within a set: for n = 1, 2, ... g(n,0), then g(n,m), h(n,m) for m = 1..n.
#ifndef QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H
#define QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H

namespace qel::fieldmodels {

// Fourteenth generation: sets 1900.0-2025.0 (2025.0 at 3451), secular variation 2025-2030.
inline constexpr int kIgrf14Count = 3840;
extern const float IGRF_GH[kIgrf14Count];

// The older generations carry the same definitive sets as the fourteenth up to their own
// last, provisional set; each table below holds that set and its secular variation (390
// values), the rest of the generation being the first positions of IGRF_GH.
inline constexpr int kProvisionalTailCount = 390;

// Twelfth generation (3450 values): 2015.0 set at 3061, secular variation 2015-2020.
inline constexpr int kIgrf12Count = 3450;
extern const float kTwelfthGenerationTail[kProvisionalTailCount];

// Eleventh generation (3255 values): 2010.0 set at 2866, secular variation 2010-2015.
inline constexpr int kIgrf11Count = 3255;
extern const float kEleventhGenerationTail[kProvisionalTailCount];

// Tenth generation (3060 values), for the geocentric route: 2005.0 set at 2671, secular
// variation 2005-2010 (degree 8, zero above).
inline constexpr int kIgrf10Count = 3060;
extern const float kTenthGenerationTail[kProvisionalTailCount];

}  // namespace qel::fieldmodels

#endif
