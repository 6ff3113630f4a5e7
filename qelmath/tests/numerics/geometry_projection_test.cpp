// Ellipsoid parameters and grid/geographic conversion, checked against independent
// formulations written here (Krueger's series for transverse Mercator, numerically
// integrated meridian arcs and authalic latitudes for the conics) and published values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "numerics/projections/ellipsoids.h"
#include "numerics/projections/projections.h"
#include "qelmath/qel_geometry.h"

namespace {

using qel::ProjectionParameters;
namespace pp = qel::pp;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

struct System {
  int32_t ellipsoid = 20, projection = 2, hemisphere = 0;
  double lon0 = -177, lat0 = 0, sp1 = 0, sp2 = 0, fe = 500000, fn = 10000000, k0 = 0.9996,
         width = 6;
};

ProjectionParameters make(System s, double fill = 0.0) {
  ProjectionParameters p;
  p.fill(fill);
  CRDPRM(&s.ellipsoid, &s.projection, &s.hemisphere, &s.lon0, &s.lat0, &s.sp1, &s.sp2, &s.fe, &s.fn,
         &s.k0, &s.width, p.data());
  return p;
}

System conic(int code, int ell, double lon0, double lat0, double sp1, double sp2, double fe = 0,
             double fn = 0) {
  System s;
  s.ellipsoid = ell;
  s.projection = code;
  s.lon0 = lon0;
  s.lat0 = lat0;
  s.sp1 = sp1;
  s.sp2 = sp2;
  s.fe = fe;
  s.fn = fn;
  return s;
}

// --- independent references -----------------------------------------------------

// Krueger's n-series to sixth order (northing from the equator, latitude of origin 0).
void kruger_tm(double a, double inv_f, double k0, double lon_diff_deg, double lat_deg, double& x,
               double& y) {
  const double f = 1.0 / inv_f, n = f / (2.0 - f), e = std::sqrt(f * (2.0 - f));
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  const double big_a = a / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);
  const double alpha[6] = {
      n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0 - 127.0 * n5 / 288.0 +
          7891.0 * n6 / 37800.0,
      13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0 + 281.0 * n5 / 630.0 -
          1983433.0 * n6 / 1935360.0,
      61.0 * n3 / 240.0 - 103.0 * n4 / 140.0 + 15061.0 * n5 / 26880.0 + 167603.0 * n6 / 181440.0,
      49561.0 * n4 / 161280.0 - 179.0 * n5 / 168.0 + 6601661.0 * n6 / 7257600.0,
      34729.0 * n5 / 80640.0 - 3418889.0 * n6 / 1995840.0,
      212378941.0 * n6 / 319334400.0};
  const double phi = lat_deg * kDeg, lam = lon_diff_deg * kDeg;
  const double t = std::sinh(std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)));
  const double xi_p = std::atan2(t, std::cos(lam));
  const double eta_p = std::atanh(std::sin(lam) / std::sqrt(1.0 + t * t));
  double xi = xi_p, eta = eta_p;
  for (int j = 1; j <= 6; ++j) {
    xi += alpha[j - 1] * std::sin(2 * j * xi_p) * std::cosh(2 * j * eta_p);
    eta += alpha[j - 1] * std::cos(2 * j * xi_p) * std::sinh(2 * j * eta_p);
  }
  x = k0 * big_a * eta;
  y = k0 * big_a * xi;
}

double simpson(double lo, double hi, int steps, auto f) {
  const double h = (hi - lo) / steps;
  double s = f(lo) + f(hi);
  for (int i = 1; i < steps; ++i) s += f(lo + i * h) * (i % 2 ? 4.0 : 2.0);
  return s * h / 3.0;
}

