// Built-in reference-field coefficient tables (Schmidt semi-normalised Gauss coefficients
// in nT and nT per year), each value held at its single-precision rounding.
//
// Layout of a generation's table (1-based positions): the main-field sets 1900.0-1990.0 to
// degree 10 (120 values each, set k at 120k + 1), then the sets from 1995.0 to degree 13
// (195 values each, from position 2281), then one secular-variation set of 195 values.
// Within a set: for n = 1, 2, ... g(n,0), then g(n,m), h(n,m) for m = 1..n.
#ifndef QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H
#define QELMATH_MODELLING_FIELDMODELS_IGRF_TABLES_H

namespace qel::fieldmodels {

// The definitive sets 1900.0 to 2015.0 (positions 1 to 3255 of every later generation).
inline constexpr int kDefinitiveCount = 3255;
extern const float kDefinitiveSets[kDefinitiveCount];

// The twelfth generation's own provisional 2015.0 set and its 2015-2020 secular
// variation (its positions 3061 to 3450).
inline constexpr int kTwelfthTailCount = 390;
extern const float kTwelfthGenerationTail[kTwelfthTailCount];

}  // namespace qel::fieldmodels

#endif
