// The transmitter and receiver of a reading as stretches along the survey line, and
// where the general rule of the pseudosection places a reading from them.
#pragma once

#include <optional>

namespace orvex::geometry {

// True for a station that holds no position: Null, the -99999 marker, at or below
// -1e30, or not finite.
bool station_missing(const std::optional<double>& station);

struct StationPair {
  double low = 0;
  double high = 0;
};

// The ends of one electrode pair from its first and second station. A pole is its
// first station alone (the second is not looked at). For a dipole whose first station
// is missing the second serves as both ends. Nothing when a station the pair needs is
// missing.
std::optional<StationPair> electrode_pair(const std::optional<double>& first,
                                          const std::optional<double>& second, bool pole);

// Transmitter ends t1 <= t2 and receiver ends r1 <= r2.
struct ElectrodePairs {
  double t1 = 0, t2 = 0, r1 = 0, r2 = 0;
  double tx_length() const { return t2 - t1; }
  double rx_length() const { return r2 - r1; }
  double tx_centre() const { return (t1 + t2) / 2; }
  double rx_centre() const { return (r1 + r2) / 2; }
};

// The general rule: reading sense 1 with the receiver beyond the transmitter, -1
// behind it, 0 where the electrodes touch, overlap or enclose one another (then the
// pseudodepth is 0 for touching dipoles, and otherwise the nearer share as a positive
// depth). Touching dipoles take n-level 0 directly.
struct GeneralPlacement {
  int sense = 0;
  double plot_point = 0;
  double pseudo_depth = 0;
  bool touching = false;
};
GeneralPlacement general_placement(const ElectrodePairs& e);

}  // namespace orvex::geometry