struct Ell {
  double a, e2;
};
Ell wgs84() { return {6378137.0, 1.0 - std::pow(1.0 - 1.0 / 298.257223563, 2)}; }
double m_of(const Ell& el, double phi) {
  return std::cos(phi) / std::sqrt(1.0 - el.e2 * std::pow(std::sin(phi), 2));
}
double arc(const Ell& el, double phi) {
  return simpson(0.0, phi, 4000, [&](double p) {
    return el.a * (1.0 - el.e2) / std::pow(1.0 - el.e2 * std::pow(std::sin(p), 2), 1.5);
  });
}
double authalic_q(const Ell& el, double phi) {
  return simpson(0.0, phi, 4000, [&](double p) {
    return 2.0 * (1.0 - el.e2) * std::cos(p) / std::pow(1.0 - el.e2 * std::pow(std::sin(p), 2), 2);
  });
}
double isometric(const Ell& el, double phi) {
  const double e = std::sqrt(el.e2);
  return std::asinh(std::tan(phi)) - e * std::atanh(e * std::sin(phi));
}

// Reference conic: rho(phi) and rho0 in any of the three forms.
void reference_conic(int code, const Ell& el, double lon0, double lat0, double sp1, double sp2,
                     double lon, double lat, double& east, double& north) {
  const double p0 = lat0 * kDeg, p1 = sp1 * kDeg, p2 = sp2 * kDeg, p = lat * kDeg;
  const double m1 = m_of(el, p1), m2 = m_of(el, p2);
  double n, rho, rho0;
  if (code == 3) {
    n = std::log(m1 / m2) / (isometric(el, p2) - isometric(el, p1));
    const double big_f = m1 * std::exp(n * isometric(el, p1)) / n;
    rho = el.a * big_f * std::exp(-n * isometric(el, p));
    rho0 = el.a * big_f * std::exp(-n * isometric(el, p0));
  } else if (code == 4) {
    n = (m1 * m1 - m2 * m2) / (authalic_q(el, p2) - authalic_q(el, p1));
    const double c = m1 * m1 + n * authalic_q(el, p1);
    rho = el.a * std::sqrt(c - n * authalic_q(el, p)) / n;
    rho0 = el.a * std::sqrt(c - n * authalic_q(el, p0)) / n;
  } else {
    n = el.a * (m1 - m2) / (arc(el, p2) - arc(el, p1));
    const double g = m1 / n + arc(el, p1) / el.a;
    rho = el.a * g - arc(el, p);
    rho0 = el.a * g - arc(el, p0);
  }
  const double theta = n * (lon - lon0) * kDeg;
  east = rho * std::sin(theta);
  north = rho0 - rho * std::cos(theta);
}

// --- ellipsoids and parameters ---------------------------------------------------

TEST(GeometryEllipsoid, UnknownCodesBecomeTheAustralianSpheroid) {
  for (int32_t code : {0, 24, -3, 1}) {
    System s;
    s.ellipsoid = code;
    ProjectionParameters p;
    CRDPRM(&s.ellipsoid, &s.projection, &s.hemisphere, &s.lon0, &s.lat0, &s.sp1, &s.sp2, &s.fe,
           &s.fn, &s.k0, &s.width, p.data());
    EXPECT_EQ(s.ellipsoid, 1) << code;
    EXPECT_EQ(p[pp::A], 6378160.0);
    EXPECT_DOUBLE_EQ(p[pp::F], 1.0 / 298.25);
  }
}

TEST(GeometryEllipsoid, PublishedConstantsAndTheSphere) {
  System s;
  s.ellipsoid = 20;
  ProjectionParameters w = make(s);
  EXPECT_NEAR(w[pp::B], 6356752.314245, 1e-6);  // WGS84 semi-minor axis
  EXPECT_NEAR(w[pp::E2], 0.00669437999014, 1e-14);
  EXPECT_NEAR(w[pp::EP2], 0.00673949674228, 1e-14);
  s.ellipsoid = 12;
  EXPECT_NEAR(make(s)[pp::B], 6356752.314140, 1e-6);  // GRS80
  s.ellipsoid = 2;
  ProjectionParameters intl = make(s);
  s.ellipsoid = 13;
  EXPECT_EQ(intl, make(s));

  s.ellipsoid = 23;
  ProjectionParameters sphere = make(s);
  EXPECT_EQ(sphere[pp::A], 6378137.0);
  EXPECT_EQ(sphere[pp::B], 6378137.0);
  EXPECT_EQ(sphere[pp::F], 0.0);
  EXPECT_EQ(sphere[pp::E], 0.0);
  EXPECT_EQ(sphere[pp::E2], 0.0);
  EXPECT_EQ(sphere[pp::EP2], 0.0);

  double a = 6378137.0, e2 = w[pp::E2], phi = 45.0 * kDeg, m = 0;
  MERID(&a, &e2, &phi, &m);
  EXPECT_NEAR(m, arc(wgs84(), phi), 1e-3);
}

