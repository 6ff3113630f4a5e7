// The main-field epochs of the geocentric route in its index order (MN = N(N-1)/2 + M,
// degree N - 1, order M - 1), from the built-in tenth-generation tables.
#ifndef QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H
#define QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H

#include <array>

namespace qel::fieldmodels {

struct GeoEpochSet {
  std::array<double, 105> g{};
  std::array<double, 105> h{};
};

// The set of an epoch 1965, 1970, ..., 2005; any other year gives zeros.
GeoEpochSet geo_epoch_set(int epoch);

// The 2005.0 set with dt years of the 2005-2010 secular variation added (degree 8 and
// below, where the variation is given).
GeoEpochSet geo_extrapolated_set(float dt);

}  // namespace qel::fieldmodels

#endif
