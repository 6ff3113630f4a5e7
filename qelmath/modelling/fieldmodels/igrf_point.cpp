#include "modelling/fieldmodels/igrf_point.h"

#include <cmath>
#include <limits>

#include "modelling/fieldmodels/igrf_synthesis.h"

namespace qel::fieldmodels {

namespace {

constexpr double kRadToDeg = 57.2957763671875;
constexpr double kRadToMinutes = 3437.74658203125;
constexpr double kMinRadiusKm = 3485.0;  // below the core-mantle boundary the model is void

int32_t check_point(int32_t coordsys, double date, double lat, double lon, double altkm) {
  if (coordsys != 1 && coordsys != 2) return kIgrfBadCoordsys;
  if (!igrf_date_available(igrf14_generation(), date)) return kIgrfBadDate;
  if (coordsys == 2 && !(altkm > kMinRadiusKm)) return kIgrfBadRadius;
  if (!(lat >= -90.0 && lat <= 90.0)) return kIgrfBadLatitude;
  if (!(lon >= -360.0 && lon <= 360.0)) return kIgrfBadLongitude;
  if (lon == -360.0 || lon == 360.0) return kIgrfLongitudeAtLimit;
  return 0;
}

}  // namespace

int32_t igrf_point(int32_t coordsys, double date, double lat, double lon, double alt,
                   IgrfPointField& field) {
  const double altkm = alt / 1000.0;
  if (const int32_t code = check_point(coordsys, date, lat, lon, altkm); code != 0) return code;
  const IgrfGeneration& gen = igrf14_generation();
  const double colat = 90.0 - lat;
  const IgrfVector b = igrf_synth(gen, 0, date, coordsys, altkm, colat, lon);
  const IgrfVector v = igrf_synth(gen, 1, date, coordsys, altkm, colat, lon);

  field.ftot = b.f;
  field.dec = std::atan2(b.y, b.x) * kRadToDeg;
  const double h2 = b.x * b.x + b.y * b.y;
  const double h = std::sqrt(h2);
  field.inc = std::atan2(b.z, h) * kRadToDeg;
  const double f = b.f;
  if (h == 0.0) {
    // A vertical field has no declination and no horizontal rate to speak of.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    field.ddec = nan;
    field.dinc = nan;
    field.dftot = f == 0.0 ? nan : b.z * v.z / f;
    return 0;
  }
  const double hdot = (b.x * v.x + b.y * v.y) / h;
  field.ddec = kRadToMinutes * (b.x * v.y - b.y * v.x) / h2;
  field.dinc = kRadToMinutes * (h * v.z - b.z * hdot) / (f * f);
  field.dftot = (b.z * v.z + h * hdot) / f;
  return 0;
}

double degmin_to_deg(int32_t ideg, int32_t imin) {
  const double minutes = ideg < 0 ? -double(imin) : double(imin);
  return ideg + minutes / 60.0;
}

void deg_to_degmin(double x, int32_t& ideg, int32_t& imin) {
  const double d = std::fabs(x);
  auto whole = static_cast<int32_t>(d);
  auto minutes = static_cast<int32_t>((d - whole) * 60.0 + 0.5);
  if (minutes == 60) {
    minutes = 0;
    whole += 1;
  }
  const int32_t sign = x < 0.0 ? -1 : 1;
  if (whole != 0) {
    ideg = sign * whole;
    imin = minutes;
  } else {
    ideg = 0;
    imin = sign * minutes;
  }
}

}  // namespace qel::fieldmodels
