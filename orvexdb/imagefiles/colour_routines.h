// The numerical library's colour and spline routines as the display calls them: the
// library is loaded on first use, and a missing library is an error the caller reports.
#pragma once

#include "qelmath_calls/colour_palette.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvex::imagefiles {

using kestrine::qelmath::ColourTable;
using kestrine::qelmath::RgbFraction;

// Colour of a position 0..1 on a colour scheme, blended from the table's colours when it
// holds at least two (a one-colour table cannot be blended: the scheme's own colours
// serve, as for an empty table).
RgbFraction scheme_colour(float position, float shade, float exponent, int32_t scheme,
                          const ColourTable& table);

RgbFraction hsv_colour(float hue, float saturation, float value);

// A natural cubic spline through points of strictly increasing x (at least three).
class CubicSpline {
 public:
  CubicSpline(std::span<const double> x, std::span<const double> y);
  // The first value at or below the first x, the last at or above the last x.
  double operator()(double x) const;

 private:
  std::vector<double> x_;
  std::vector<double> coefficients_;  // 4 x n, column-major
};

}  // namespace orvex::imagefiles
