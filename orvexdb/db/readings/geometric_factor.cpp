#include "db/readings/geometric_factor.h"

#include "db/readings/survey_types.h"
#include "util/math/angles.h"

#include <cmath>
#include <stdexcept>

namespace orvex::db {
namespace {

constexpr double kNullMarker = -99999.0;

double clamped_depth(double d) { return d < -1e30 ? 0.0 : d; }

double horizontal(const ElectrodePosition& a, const ElectrodePosition& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

bool near_marker(double x) { return std::fabs(x - kNullMarker) < 1.0; }

// The four-electrode term over the distances `distance` gives; `apart` says how far two
// electrodes lie apart for the test of a second electrode on its partner.
template <typename Position, typename Distance, typename Apart>
double four_electrode_term(const Position& p1, const Position& p2, const Position& c1,
                           const Position& c2, Distance distance, Apart apart) {
  const bool c2_present = apart(c1, c2) >= 0.01 && !near_marker(c2.x);
  const bool p1_present = apart(p1, p2) >= 0.01 && !near_marker(p1.x);
  const double r21 = distance(p2, c1);
  if (!c2_present && !p1_present) return r21 > 0 ? 1.0 / r21 : 0.0;
  if (!c2_present) {
    const double r11 = distance(p1, c1);
    if (r21 <= 0 || r11 <= 0) return 0.0;
    return 1.0 / r21 - 1.0 / r11;
  }
  const double r22 = distance(p2, c2);
  if (!p1_present) {
    if (r21 <= 0 || r22 <= 0) return 0.0;
    return 1.0 / r21 - 1.0 / r22;
  }
  const double r11 = distance(p1, c1);
  const double r12 = distance(p1, c2);
  if (r21 <= 0 || r11 <= 0 || r22 <= 0 || r12 <= 0) return 0.0;
  return 1.0 / r21 - 1.0 / r11 - 1.0 / r22 + 1.0 / r12;
}

double surface_term(const ElectrodePosition& p1, const ElectrodePosition& p2,
                    const ElectrodePosition& c1, const ElectrodePosition& c2) {
  return four_electrode_term(p1, p2, c1, c2, horizontal,
                             [](const ElectrodePosition& a, const ElectrodePosition& b) {
                               return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
                             });
}

double buried_term(const ElectrodePosition& p1, const ElectrodePosition& p2,
                   const ElectrodePosition& c1, const ElectrodePosition& c2) {
  const bool p1_takes_part =
      std::fabs(p1.x - p2.x) + std::fabs(p1.y - p2.y) + std::fabs(p1.depth - p2.depth) > 0.1;
  const bool c2_takes_part =
      std::fabs(c1.x - c2.x) + std::fabs(c1.y - c2.y) + std::fabs(c1.depth - c2.depth) > 0.1;
  struct Pair {
    const ElectrodePosition* a;
    const ElectrodePosition* b;
    double sign;
    bool used;
  };
  const Pair pairs[] = {{&p2, &c1, 1.0, true},
                        {&p2, &c2, -1.0, c2_takes_part},
                        {&p1, &c1, -1.0, p1_takes_part},
                        {&p1, &c2, 1.0, p1_takes_part && c2_takes_part}};
  double sum = 0.0;
  for (const bool image : {false, true}) {
    for (const Pair& p : pairs) {
      if (!p.used) continue;
      const double h = horizontal(*p.a, *p.b);
      const double dd = image ? p.a->depth + p.b->depth : p.a->depth - p.b->depth;
      const double r = std::sqrt(h * h + dd * dd);
      if (r > 0) sum += p.sign / r;
    }
  }
  return 0.5 * sum;
}

}  // namespace

double calculate_geometric_factor(const ElectrodePosition& p1_in, const ElectrodePosition& p2_in,
                                  const ElectrodePosition& c1_in, const ElectrodePosition& c2_in) {
  ElectrodePosition p1 = p1_in, p2 = p2_in, c1 = c1_in, c2 = c2_in;
  for (ElectrodePosition* e : {&p1, &p2, &c1, &c2}) e->depth = clamped_depth(e->depth);
  const bool surface = p1.depth == 0 && p2.depth == 0 && c1.depth == 0 && c2.depth == 0;
  return surface ? surface_term(p1, p2, c1, c2) : buried_term(p1, p2, c1, c2);
}

double geometric_factor_in_3d(const ElectrodePoint& p1, const ElectrodePoint& p2,
                              const ElectrodePoint& c1, const ElectrodePoint& c2) {
  const auto straight = [](const ElectrodePoint& a, const ElectrodePoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
  };
  const auto apart = [](const ElectrodePoint& a, const ElectrodePoint& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  };
  return four_electrode_term(p1, p2, c1, c2, straight, apart);
}

double calculate_geometric_factor(double p1x, double p1y, double p1d, double p2x, double p2y,
                                  double p2d, double c1x, double c1y, double c1d, double c2x,
                                  double c2y, double c2d) {
  return calculate_geometric_factor({p1x, p1y, p1d}, {p2x, p2y, p2d}, {c1x, c1y, c1d},
                                    {c2x, c2y, c2d});
}

double calc_electrode_pair_term(double x1, double y1, double d1, double x2, double y2, double d2) {
  // Two electrodes at one place have no term: the caller's error handling decides,
  // rather than an infinity reaching the stored readings.
  const double h = std::hypot(x1 - x2, y1 - y2);
  if (d1 == 0 && d2 == 0) {
    if (h == 0) throw std::domain_error("Division by zero");
    return std::fabs(1.0 / h);
  }
  const double r = std::sqrt(h * h + (d1 - d2) * (d1 - d2));
  const double r_image = std::sqrt(h * h + (d1 + d2) * (d1 + d2));
  if (r == 0 || r_image == 0) throw std::domain_error("Division by zero");
  return std::fabs(2.0 / r + 2.0 / r_image);
}

bool position_given_in_3d(double x, double y, double z) {
  return x != kNullMarker && y != kNullMarker && z > -1e30 && std::fabs(z - kNullMarker) >= 1;
}

double reading_geometric_factor(const ReadingElectrodes& e) {
  if (e.in_3d) {
    const std::array<ElectrodePoint, 4>& at = *e.in_3d;  // C1, C2, P1, P2
    return geometric_factor_in_3d(at[2], at[3], at[0], at[1]);
  }
  return calculate_geometric_factor(e.p1, e.p2, e.c1, e.c2);
}

double stored_geometric_factor(double g, bool frequency_domain) {
  constexpr double pi = util::pi_as_stored;
  return frequency_domain ? 2 * g / (pi * pi) : g / 2 / pi;
}

double primary_voltage_from_resistivity(double resistivity, double current, double stored_factor,
                                        int32_t survey_type, const ElectrodePosition& p1,
                                        const ElectrodePosition& p2) {
  const bool p2_on_p1 = std::fabs(p1.x - p2.x) + std::fabs(p1.y - p2.y) +
                            std::fabs(clamped_depth(p1.depth) - clamped_depth(p2.depth)) <
                        0.01;
  const double magnitude = resistivity * stored_factor * current;
  return p2_on_p1 || survey_type == SurveyType::Mmr ? magnitude : -magnitude;
}

}  // namespace orvex::db
