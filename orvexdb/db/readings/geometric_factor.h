// Geometric term of four-electrode arrays on the surface or buried. Positions are x, y
// and depth below the surface in metres; a depth below -1e30 (unset) counts as 0.
// The array's geometric factor is K = 2π / G; G = 0 means no usable factor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orvex::db {

struct ElectrodePosition {
  double x = 0;
  double y = 0;
  double depth = 0;
};

// G from the potential electrodes P1, P2 and the current electrodes C1, C2. On the
// surface an x within 1 of -99999, or an electrode on its partner, marks C2 or P1 as
// absent and reduces the array to a pole array.
double calculate_geometric_factor(double p1x, double p1y, double p1d, double p2x, double p2y,
                                  double p2d, double c1x, double c1y, double c1d, double c2x,
                                  double c2y, double c2d);
double calculate_geometric_factor(const ElectrodePosition& p1, const ElectrodePosition& p2,
                                  const ElectrodePosition& c1, const ElectrodePosition& c2);

// A position in three dimensions: x, y and the elevation z, in metres.
struct ElectrodePoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

// G over the straight distances between electrodes placed in three dimensions, as an
// instrument forms it from the coordinates of its electrodes (in holes or on slopes):
// the surface term with every distance taken in three dimensions and no image terms.
// Absent electrodes as above, with an electrode on its partner in all three.
double geometric_factor_in_3d(const ElectrodePoint& p1, const ElectrodePoint& p2,
                              const ElectrodePoint& c1, const ElectrodePoint& c2);

// Whether an electrode has a place in three dimensions: neither coordinate is the null
// marker (-99999), and the elevation is set and no null marker either (within 1 of
// -99999, as a file column's scale leaves it).
bool position_given_in_3d(double x, double y, double z);

// The four electrodes of one reading as the factor is formed from them: x, y and depth
// below the surface, and, where every one of them has its place in three dimensions and
// that place is what the factor is to be formed from, C1, C2, P1 and P2 in three
// dimensions.
struct ReadingElectrodes {
  ElectrodePosition c1, c2, p1, p2;
  std::optional<std::array<ElectrodePoint, 4>> in_3d{};
};

// G of a reading's electrodes: over straight distances in three dimensions where the
// reading has them there, else from x, y and depth. The import and the recalculation of
// stored readings both form it here, so that a recalculation gives back the factor the
// import formed from the same positions.
double reading_geometric_factor(const ReadingElectrodes& e);

// The factor as a reading stores it: G / 2π for time-domain data, 2G / π² for
// frequency-domain data, with the stored value of π.
double stored_geometric_factor(double g, bool frequency_domain);

// The Vp (mV) that an apparent resistivity (ohm-m) gives at a current (mA) over a
// reading's receiver P1, P2 with the stored factor K, of the sign an instrument measures
// it, so that |Vp / current / K| is the resistivity given. G takes its terms the other way
// round from the potential of P1 less that of P2: a receiver dipole's Vp has the sign
// opposite to K's (four electrodes in line order: K above 0, Vp below 0). A receiver pole
// whose remote P2 is laid on P1 leaves the P1 terms out of G, so its Vp, the potential of
// P1, has K's sign; so has the Vp of an MMR reading (`survey_type` 6), whose term has none.
double primary_voltage_from_resistivity(double resistivity, double current, double stored_factor,
                                        int32_t survey_type, const ElectrodePosition& p1,
                                        const ElectrodePosition& p2);

// The term of one electrode pair (P1 first, C1 second): |1/h| with both on the surface,
// else |2/r + 2/r'| with the direct and image distances; depths are taken as given.
// Two electrodes at one place raise std::domain_error.
double calc_electrode_pair_term(double x1, double y1, double d1, double x2, double y2, double d2);

}  // namespace orvex::db
