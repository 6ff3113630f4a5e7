// Spherical-harmonic synthesis of the reference field from a generation's coefficient
// table: main field or secular variation at a point, geodetic or geocentric.
#ifndef QELMATH_MODELLING_FIELDMODELS_IGRF_SYNTHESIS_H
#define QELMATH_MODELLING_FIELDMODELS_IGRF_SYNTHESIS_H

#include <cstdint>
#include <span>

namespace qel::fieldmodels {

// One generation of the model: its table (a head and a tail that continue each other) and
// the set from which it extrapolates with its secular variation.
struct IgrfGeneration {
  std::span<const float> head;  // the definitive sets it shares with later generations
  std::span<const float> tail;  // its own last set and secular variation
  double last_epoch;            // epoch of the last main-field set
  int last_set_l0;              // table offset of that set
  double last_date;             // latest date accepted
  int size() const { return static_cast<int>(head.size() + tail.size()); }
  // Coefficient at 1-based table position pos.
  double coefficient(int pos) const;
};

// The fourteenth generation (sets to 2025.0, secular variation 2025-2030), and the
// twelfth and eleventh generations.
const IgrfGeneration& igrf14_generation();
const IgrfGeneration& igrf12_generation();
const IgrfGeneration& igrf11_generation();

// Which two sets a date combines and with what weights: gamma(i) = wa*gh(l0+i) +
// wb*gh(l0+ns+i); kt terms including (0,0).
struct IgrfWindow {
  int l0 = 0;
  int ns = 0;
  int kt = 0;
  double wa = 0.0;
  double wb = 0.0;
};
IgrfWindow igrf_window(const IgrfGeneration& gen, bool secular, double date);

// True when the date lies in the generation's range.
bool igrf_date_available(const IgrfGeneration& gen, double date);

struct IgrfVector {
  double x = 0.0;  // north
  double y = 0.0;  // east
  double z = 0.0;  // down
  double f = 0.0;  // length; 1.0E8 for a date the generation cannot serve
};

// svmode 1: secular variation, else main field; coordsys 2: geocentric (altkm the radius),
// else geodetic (altkm the height above the spheroid).
IgrfVector igrf_synth(const IgrfGeneration& gen, int32_t svmode, double date, int32_t coordsys,
                      double altkm, double colat_deg, double east_lon_deg);

}  // namespace qel::fieldmodels

#endif
