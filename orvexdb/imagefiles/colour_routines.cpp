#include "imagefiles/colour_routines.h"

#include "imagefiles/colourtables/colour_table.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include <stdexcept>

namespace orvex::imagefiles {

namespace {

const kestrine::qelmath::QelmathCalls& library() {
  if (!util::load_qelmath()) throw std::runtime_error("The numerical library is not available");
  return kestrine::qelmath::qelmath_calls();
}

template <typename F>
F& routine(F* f) {
  if (!f) throw std::runtime_error("The numerical library is not available");
  return *f;
}

}  // namespace

RgbFraction scheme_colour(float position, float shade, float exponent, int32_t scheme,
                          const ColourTable& table) {
  library();
  return kestrine::qelmath::scheme_colour(position, shade, exponent, scheme, table);
}

RgbFraction hsv_colour(float hue, float saturation, float value) {
  library();
  return kestrine::qelmath::hsv_colour(hue, saturation, value);
}

CubicSpline::CubicSpline(std::span<const double> x, std::span<const double> y)
    : x_(x.begin(), x.end()), coefficients_(4 * x.size(), 0.0) {
  if (x.size() < 3 || y.size() != x.size())
    throw std::invalid_argument("A spline needs at least three points");
  for (size_t i = 1; i < x.size(); ++i)
    if (!(x[i] > x[i - 1])) throw std::invalid_argument("Spline positions must increase");
  for (size_t i = 0; i < y.size(); ++i) coefficients_[4 * i] = y[i];
  const int32_t n = static_cast<int32_t>(x_.size());
  const int32_t natural = 0;
  routine(library().CUBSPL)(&n, x_.data(), coefficients_.data(), &natural, &natural);
}

double CubicSpline::operator()(double x) const {
  const int32_t n = static_cast<int32_t>(x_.size());
  return routine(library().CUBVAL)(&n, x_.data(), coefficients_.data(), &x);
}

}  // namespace orvex::imagefiles
