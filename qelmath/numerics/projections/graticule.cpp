#include "numerics/projections/graticule.h"

#include <algorithm>
#include <cmath>

#include "numerics/projections/projections.h"

namespace qel {

namespace {

constexpr double kUnsetInterval = static_cast<double>(0.01f);
constexpr int kCorrections = 10;
// Bounds the interval searches; a finite range settles in a few dozen steps.
constexpr int kSearchSteps = 700;

double nearest(double x) { return std::round(x); }

// One step of the 1, 2, 5 sequence, carrying into the interval by a factor of 10.
void step_up(int& k, double& interval) {
  if (k == 1)
    k = 2;
  else if (k == 2)
    k = 5;
  else {
    k = 1;
    interval *= 10.0;
  }
}
void step_down(int& k, double& interval) {
  if (k == 1)
    k = 2;
  else if (k == 2)
    k = 5;
  else {
    k = 1;
    interval /= 10.0;
  }
}

// Fixed-slope correction of one value until its converted coordinate meets target.
template <typename Convert>
double refine(double value, double target, double slope, double limit, Convert convert) {
  for (int corrections = 0;;) {
    double converted;
    // A point that does not convert gives no new information: keep what we have.
    if (!convert(value, converted)) break;
    const double diff = converted - target;
    if (std::abs(diff) <= limit) break;
    value -= diff * slope;
    if (++corrections == kCorrections) break;
  }
  return value;
}

double map_limit(float tolerance) { return static_cast<double>(0.01f * tolerance / 100.0f); }

}  // namespace

GraticuleLines setgrt(double interval, double x1, double x2, float scale) {
  const double s = std::abs(static_cast<double>(scale));
  const double range = std::abs(x2 - x1);
  GraticuleLines out{interval, 0.0, 0.0, false};
  const bool unset = std::abs(interval) < kUnsetInterval;

  if (s < 0.001 || !(range * 100.0 / s >= 1.0) || !std::isfinite(range)) {
    if (unset) out.interval = range;
    return out;
  }
  const double map_cm = range * 100.0 / s;

  if (!unset) {
    if (interval < 0.0) out.interval = s * std::abs(interval) / 100.0;
  } else {
    const double limit = std::min(nearest(std::max(3.0, map_cm / 5.0)), 20.0);
    double step = 1.0;
    int k = 1;
    for (int i = 0; i < kSearchSteps && nearest(range / (k * step)) > limit; ++i) step_up(k, step);
    step *= k;
    k = 1;
    for (int i = 0; i < kSearchSteps && range / (k * step) < 2.0; ++i) step_down(k, step);
    step /= k;
    if (nearest(range / step) > limit) {
      step *= 2.0;
      if (nearest(range / step) > limit) step *= 2.5;
    }
    if (nearest(range / step) < 2.0) step = range;
    out.interval = step;
  }

  const double d = out.interval;
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  if (range <= d) {
    out.first = lo;
    out.last = hi;
  } else {
    out.first = std::trunc(lo / d) * d;
    if (out.first < lo - 0.01 * d) out.first += d;
    out.last = nearest(hi / d) * d;
    if (out.last > hi + 0.01 * d) out.last -= d;
  }
  out.lines_set = true;
  return out;
}

void clcest(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double northing,
            double& easting1, double& easting2) {
  const double slope = (w[1] - w[0]) / (w[5] - w[4]);
  const double limit = map_limit(tolerance) / slope;
  auto lon_of = [&](double easting, double& lon) {
    double lat;
    return en2ll(easting, northing, zone, lon, lat, p) == kConvertDone;
  };
  easting1 = refine(easting1, w[4], slope, limit, lon_of);
  easting2 = refine(easting2, w[5], slope, limit, lon_of);
}

void clcnth(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double easting,
            double& northing1, double& northing2) {
  const double slope = (w[3] - w[2]) / (w[7] - w[6]);
  const double limit = map_limit(tolerance) / slope;
  auto lat_of = [&](double northing, double& lat) {
    double lon;
    return en2ll(easting, northing, zone, lon, lat, p) == kConvertDone;
  };
  northing1 = refine(northing1, w[6], slope, limit, lat_of);
  northing2 = refine(northing2, w[7], slope, limit, lat_of);
}

void clclat(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double lon, double& lat1,
            double& lat2) {
  const double slope = (w[7] - w[6]) / (w[3] - w[2]);
  const double limit = map_limit(tolerance);
  auto northing_of = [&](double lat, double& northing) {
    double easting;
    return ll2en(lon, lat, zone, easting, northing, p) == kConvertDone;
  };
  lat1 = refine(lat1, w[2], slope, limit, northing_of);
  lat2 = refine(lat2, w[3], slope, limit, northing_of);
}

void clclon(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double lat, double& lon1,
            double& lon2) {
  const double slope = (w[5] - w[4]) / (w[1] - w[0]);
  const double limit = map_limit(tolerance);
  auto easting_of = [&](double lon, double& easting) {
    double northing;
    return ll2en(lon, lat, zone, easting, northing, p) == kConvertDone;
  };
  lon1 = refine(lon1, w[0], slope, limit, easting_of);
  lon2 = refine(lon2, w[1], slope, limit, easting_of);
}

}  // namespace qel
