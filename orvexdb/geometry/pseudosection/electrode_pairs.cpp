#include "geometry/pseudosection/electrode_pairs.h"

#include "geometry/transforms/point_transform.h"

#include <algorithm>
#include <cmath>

namespace orvex::geometry {

namespace {

// The missing-value marker of numbers read from the database.
constexpr double null_value = -99999;

GeneralPlacement pole_pole(const ElectrodePairs& e) {
  const int sense = e.t1 < e.r1 ? 1 : (e.t1 > e.r1 ? -1 : 0);
  return {sense, (e.t1 + e.r1) / 2, std::fabs(e.t1 - e.r1) / 2, false};
}

GeneralPlacement pole_transmitter(const ElectrodePairs& e) {
  if (e.t1 < e.r1) return {1, (e.t1 + e.r1) / 2, (e.r1 - e.t1) / 2, false};
  if (e.t1 > e.r2) return {-1, (e.r2 + e.t1) / 2, (e.t1 - e.r2) / 2, false};
  // The pole inside the receiver dipole: half its distance to the nearer end.
  return {0, e.t1, e.t1 > e.rx_centre() ? (e.r2 - e.t1) / 2 : (e.t1 - e.r1) / 2, false};
}

GeneralPlacement pole_receiver(const ElectrodePairs& e) {
  if (e.t2 < e.r1) return {1, (e.t2 + e.r1) / 2, (e.r1 - e.t2) / 2, false};
  if (e.t1 > e.r1) return {-1, (e.r1 + e.t1) / 2, (e.t1 - e.r1) / 2, false};
  return {0, e.r1, e.r1 > e.tx_centre() ? (e.t2 - e.r1) / 2 : (e.r1 - e.t1) / 2, false};
}

GeneralPlacement two_dipoles(const ElectrodePairs& e) {
  if (e.t2 < e.r1) return {1, (e.t2 + e.r1) / 2, (e.r1 - e.t2) / 2, false};
  if (e.t1 > e.r2) return {-1, (e.r2 + e.t1) / 2, (e.t1 - e.r2) / 2, false};
  if (e.t2 == e.r1) return {0, e.r1, 0, true};
  if (e.t1 == e.r2) return {0, e.r2, 0, true};
  // Overlapping or nested (Wenner, Schlumberger, gradient layouts): plotted inside the
  // receiver dipole at the fraction f1 of its length, below the surface by the share of
  // the receiver on the nearer side. A depth is never negative: the reading sense 0
  // marks these readings.
  const double total = e.tx_length() + e.rx_length();
  const double f1 = (e.t2 - e.r1) / total;
  const double f2 = (e.r2 - e.t1) / total;
  return {0, e.r1 + e.rx_length() * f1, e.rx_length() * std::min(f1, f2), false};
}

}  // namespace

bool station_missing(const std::optional<double>& station) {
  return !station || !std::isfinite(*station) || *station <= null_coord_limit ||
         *station == null_value;
}

std::optional<StationPair> electrode_pair(const std::optional<double>& first,
                                          const std::optional<double>& second, bool pole) {
  if (pole) {
    if (station_missing(first)) return std::nullopt;
    return StationPair{*first, *first};
  }
  if (station_missing(second)) return std::nullopt;
  if (station_missing(first)) return StationPair{*second, *second};
  return StationPair{std::min(*first, *second), std::max(*first, *second)};
}

GeneralPlacement general_placement(const ElectrodePairs& e) {
  const bool tx_pole = e.tx_length() == 0;
  const bool rx_pole = e.rx_length() == 0;
  if (tx_pole && rx_pole) return pole_pole(e);
  if (tx_pole) return pole_transmitter(e);
  if (rx_pole) return pole_receiver(e);
  return two_dipoles(e);
}

}  // namespace orvex::geometry
