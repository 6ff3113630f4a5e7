#include "modelling/fieldmodels/geo_epoch_sets.h"

#include <cstddef>

#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

GeoEpochSet geo_epoch_set(int epoch) {
  GeoEpochSet set;
  if (epoch < kGeoFirstEpoch || epoch > kGeoLastEpoch || epoch % 5 != 0) return set;
  const auto k = static_cast<size_t>((epoch - kGeoFirstEpoch) / 5);
  for (size_t i = 0; i < set.g.size(); ++i) {
    set.g[i] = kGeoEpochG[k][i];
    set.h[i] = kGeoEpochH[k][i];
  }
  return set;
}

GeoEpochSet geo_extrapolated_set(float dt) {
  GeoEpochSet set = geo_epoch_set(kGeoLastEpoch);
  for (size_t i = 0; i < kGeoSecularValues; ++i) {
    set.g[i] += double(dt) * kGeoSecularG[i];
    set.h[i] += double(dt) * kGeoSecularH[i];
  }
  return set;
}

}  // namespace qel::fieldmodels
