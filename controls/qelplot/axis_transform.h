// Axis space of the graph control: the identity on a linear axis, and on a log-linear
// axis a symmetric logarithm that is linear between minus and plus the cut-off.
#pragma once

namespace qel::chart {

struct AxisSettings {
  int type = 0;         // AxisTypes; any value but linear maps forward as LogLinear
  double cutoff = 1.0;  // a power of the base
  double log_base = 0;  // natural logarithm of the base
  double base = 10.0;
};

double to_axis(double v, const AxisSettings& a);
// LogLinear maps back; an axis type other than linear and LogLinear maps back to 0.
double from_axis(double u, const AxisSettings& a);

// The largest power of the base not above v (1 for v not above 0; with base 10 at least
// 1e-6). The exponent is rounded half to even before the power is checked.
double normalised_cutoff(double v, double base);

}  // namespace qel::chart
