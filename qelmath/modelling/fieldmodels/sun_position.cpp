#include "modelling/fieldmodels/sun_position.h"

#include <cmath>
#include <numbers>

namespace qel::fieldmodels {

namespace {
// Single-precision constants of the low-precision solar theory, widened.
constexpr double kDegPerRad = double(57.29578f);
constexpr double kTwoPi = double(2 * std::numbers::pi_v<float>);
constexpr double kPi = double(std::numbers::pi_v<float>);
}  // namespace

bool sun_position(int32_t iyear, int32_t iday, int32_t ihour, int32_t imin, int32_t isec,
                  SunPosition& out) {
  if (iyear < 1901 || iyear > 2099) return false;
  const double fday = (ihour * 3600.0 + imin * 60.0 + isec) / 86400.0;
  const double days = 365.0 * (iyear - 1900) + double((iyear - 1901) / 4) + iday - 0.5 + fday;
  const double t = days / 36525.0;
  const double mean_lon = std::fmod(double(279.6967f) + double(0.9856473f) * days, 360.0);
  out.sidereal =
      std::fmod(double(279.69098f) + 180.0 + 360.0 * fday + double(0.9856473f) * days, 360.0) /
      kDegPerRad;
  const double g = std::fmod(double(358.47583f) + double(0.9856003f) * days, 360.0) / kDegPerRad;
  double lon = (mean_lon + (double(1.91946f) - double(0.004789f) * t) * std::sin(g) +
                double(0.020094f) * std::sin(2.0 * g)) /
               kDegPerRad;
  if (lon > kTwoPi) lon -= kTwoPi;
  if (lon < 0.0) lon += kTwoPi;
  out.sun_lon = lon;
  const double eps = (double(23.45229f) - double(0.0130125f) * t) / kDegPerRad;
  const double lam = lon - double(9.924e-5f);
  const double sdec = std::sin(eps) * std::sin(lam);
  const double cdec = std::sqrt(1.0 - sdec * sdec);
  const double tdec = sdec / cdec;
  out.sun_dec = std::atan(tdec);
  out.sun_ra = kPi - std::atan2(std::cos(eps) / std::sin(eps) * tdec, -std::cos(lam) / cdec);
  return true;
}

}  // namespace qel::fieldmodels