TEST(GeometryEllipsoid, BranchesLeaveTheSlotsTheyDoNotOwn) {
  constexpr double kKept = 12345.0;
  const ProjectionParameters tm = make(System{}, kKept);
  for (int slot : {2, 3, pp::LAMBDA0, pp::N, pp::CONE, pp::RHO0})
    EXPECT_EQ(tm[slot], kKept) << slot;
  EXPECT_EQ(tm[pp::LON0_DEG], -177.0);
  EXPECT_EQ(tm[pp::ZONE_WIDTH], 6.0);
  EXPECT_EQ(tm[pp::K0], 0.9996);

  for (int code : {3, 4, 5}) {
    const ProjectionParameters c = make(conic(code, 20, 135, -32, -28, -36, 1000, 2000), kKept);
    for (int slot : {2, 3, pp::LON0_DEG, pp::ZONE_WIDTH, pp::LAT0, pp::K0})
      EXPECT_EQ(c[slot], kKept) << slot;
    EXPECT_EQ(c[pp::FE], 1000.0);
    EXPECT_EQ(c[pp::FN], 2000.0);
    EXPECT_EQ(c[pp::CODE], code);
  }
}

TEST(GeometryEllipsoid, ParallelOrderDoesNotMatter) {
  for (int code : {3, 4, 5}) {
    const ProjectionParameters a = make(conic(code, 20, 135, -32, -28, -36));
    const ProjectionParameters b = make(conic(code, 20, 135, -32, -36, -28));
    for (int slot : {pp::N, pp::CONE, pp::RHO0}) EXPECT_EQ(a[slot], b[slot]) << code;
  }
}

// Equal parallels are the tangent cone; a sphere has its own Albers q.
TEST(GeometryEllipsoid, TangentConesAndSphericalAlbersAreUsable) {
  for (int code : {3, 4, 5}) {
    const ProjectionParameters tangent = make(conic(code, 20, 10, 45, 45, 45));
    ASSERT_EQ(tangent[pp::CODE], code);
    EXPECT_NEAR(tangent[pp::N], std::sin(45.0 * kDeg), 1e-15);
    // The limit agrees with a cone whose parallels are a hair apart.
    const ProjectionParameters near = make(conic(code, 20, 10, 45, 45 - 1e-4, 45 + 1e-4));
    double e1, n1, e2, n2;
    ASSERT_EQ(qel::ll2en(13, 50, 0, e1, n1, tangent), 0);
    ASSERT_EQ(qel::ll2en(13, 50, 0, e2, n2, near), 0);
    EXPECT_NEAR(e1, e2, 1e-3) << code;
    EXPECT_NEAR(n1, n2, 1e-3) << code;
  }
  // Spherical Albers in its textbook form.
  const ProjectionParameters sph = make(conic(4, 23, 0, 20, 30, 50));
  ASSERT_EQ(sph[pp::CODE], 4);
  const double a = 6378137.0, n = (std::sin(30 * kDeg) + std::sin(50 * kDeg)) / 2;
  const double c = std::pow(std::cos(30 * kDeg), 2) + 2 * n * std::sin(30 * kDeg);
  const double rho = a * std::sqrt(c - 2 * n * std::sin(40 * kDeg)) / n;
  const double rho0 = a * std::sqrt(c - 2 * n * std::sin(20 * kDeg)) / n;
  double east, north, lon, lat;
  ASSERT_EQ(qel::ll2en(10, 40, 0, east, north, sph), 0);
  EXPECT_NEAR(east, rho * std::sin(n * 10 * kDeg), 1e-6);
  EXPECT_NEAR(north, rho0 - rho * std::cos(n * 10 * kDeg), 1e-6);
  ASSERT_EQ(qel::en2ll(east, north, 0, lon, lat, sph), 0);
  EXPECT_NEAR(lon, 10, 1e-10);
  EXPECT_NEAR(lat, 40, 1e-10);
}

