#include "qelplot/axis_transform.h"

#include "qelplot/chart_types.h"

#include <cmath>

namespace qel::chart {

double to_axis(double v, const AxisSettings& a) {
  if (v < kMissingBelow || a.type == linear) return v;
  const double c = a.cutoff;
  if (std::fabs(v) < c) return v / c;
  if (v >= c) return std::log(v / c) / a.log_base + 1.0;
  return -1.0 - std::log(-v / c) / a.log_base;
}

double from_axis(double u, const AxisSettings& a) {
  if (u < kMissingBelow || a.type == linear) return u;
  if (a.type != LogLinear) return 0.0;
  const double b = a.base;
  double w = u;
  if (u < -1.0)
    w = -std::pow(b, -u - 1.0);
  else if (u > 1.0)
    w = std::pow(b, u - 1.0);
  return w * a.cutoff;
}

double normalised_cutoff(double v, double base) {
  if (!(v > 0)) return 1.0;
  const double k = std::nearbyint(std::log(v) / std::log(base));
  if (base == 10.0 && k <= -6) return 1e-6;
  const double p = std::pow(base, k);
  return p > v ? std::pow(base, k - 1) : p;
}

}  // namespace qel::chart
