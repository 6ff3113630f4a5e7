#include "modelling/fieldmodels/geo_epoch_sets.h"

#include <cstddef>
#include <span>

#include "modelling/fieldmodels/igrf_tables.h"

namespace qel::fieldmodels {

namespace {

constexpr int kFirstDegree13Epoch = 1995;
constexpr size_t kSetValues = 195;

// A set of the point-synthesis layout (for each degree g(n,0), then g(n,m), h(n,m)) in the
// index order of the geocentric route.
GeoEpochSet from_table(std::span<const float> set, int max_degree) {
  GeoEpochSet out;
  for (int n = 1; n <= max_degree; ++n) {
    for (int m = 0; m <= n; ++m) {
      // Degree n starts at n*n - 1 within the set.
      const auto at = static_cast<size_t>(n * n - 1 + (m == 0 ? 0 : 2 * m - 1));
      const auto mn = static_cast<size_t>((n + 1) * n / 2 + m);
      out.g[mn] = set[at];
      if (m > 0) out.h[mn] = set[at + 1];
    }
  }
  return out;
}

}  // namespace

GeoEpochSet geo_epoch_set(int epoch) {
  if (epoch < kGeoFirstEpoch || epoch > kGeoLastEpoch || epoch % 5 != 0) return {};
  // The tenth generation's own 2005.0 set; the definitive sets before it are those every
  // later generation carries.
  if (epoch == kGeoLastEpoch) return from_table(std::span(kTenthGenerationTail, kSetValues), 13);
  if (epoch < kFirstDegree13Epoch)
    return from_table(std::span(IGRF_GH + 120 * ((epoch - 1900) / 5), 120), 10);
  return from_table(
      std::span(
          IGRF_GH + 2280 + kSetValues * static_cast<size_t>((epoch - kFirstDegree13Epoch) / 5),
          kSetValues),
      13);
}

GeoEpochSet geo_secular_variation() {
  return from_table(std::span(kTenthGenerationTail + kSetValues, kSetValues), 8);
}

GeoEpochSet geo_extrapolated_set(float dt) {
  GeoEpochSet set = geo_epoch_set(kGeoLastEpoch);
  const GeoEpochSet rate = geo_secular_variation();
  for (size_t i = 0; i < kGeoSecularTerms; ++i) {
    set.g[i] += double(dt) * rate.g[i];
    set.h[i] += double(dt) * rate.h[i];
  }
  return set;
}

}  // namespace qel::fieldmodels