TEST(GeometryEllipsoid, ConeThatCannotBeFormedIsMarkedUnusable) {
  // Parallels symmetric about the equator: the conformal cone constant is 0.
  const ProjectionParameters p = make(conic(3, 20, 0, 0, -30, 30));
  EXPECT_EQ(p[pp::CODE], 0.0);
  double e = 7, n = 7;
  int32_t zone = 0, status = -1;
  double lon = 1, lat = 1;
  LL2EN(&lon, &lat, &zone, &e, &n, p.data(), &status);
  EXPECT_EQ(status, 1);
}

// --- transverse Mercator ----------------------------------------------------------

TEST(GeometryProjection, UtmMatchesKruegerAndRoundTrips) {
  const ProjectionParameters p = make(System{});  // zone 1 at -177, southern false northing
  const int32_t zone = 55;                        // central meridian 147
  double worst = 0, worst_trip = 0;
  for (double lat = -80; lat <= -0.5; lat += 4.75) {
    for (double dl = -4.5; dl <= 4.5; dl += 0.75) {
      double lon = 147 + dl, east, north;
      int32_t status = -1;
      LL2EN(&lon, &lat, &zone, &east, &north, p.data(), &status);
      ASSERT_EQ(status, 0);
      double kx, ky;
      kruger_tm(6378137.0, 298.257223563, 0.9996, dl, lat, kx, ky);
      worst = std::max({worst, std::abs(east - (500000 + kx)), std::abs(north - (10000000 + ky))});

      double lon2, lat2, e2, n2;
      EN2LL(&east, &north, &zone, &lon2, &lat2, p.data(), &status);
      ASSERT_EQ(status, 0);
      LL2EN(&lon2, &lat2, &zone, &e2, &n2, p.data(), &status);
      worst_trip = std::max({worst_trip, std::abs(e2 - east), std::abs(n2 - north)});
    }
  }
  EXPECT_LT(worst, 0.005);
  EXPECT_LT(worst_trip, 0.001);
}

// The map grid (1) and any code without a branch of its own (7, 99) are transverse
// Mercator too, here with a false origin of their own and a latitude of origin.
TEST(GeometryProjection, OtherCodesAreTransverseMercator) {
  for (int32_t code : {1, 7, 99}) {
    System s;
    s.projection = code;
    s.ellipsoid = 1;  // the Australian spheroid of the map grid
    s.lat0 = -10;
    s.fn = 5000000;
    const ProjectionParameters p = make(s);
    double x0, y0;  // northing of the latitude of origin on the central meridian
    kruger_tm(6378160.0, 298.25, 0.9996, 0, -10, x0, y0);
    for (const auto& [dl, lat] : {std::pair{-3.0, -35.0}, {2.5, -12.0}, {0.0, -10.0}}) {
      double east, north, kx, ky;
      ASSERT_EQ(qel::ll2en(147 + dl, lat, 55, east, north, p), 0) << code;
      kruger_tm(6378160.0, 298.25, 0.9996, dl, lat, kx, ky);
      EXPECT_NEAR(east, 500000 + kx, 0.005) << code;
      EXPECT_NEAR(north, 5000000 + ky - y0, 0.005) << code;
      double lon2, lat2;
      ASSERT_EQ(qel::en2ll(east, north, 55, lon2, lat2, p), 0);
      EXPECT_NEAR(lon2, 147 + dl, 1e-8);
      EXPECT_NEAR(lat2, lat, 1e-8);
    }
  }
}

