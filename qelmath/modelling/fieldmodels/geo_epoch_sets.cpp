#include "modelling/fieldmodels/geo_epoch_sets.h"

#include <cstddef>

#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

namespace {
constexpr int kFirstEpoch = 1965;
constexpr int kLastCarried = 2000;
constexpr int kFirstDegree13 = 1995;
}  // namespace

bool geo_epoch_available(int epoch) {
  return epoch >= kFirstEpoch && epoch <= kLastCarried && epoch % 5 == 0;
}

GeoEpochSet geo_epoch_set(int epoch) {
  GeoEpochSet set;
  if (!geo_epoch_available(epoch)) return set;
  const bool degree13 = epoch >= kFirstDegree13;
  const int start =
      degree13 ? 2280 + 195 * ((epoch - kFirstDegree13) / 5) : 120 * ((epoch - 1900) / 5);
  const int max_degree = degree13 ? 13 : 10;
  for (int n = 1; n <= max_degree; ++n) {
    for (int m = 0; m <= n; ++m) {
      // Within a set: g(n,0), then g(n,m), h(n,m); degree n starts at n*n - 1.
      const int at = start + n * n - 1 + (m == 0 ? 0 : 2 * m - 1);
      const auto mn = static_cast<size_t>((n + 1) * n / 2 + m);
      set.g[mn] = kDefinitiveSets[at];
      if (m > 0) set.h[mn] = kDefinitiveSets[at + 1];
    }
  }
  return set;
}

}  // namespace qel::fieldmodels
