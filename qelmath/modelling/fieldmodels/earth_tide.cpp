#include "modelling/fieldmodels/earth_tide.h"

#include "base/angles.h"

#include <array>
#include <cmath>
#include <limits>

namespace qel::fieldmodels {
namespace {

constexpr double kDeg = 0.0174532925199433;
constexpr double kTwoPi = 2 * kestrine::base::pi_as_stored;

// Days before each month of a common year.
constexpr std::array<int32_t, 12> kDaysBefore{0,   31,  59,  90,  120, 151,
                                              181, 212, 243, 273, 304, 334};

double frac(double x) { return x - std::trunc(x); }
// Counts that are whole in exact arithmetic: the small addend keeps 0.9999999 from
// truncating to one less.
double whole(double x) { return std::trunc(x + 1e-6); }
// fmod keeps the sign of the dividend, as the formulas expect.
double mod360(double x) { return std::fmod(x, 360.0); }

bool leap_year(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

}  // namespace

int32_t tide_day_of_year(int32_t year, int32_t month, int32_t day) {
  int32_t d = kDaysBefore.at(static_cast<size_t>(month - 1)) + day;
  if (month > 2 && leap_year(year)) ++d;
  return d;
}

double tide_universal_hours(const TideInstant& when) {
  return when.hour + when.minute * 0.01666666666667 - when.zone;
}

double tide_days_from_epoch(const TideInstant& when) {
  const double n4 = whole((when.year - 1897) * 0.25);
  const double n100 = whole((when.year - 1801) / 100.0);
  const double n400 = whole((when.year - 1601) / 400.0);
  const double d = tide_day_of_year(when.year, when.month, when.day);
  return (when.year - 1900) * 365.0 - 0.5 + n4 - n100 + n400 + d +
         tide_universal_hours(when) * 0.041666666666667;
}

EarthTide earth_tide(const TideInstant& when, const TideStation& where) {
  EarthTide out;
  if (when.month < 1 || when.month > 12) {
    // No status argument: a month the table does not hold yields NaN, never a read
    // outside the table.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.gmoon = out.gsun = out.gtotal = out.phi = out.r = nan;
    return out;
  }
  const double th = tide_universal_hours(when);
  const double t = tide_days_from_epoch(when) * 2.737850787e-05;

  const double phi = where.lat * kDeg;
  const double c2 = std::cos(phi) * std::cos(phi);
  const double r =
      where.elev * 1e-9 + 0.00637816 * (0.99664712 + c2 * (0.003381028 - 2.8152e-05 * c2));
  out.phi = phi;
  out.r = r;

  // Century hundredths split so the fast angles keep their precision.
  const double tt = whole(t * 100.0) * 0.01;
  const double tf = (t - tt) * 100.0;

  const double s =
      mod360(frac(1336.0 * tt) * 360.0 + t * (t * (t * 1.888888e-06 - 0.00113333) + 307.883141667) +
             270.43435833 + frac(tf * 13.36) * 360.0) *
      kDeg;
  const double p = mod360(frac(11.0 * t) * 360.0 +
                          t * (t * (-0.010325 - t * 1.25e-05) + 109.03403) + 334.32965777) *
                   kDeg;
  const double h = mod360(tf * 360.0 + t * (t * 0.000303 + 0.768925) + 279.69668) * kDeg;
  double node =
      mod360(t * (t * (t * 2e-06 + 0.00207777) - 134.14201) + 259.183275 - frac(5.0 * t) * 360.0);
  if (node < 0.0) node += 360.0;
  node *= kDeg;

  // Lunar orbit against the equator.
  const double cos_i = 0.91369 - 0.03569 * std::cos(node);
  const double sin_i = std::sqrt(1.0 - cos_i * cos_i);
  const double sin_nu = 0.08968 * std::sin(node) / sin_i;
  const double cos_nu = std::sqrt(1.0 - sin_nu * sin_nu);
  const double nu = std::atan2(sin_nu, cos_nu);
  double alpha =
      2.0 * std::atan((0.39798 * std::sin(node) / sin_i) /
                      (0.91739 * sin_nu * std::sin(node) + 1.0 + std::cos(node) * cos_nu));
  if (alpha < 0.0) alpha += kTwoPi;
  const double sigma = s - node + alpha;
  const double l = sigma + 0.0154003 * std::sin(s - 2.0 * h + p) +
                   0.00975199 * std::sin(2.0 * (s - h)) +
                   std::sin(s - p) * (0.1098 + 0.007535024 * std::cos(s - p));

  const double chi1 = h + kDeg * (where.lon + 15.0 * (th - 12.0));
  const double chi = chi1 - nu;
  const double cos_theta =
      std::sin(l) * sin_i * std::sin(phi) +
      0.5 * std::cos(phi) * (std::cos(l - chi) * (1.0 + cos_i) + (1.0 - cos_i) * std::cos(l + chi));
  const double q = 2.59356456 + 0.0200919 * std::cos(s - 2.0 * h + p) +
                   0.01859186 * std::cos(2.0 * (s - h)) +
                   std::cos(s - p) * (0.14325025 + 0.01572888 * std::cos(s - p));
  const double ct2 = cos_theta * cos_theta;
  out.gmoon =
      0.49049 * q * q * q * r * ((3.0 * ct2 - 1.0) + 1.5 * r * q * cos_theta * (5.0 * ct2 - 3.0));

  const double e = 0.01675104 - t * (4.18e-05 + t * 1.26e-07);
  const double p1 = mod360(t * (t * (t * 3e-06 + 0.000453) + 1.71902) + 281.22083);
  const double anomaly = h - p1 * kDeg;
  const double big_l = h + 2.0 * e * std::sin(anomaly);
  const double q1 = 0.006684559 * (1.0 + e * std::cos(anomaly) / (1.0 - e * e));
  const double cos_phis =
      std::cos(phi) * (0.95869 * std::cos(big_l - chi1) + 0.0413 * std::cos(big_l + chi1)) +
      0.39798 * std::sin(big_l) * std::sin(phi);
  out.gsun = 1.32916e7 * q1 * q1 * q1 * (3.0 * cos_phis * cos_phis - 1.0) * r;
  out.gtotal = 1.2 * (out.gmoon + out.gsun);
  return out;
}

}  // namespace qel::fieldmodels