TEST(GeometryProjection, ForwardRefusals) {
  const ProjectionParameters utm = make(System{});
  struct Case {
    double lon, lat;
    int32_t zone;
    int32_t status;
  };
  const Case cases[] = {
      {147, 89.9, 55, 0},   {147, -89.9, 55, 0}, {147, 89.91, 55, 1},
      {147, -89.91, 55, 1}, {177, 10, 60, 0},    {183, 10, 61, 1},
  };
  for (const Case& c : cases) {
    double e = -1, n = -1;
    const int32_t status = qel::ll2en(c.lon, c.lat, c.zone, e, n, utm);
    EXPECT_EQ(status, c.status) << c.lat << " zone " << c.zone;
    if (status != 0) {
      EXPECT_EQ(e, -1);  // outputs untouched
    }
  }
  System local;
  local.projection = 0;
  double e, n;
  EXPECT_EQ(qel::ll2en(147, -30, 55, e, n, make(local)), 1);
  System amg;
  amg.projection = 1;
  amg.width = -6;
  EXPECT_EQ(qel::ll2en(147, -30, 55, e, n, make(amg)), 1);
  amg.projection = 6;  // not a transverse Mercator code: the width is not checked
  EXPECT_EQ(qel::ll2en(147, -30, 55, e, n, make(amg)), 0);
}

TEST(GeometryProjection, ZonesAndLongitudeWrap) {
  const ProjectionParameters p = make(System{});
  double e1, n1, e2, n2;
  // 190 degrees east of the central meridian is 170 degrees west of it.
  ASSERT_EQ(qel::ll2en(-177 + 190, -30, 1, e1, n1, p), 0);
  ASSERT_EQ(qel::ll2en(-177 - 170, -30, 1, e2, n2, p), 0);
  EXPECT_NEAR(e1, e2, 1e-6);
  EXPECT_NEAR(n1, n2, 1e-6);
  // Zone 0 or below: element 5 is the central meridian.
  for (int32_t zone : {0, -4}) {
    ASSERT_EQ(qel::ll2en(-177, -30, zone, e1, n1, p), 0);
    EXPECT_NEAR(e1, 500000, 1e-6);
  }
  // The hemisphere code has no effect; the false northing carries it.
  System north;
  north.hemisphere = 1;
  ASSERT_EQ(qel::ll2en(150, -30, 55, e2, n2, make(north)), 0);
  ASSERT_EQ(qel::ll2en(150, -30, 55, e1, n1, p), 0);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(n1, n2);
  // Code 0 is refused forward but converted backward as transverse Mercator.
  System local;
  local.projection = 0;
  double lon, lat;
  EXPECT_EQ(qel::en2ll(e1, n1, 55, lon, lat, make(local)), 0);
  EXPECT_NEAR(lon, 150, 1e-9);
  EXPECT_NEAR(lat, -30, 1e-9);
}

TEST(GeometryProjection, FootpointThatCannotConvergeIsReported) {
  System s;
  s.k0 = 0.0;  // every northing divides by zero
  const ProjectionParameters p = make(s);
  double lon = 5, lat = 5;
  EXPECT_EQ(qel::en2ll(500000, 6000000, 55, lon, lat, p), 3);
  EXPECT_EQ(lon, 5);
  EXPECT_EQ(lat, 5);
}

// --- conics and Mercator ----------------------------------------------------------

struct ConicCase {
  int code;
  double lon0, lat0, sp1, sp2;
};

