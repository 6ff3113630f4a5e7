// The main-field epochs of the geocentric route in its index order (MN = N(N-1)/2 + M,
// degree N - 1, order M - 1), taken from the built-in definitive sets.
#ifndef QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H
#define QELMATH_MODELLING_FIELDMODELS_GEO_EPOCH_SETS_H

#include <array>

namespace qel::fieldmodels {

struct GeoEpochSet {
  std::array<double, 105> g{};
  std::array<double, 105> h{};
};

// Epochs 1965.0 to 2000.0 in five-year steps are carried; the provisional 2005.0 set and
// its 2005-2010 secular variation are not in this build.
bool geo_epoch_available(int epoch);
GeoEpochSet geo_epoch_set(int epoch);

}  // namespace qel::fieldmodels

#endif
