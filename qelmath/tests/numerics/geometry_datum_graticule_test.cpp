// Datum shifts, graticule intervals and graticule end points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "numerics/projections/datum.h"
#include "numerics/projections/ellipsoids.h"
#include "numerics/projections/graticule.h"
#include "numerics/projections/projections.h"
#include "qelmath/qel_geometry.h"

namespace {

using qel::ProjectionParameters;
using GraticuleRecord = std::array<double, 17>;

ProjectionParameters ellipsoid(int32_t code, int32_t projection = 2) {
  ProjectionParameters p{};
  int32_t hemi = 0;
  double lon0 = -177, lat0 = 0, sp = 0, fe = 500000, fn = 10000000, k0 = 0.9996, width = 6;
  CRDPRM(&code, &projection, &hemi, &lon0, &lat0, &sp, &sp, &fe, &fn, &k0, &width, p.data());
  return p;
}

GraticuleRecord define(double dx, double dy, double dz, double rx, double ry, double rz,
                       double ppm) {
  GraticuleRecord r{};
  DEFINE_DATUM(&dx, &dy, &dz, &rx, &ry, &rz, &ppm, r.data());
  return r;
}

struct Point {
  double lon, lat, h;
};

Point convert(int32_t dir, Point in, const ProjectionParameters& p1, const ProjectionParameters& p2,
              GraticuleRecord& r) {
  Point side1 = in, side2 = in;
  CONVERT_DATUM(&dir, &side1.lon, &side1.lat, &side1.h, p1.data(), &side2.lon, &side2.lat, &side2.h,
                p2.data(), r.data());
  return dir >= 0 ? side2 : side1;
}

TEST(GeometryDatum, ScaleAndRotationMatrix) {
  const GraticuleRecord r = define(1, 2, 3, 0, 0, 0, 2.5);
  EXPECT_EQ(r[7], 1.0 + 2.5 * 9.999999974752427e-7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r[i], (std::array<double, 7>{1, 2, 3, 0, 0, 0, 2.5})[i]);

  // A quarter turn about each axis, in the coordinate-frame sense.
  constexpr double q = 324000.0;  // 90 degrees in arc-seconds
  const struct {
    double rx, ry, rz;
    std::array<double, 9> rows;
  } turns[] = {
      {q, 0, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {0, q, 0, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {0, 0, q, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
  };
  for (const auto& t : turns) {
    const GraticuleRecord m = define(0, 0, 0, t.rx, t.ry, t.rz, 0);
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(m[8 + i], t.rows[i], 1e-12) << t.rx << t.ry << t.rz << " " << i;
  }
  // Small angles: close to ((1, rz, -ry), (-rz, 1, rx), (ry, -rx, 1)) in radians.
  const double s = 4.84813681109536e-6;
  const GraticuleRecord m = define(0, 0, 0, 0.3, -0.45, 0.25, 0);
  const double small[9] = {1, 0.25 * s, 0.45 * s, -0.25 * s, 1, 0.3 * s, -0.45 * s, -0.3 * s, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[8 + i], small[i], 1e-11) << i;

  // The record may be the home of its own inputs.
  GraticuleRecord in_place{5, 6, 7, 0.1, 0.2, 0.3, 1.5};
  DEFINE_DATUM(&in_place[0], &in_place[1], &in_place[2], &in_place[3], &in_place[4], &in_place[5],
               &in_place[6], in_place.data());
  EXPECT_EQ(in_place, define(5, 6, 7, 0.1, 0.2, 0.3, 1.5));
}

TEST(GeometryDatum, HandCheckedShifts) {
  const ProjectionParameters wgs = ellipsoid(20);
  GraticuleRecord up = define(100, 0, 0, 0, 0, 0, 0);
  Point p = convert(1, {0, 0, 0}, wgs, wgs, up);
  EXPECT_NEAR(p.lon, 0, 1e-12);
  EXPECT_NEAR(p.lat, 0, 1e-12);
  EXPECT_NEAR(p.h, 100, 1e-6);

  GraticuleRecord turn = define(0, 0, 0, 0, 0, 1, 0);  // 1" about z moves the point west
  p = convert(1, {0, 0, 0}, wgs, wgs, turn);
  EXPECT_NEAR(p.lon, -1.0 / 3600.0, 1e-12);

  GraticuleRecord scale = define(0, 0, 0, 0, 0, 0, 1);
  p = convert(1, {30, 0, 0}, wgs, wgs, scale);
  EXPECT_NEAR(p.h, 6378137.0 * 9.999999974752427e-7, 1e-6);
}

TEST(GeometryDatum, IdentityAndRoundTrip) {
  const ProjectionParameters ans = ellipsoid(1), grs = ellipsoid(12), wgs = ellipsoid(20);
  const Point points[] = {
      {147.25, -33.5, 120}, {-71.1, 42.3, 15}, {12.5, 78.9, 2500}, {179.9, -0.01, -30}};
  GraticuleRecord zero{};  // not yet derived: derived on first use
  for (const Point& start : points) {
    const Point same = convert(1, start, wgs, wgs, zero);
    EXPECT_NEAR(same.lon, start.lon, 1e-10);
    EXPECT_NEAR(same.lat, start.lat, 1e-10);
    EXPECT_NEAR(same.h, start.h, 1e-3);
  }
  // A published-size seven-parameter set between two ellipsoids.
  GraticuleRecord shift{-117.808, -51.536, 137.784, 0.303, 0.446, 0.234, -0.29};
  for (const Point& start : points) {
    const Point there = convert(1, start, ans, grs, shift);
    EXPECT_GT(std::abs(there.lat - start.lat) + std::abs(there.lon - start.lon), 1e-4);
    const Point back = convert(-1, there, ans, grs, shift);
    EXPECT_NEAR(back.lon, start.lon, 1e-9);
    EXPECT_NEAR(back.lat, start.lat, 1e-9);
    EXPECT_NEAR(back.h, start.h, 1e-3);
  }
  EXPECT_EQ(shift, define(-117.808, -51.536, 137.784, 0.303, 0.446, 0.234, -0.29));
}

// --- graticule --------------------------------------------------------------------

TEST(GeometryGraticule, IntervalsAndLines) {
  struct Case {
    double interval, x1, x2;
    float scale;
    double want_interval, want_first, want_last;
  };
  const Case cases[] = {
      {0, 0, 1000, 10000, 500, 0, 1000},
      {0, 1000, 0, 10000, 500, 0, 1000},   // order of the range does not matter
      {0, 1000, 0, -10000, 500, 0, 1000},  // nor the sign of the scale
      {-2, 0, 10000, 50000, 1000, 0, 10000},
      {250, 120, 990, 10000, 250, 250, 750},
      {0, 6012345, 6098765, 250000, 20000, 6020000, 6080000},
      {0.001, 146.3, 148.7, 0.5, 1, 147, 148},  // limit 20 lines: one per degree
      {0, 0, 1.5, 1, 0.1, 0, 1.5},              // refined below 1 for short ranges
      {0, 0, 700, 10000, 250, 0, 500},          // doubled, then 2.5 times
  };
  for (const Case& c : cases) {
    double interval = c.interval, first = -1, last = -1;
    SETGRT(&interval, &c.x1, &c.x2, &c.scale, &first, &last);
    EXPECT_DOUBLE_EQ(interval, c.want_interval) << c.x1 << " " << c.x2;
    EXPECT_DOUBLE_EQ(first, c.want_first) << c.x1 << " " << c.x2;
    EXPECT_DOUBLE_EQ(last, c.want_last) << c.x1 << " " << c.x2;
  }
}

TEST(GeometryGraticule, TooSmallToDrawSetsOnlyAnUnsetInterval) {
  struct Case {
    double interval, x1, x2;
    float scale;
    double want;
  };
  const Case cases[] = {
      {0, 0, 0.5, 100, 0.5},      // half a centimetre of map
      {0.005, 0, 0.5, 100, 0.5},  // below 0.01 counts as unset
      {7, 0, 0.5, 100, 7},        // a set interval stays
      {0, 10, 30, 0.0005f, 20},   // scale below 0.001
      {-3, 10, 30, 0.0005f, -3},
  };
  for (const Case& c : cases) {
    double interval = c.interval, first = -1, last = -2;
    SETGRT(&interval, &c.x1, &c.x2, &c.scale, &first, &last);
    EXPECT_DOUBLE_EQ(interval, c.want);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -2);
  }
}

TEST(GeometryGraticule, EndPointsMeetTheWindowEdges) {
  const ProjectionParameters p = ellipsoid(20);
  const int32_t zone = 55;
  double w[8];
  double e, n;
  ASSERT_EQ(qel::ll2en(146, -31, zone, w[0], w[2], p), 0);
  ASSERT_EQ(qel::ll2en(148, -30, zone, w[1], w[3], p), 0);
  w[4] = 146, w[5] = 148, w[6] = -31, w[7] = -30;
  const float tol = 1.0f;
  double lon, lat;

  const double northing = (w[2] + w[3]) / 2;
  double e1 = w[0], e2 = w[1];
  CLCEST(w, &tol, &zone, p.data(), &northing, &e1, &e2);
  ASSERT_EQ(qel::en2ll(e1, northing, zone, lon, lat, p), 0);
  EXPECT_NEAR(lon, 146, 1e-7);
  ASSERT_EQ(qel::en2ll(e2, northing, zone, lon, lat, p), 0);
  EXPECT_NEAR(lon, 148, 1e-7);

  const double easting = w[0] + 1000;
  double n1 = w[2], n2 = w[3];
  CLCNTH(w, &tol, &zone, p.data(), &easting, &n1, &n2);
  ASSERT_EQ(qel::en2ll(easting, n1, zone, lon, lat, p), 0);
  EXPECT_NEAR(lat, -31, 1e-7);
  ASSERT_EQ(qel::en2ll(easting, n2, zone, lon, lat, p), 0);
  EXPECT_NEAR(lat, -30, 1e-7);

  const double meridian = 147.5;
  double lat1 = -31, lat2 = -30;
  CLCLAT(w, &tol, &zone, p.data(), &meridian, &lat1, &lat2);
  ASSERT_EQ(qel::ll2en(meridian, lat1, zone, e, n, p), 0);
  EXPECT_NEAR(n, w[2], 1e-3);
  ASSERT_EQ(qel::ll2en(meridian, lat2, zone, e, n, p), 0);
  EXPECT_NEAR(n, w[3], 1e-3);

  const double parallel = -30.5;
  double lon1 = 146, lon2 = 148;
  CLCLON(w, &tol, &zone, p.data(), &parallel, &lon1, &lon2);
  ASSERT_EQ(qel::ll2en(lon1, parallel, zone, e, n, p), 0);
  EXPECT_NEAR(e, w[0], 1e-3);
  ASSERT_EQ(qel::ll2en(lon2, parallel, zone, e, n, p), 0);
  EXPECT_NEAR(e, w[1], 1e-3);
}

}  // namespace
