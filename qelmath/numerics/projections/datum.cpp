#include "numerics/projections/datum.h"

#include <cmath>

namespace qel {

namespace {

constexpr double kRadPerArcSecond = 4.84813681109536e-6;
constexpr double kPpm = static_cast<double>(1.0e-6f);

struct Xyz {
  double x, y, z;
};

Xyz to_geocentric(const GeodeticPoint& g, ParamsIn p) {
  const double a = p[pp::A], e2 = p[pp::E2];
  const double phi = g.lat / kDegPerRad, lambda = g.lon / kDegPerRad;
  const double s = std::sin(phi);
  const double nu = a / std::sqrt(1.0 - e2 * s * s);
  return {(g.h + nu) * std::cos(phi) * std::cos(lambda),
          (g.h + nu) * std::cos(phi) * std::sin(lambda), ((1.0 - e2) * nu + g.h) * s};
}

// Bowring's closed formula.
GeodeticPoint to_geodetic(const Xyz& c, ParamsIn p) {
  const double a = p[pp::A], b = p[pp::B], e2 = p[pp::E2], ep2 = p[pp::EP2], f = p[pp::F];
  const double pr = std::sqrt(c.x * c.x + c.y * c.y);
  const double r = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  const double u = std::atan((c.z / pr) * ((1.0 - f) + e2 * a / r));
  const double su = std::sin(u), cu = std::cos(u);
  const double phi = std::atan2(c.z + ep2 * b * su * su * su, pr - e2 * a * cu * cu * cu);
  const double lambda = std::atan2(c.y, c.x);
  const double s = std::sin(phi);
  const double h = pr * std::cos(phi) + c.z * s - a * std::sqrt(1.0 - e2 * s * s);
  return {lambda * kDegPerRad, phi * kDegPerRad, h};
}

}  // namespace

void define_datum(const DatumParameters& in, DatumShift out) {
  const double rx = in.rx * kRadPerArcSecond, ry = in.ry * kRadPerArcSecond,
               rz = in.rz * kRadPerArcSecond;
  const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
               cz = std::cos(rz), sz = std::sin(rz);
  const double values[kDatumShiftCount] = {in.dx,
                                           in.dy,
                                           in.dz,
                                           in.rx,
                                           in.ry,
                                           in.rz,
                                           in.ppm,
                                           1.0 + in.ppm * kPpm,
                                           cy * cz,
                                           cy * sz,
                                           -sy,
                                           sx * sy * cz - cx * sz,
                                           cx * cz + sx * sy * sz,
                                           sx * cy,
                                           cx * sy * cz + sx * sz,
                                           cx * sy * sz - sx * cz,
                                           cx * cy};
  for (int i = 0; i < kDatumShiftCount; ++i) out[i] = values[i];
}

GeodeticPoint convert_datum(bool forward, const GeodeticPoint& from, ParamsIn side1, ParamsIn side2,
                            DatumShift t) {
  if (t[ds::SCALE] == 0.0)
    define_datum({t[ds::DX], t[ds::DY], t[ds::DZ], t[ds::RX], t[ds::RY], t[ds::RZ], t[ds::PPM]}, t);

  const double* r = &t[ds::R11];
  const double s = t[ds::SCALE];
  const Xyz c = to_geocentric(from, forward ? side1 : side2);
  Xyz o;
  if (forward) {
    o = {t[ds::DX] + s * (r[0] * c.x + r[1] * c.y + r[2] * c.z),
         t[ds::DY] + s * (r[3] * c.x + r[4] * c.y + r[5] * c.z),
         t[ds::DZ] + s * (r[6] * c.x + r[7] * c.y + r[8] * c.z)};
  } else {
    const double x = c.x - t[ds::DX], y = c.y - t[ds::DY], z = c.z - t[ds::DZ];
    o = {(r[0] * x + r[3] * y + r[6] * z) / s, (r[1] * x + r[4] * y + r[7] * z) / s,
         (r[2] * x + r[5] * y + r[8] * z) / s};
  }
  return to_geodetic(o, forward ? side2 : side1);
}

}  // namespace qel