TEST(GeometryProjection, ConicsMatchIndependentFormsAndInvert) {
  const ConicCase cases[] = {
      {3, 135, -32, -28, -36},  {3, -96, 23, 33, 45},    {4, 132, 0, -18, -36},
      {4, -96, 23, 29.5, 45.5}, {5, 135, -32, -28, -36}, {5, 20, 40, 20, 60},
  };
  for (const ConicCase& c : cases) {
    const ProjectionParameters p =
        make(conic(c.code, 20, c.lon0, c.lat0, c.sp1, c.sp2, 400000, 800000));
    ASSERT_EQ(p[pp::CODE], c.code);
    EXPECT_EQ(p[pp::N] < 0, c.sp1 < 0) << "cone direction";
    double worst = 0, worst_trip = 0, worst_angle = 0;
    for (double dlat = -8; dlat <= 8; dlat += 2) {
      for (double dlon = -12; dlon <= 12; dlon += 3) {
        const double lon = c.lon0 + dlon, lat = (c.sp1 + c.sp2) / 2 + dlat;
        double east, north, re, rn;
        ASSERT_EQ(qel::ll2en(lon, lat, 0, east, north, p), 0);
        reference_conic(c.code, wgs84(), c.lon0, c.lat0, c.sp1, c.sp2, lon, lat, re, rn);
        worst = std::max({worst, std::abs(east - 400000 - re), std::abs(north - 800000 - rn)});

        double lon2, lat2, e2, n2;
        ASSERT_EQ(qel::en2ll(east, north, 0, lon2, lat2, p), 0);
        worst_angle = std::max({worst_angle, std::abs(lon2 - lon), std::abs(lat2 - lat)});
        ASSERT_EQ(qel::ll2en(lon2, lat2, 0, e2, n2, p), 0);
        worst_trip = std::max({worst_trip, std::abs(e2 - east), std::abs(n2 - north)});
      }
    }
    EXPECT_LT(worst, 0.001) << "code " << c.code << " sp " << c.sp1;
    EXPECT_LT(worst_trip, 0.001) << "code " << c.code << " sp " << c.sp1;
    // The equidistant inverse is a series; the others iterate to full precision.
    EXPECT_LT(worst_angle, c.code == 5 ? 1e-8 : 1e-10) << "code " << c.code;
  }
}

TEST(GeometryProjection, WebMercatorMatchesPublishedExtent) {
  System s;
  s.projection = 6;
  s.lon0 = 0;
  s.fe = 0;
  s.fn = 0;
  const ProjectionParameters p = make(s);
  double e, n;
  ASSERT_EQ(qel::ll2en(180, 85.0511287798066, 0, e, n, p), 0);
  EXPECT_NEAR(e, 20037508.342789244, 1e-6);
  EXPECT_NEAR(n, 20037508.342789244, 1e-3);
  ASSERT_EQ(qel::ll2en(-74.0060, 40.7128, 33, e, n, p), 0);  // zone is ignored
  EXPECT_NEAR(e, 6378137.0 * -74.0060 * kDeg, 1e-6);
  EXPECT_NEAR(n, 6378137.0 * std::log(std::tan(kPi / 4 + 40.7128 * kDeg / 2)), 1e-6);
  double lon, lat;
  ASSERT_EQ(qel::en2ll(e, n, 0, lon, lat, p), 0);
  EXPECT_NEAR(lon, -74.0060, 1e-12);
  EXPECT_NEAR(lat, 40.7128, 1e-12);
}

// --- array forms ------------------------------------------------------------------

TEST(GeometryProjection, LineFormsConvertEachPointAndBlankFailures) {
  const ProjectionParameters p = make(System{});
  std::vector<double> x = {147.0, 148.5, 147.0}, y = {-30.0, -31.25, 89.95};
  int32_t n = 3, zone = 55;
  LL2EN_LINE(&n, x.data(), y.data(), &zone, p.data());
  double e, nn;
  ASSERT_EQ(qel::ll2en(148.5, -31.25, 55, e, nn, p), 0);
  EXPECT_EQ(x[1], e);
  EXPECT_EQ(y[1], nn);
  EXPECT_LT(x[2], -1.0e30);  // refused point is blanked, not left in degrees
  EXPECT_LT(y[2], -1.0e30);

  std::vector<float> xf = {500000.0f, 612345.5f}, yf = {6700000.0f, 6543210.5f};
  n = 2;
  EN2LL_LINE_4(&n, xf.data(), yf.data(), &zone, p.data());
  double lon, lat;
  ASSERT_EQ(qel::en2ll(612345.5, 6543210.5, 55, lon, lat, p), 0);
  EXPECT_EQ(xf[1], static_cast<float>(lon));
  EXPECT_EQ(yf[1], static_cast<float>(lat));
  LL2EN_LINE_4(&n, xf.data(), yf.data(), &zone, p.data());
  EXPECT_NEAR(xf[1], 612345.5f, 2.0f);  // single-precision degrees limit the trip

  n = 0;  // nothing happens
  x = {1, 2};
  EN2LL_LINE(&n, x.data(), y.data(), &zone, p.data());
  EXPECT_EQ(x[0], 1);
}

}  // namespace
