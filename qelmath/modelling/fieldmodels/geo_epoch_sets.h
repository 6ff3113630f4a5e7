// The main-field epochs of the geocentric route in its index order (MN = N(N-1)/2 + M,
// degree N - 1, order M - 1): the tenth generation's sets 1965.0-2005.0 and its 2005-2010
// secular variation.
#ifndef QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H
#define QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H

#include <array>

namespace qel::fieldmodels {

inline constexpr int kGeoFirstEpoch = 1965;
inline constexpr int kGeoLastEpoch = 2005;
// The secular variation reaches degree 8: index positions below this count.
inline constexpr int kGeoSecularTerms = 45;

struct GeoEpochSet {
  std::array<double, 105> g{};
  std::array<double, 105> h{};
};

// The set of an epoch 1965, 1970, ..., 2005; any other year gives zeros.
GeoEpochSet geo_epoch_set(int epoch);

// The 2005-2010 secular variation (nT per year), zero above degree 8.
GeoEpochSet geo_secular_variation();

// The 2005.0 set with dt years of the secular variation added.
GeoEpochSet geo_extrapolated_set(float dt);

}  // namespace qel::fieldmodels

#endif
