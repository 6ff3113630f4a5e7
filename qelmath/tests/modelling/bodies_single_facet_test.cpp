// Single-face responses: a cube summed face by face from its corners and from a face
// table, the flags and scalings of each form, the corner-angle solid angle against the
// triangle fan, many-cornered faces, the single-precision form and the statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "../support/bodies_test_util.h"
#include "modelling/bodies/single_facet.h"
#include "qelmath/qel_facets.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

constexpr double kUntouched = 1000.0;

// Corner-given faces: the model-frame corners of face j of a table relative to a point.
struct CornerRun {
  bool lmag = true, lgrav = true;
  float mn = 0, me = 0, md = 1;
  double dn = 0, de = 0, dd = 1;
  std::vector<double> obs = {0, 0, 0};
  std::vector<double> out;

  int32_t nobs() const { return static_cast<int32_t>(obs.size() / 3); }
  double col(int32_t i, int c) const { return out[i + size_t(c - 1) * nobs()]; }
  void face(const std::vector<double>& vert, const int32_t* corners, int32_t ncorn) {
    if (out.empty()) out.assign(5 * size_t(nobs()), kUntouched);
    std::vector<double> cn(ncorn + 1), ce(ncorn + 1), cd(ncorn + 1), wn(ncorn), we(ncorn),
        wd(ncorn);
    const size_t n = size_t(nobs());
    for (int k = 0; k < ncorn; ++k) {
      const double* v = &vert[3 * size_t(corners[k] - 1)];
      cn[k] = v[1] - obs[n];
      ce[k] = v[0] - obs[0];
      cd[k] = obs[2 * n] - v[2];
    }
    const int32_t lm = lmag ? -1 : 0, lg = lgrav ? -1 : 0, no = nobs();
    CALCULATE_FACET_RESPONSE(&lm, &lg, &mn, &me, &md, &dn, &de, &dd, &ncorn, cn.data(), ce.data(),
                             cd.data(), wn.data(), we.data(), wd.data(), &no, obs.data(),
                             out.data());
    EXPECT_EQ(cn[ncorn], cn[0]);  // the polygon is closed in the caller's array
    EXPECT_EQ(wd[0], cd[1] - cd[0]);
  }
  void body(const QuadBox& box) {
    for (size_t j = 0; j < box.faces.size() / 4; ++j) face(box.vert, &box.faces[4 * j], 4);
  }
};

// Table faces through the export.
struct TableRun {
  float smag = 1, dens = 1, un = 0, ue = 0, ud = 1;
  double dn = 0, de = 0, dd = 1;
  int32_t ncorn = 4, ioff = 0;
  std::vector<double> vert;
  std::vector<int32_t> faces;
  std::vector<double> obs = {0, 0, 0};
  std::vector<double> out;

  int32_t nobs() const { return static_cast<int32_t>(obs.size() / 3); }
  double col(int32_t i, int c) const { return out[i + size_t(c - 1) * nobs()]; }
  int32_t face(int32_t iface, int32_t istat = 77) {
    if (out.empty()) out.assign(5 * size_t(nobs()), kUntouched);
    const int32_t no = nobs();
    CALCULATE_FACET_RESPONSE_V2(&smag, &dens, nullptr, &un, &ue, &ud, &dn, &de, &dd, &ncorn,
                                vert.data(), &iface, faces.data(), &ioff, &no, obs.data(),
                                out.data(), &istat);
    return istat;
  }
  void body() {
    for (int32_t j = 1; j <= int32_t(faces.size()) / ncorn; ++j) EXPECT_EQ(face(j), 0);
  }
};

TableRun cube_table() {
  TableRun t;
  t.vert = kCube.vert;
  t.faces = kCube.faces;
  return t;
}

TEST(SingleFacet, CubeFromCornersAndFromTheTable) {
  CornerRun c;
  c.body(kCube);
  EXPECT_NEAR(c.col(0, 2) - kUntouched, 94.299776, 1e-5);
  EXPECT_NEAR(c.col(0, 2) - kUntouched, 0.6289795 / static_cast<double>(0.00667F), 1e-5);
  EXPECT_NEAR(c.col(0, 5) - kUntouched, -1.693725, 1e-6);
  EXPECT_NEAR(c.col(0, 1) - kUntouched, 1.693725, 1e-6);
  // The solid-angle difference of the top and bottom faces seen from above.
  EXPECT_NEAR(c.col(0, 1) - kUntouched, 4 * std::asin(0.5) - 4 * std::asin(0.1), 1e-6);

  TableRun t = cube_table();
  t.body();
  EXPECT_NEAR(t.col(0, 2) - kUntouched, 0.6289795, 1e-7);
  for (int col : {1, 3, 4, 5}) EXPECT_NEAR(t.col(0, col), c.col(0, col), 1e-9) << col;
}

TEST(SingleFacet, FlagsAndScalings) {
  const int32_t top[4] = {5, 6, 8, 7};  // top face, normal up: model-frame (0, 0, -1)
  // Corner form with the field off: column 2 only.
  CornerRun grav;
  grav.lmag = false;
  grav.face(kCube.vert, top, 4);
  for (int col : {1, 3, 4, 5}) EXPECT_EQ(grav.col(0, col), kUntouched) << col;
  EXPECT_NE(grav.col(0, 2), kUntouched);

  // Magnetisation in the face's plane still gives gravity.
  CornerRun flat;
  flat.mn = 1, flat.md = 0;
  flat.face(kCube.vert, top, 4);
  EXPECT_EQ(flat.col(0, 2), grav.col(0, 2));
  TableRun tflat = cube_table();
  tflat.un = 1, tflat.ud = 0;
  EXPECT_EQ(tflat.face(1), 0);
  EXPECT_NE(tflat.col(0, 2), kUntouched);

  // SMAG 0: the face vector itself in columns 3-5, nothing in column 1; the same as a
  // unit pole density (U along the normal).
  TableRun bare = cube_table(), unit = cube_table();
  bare.smag = 0;
  bare.dens = 2;
  unit.ud = -1;
  EXPECT_EQ(bare.face(1), 0);
  EXPECT_EQ(unit.face(1), 0);
  EXPECT_EQ(bare.col(0, 1), kUntouched);
  for (int col : {3, 4, 5}) EXPECT_NEAR(bare.col(0, col), unit.col(0, col), 1e-12) << col;
  EXPECT_NEAR(bare.col(0, 2) - kUntouched, 2 * (unit.col(0, 2) - kUntouched), 1e-12);

  // A point in the face's plane: no gravity and no solid angle from that face.
  CornerRun in_plane;
  in_plane.obs = {0, 300, 0, 0, 0, -50};  // two points: x, then y, then z
  in_plane.face(kCube.vert, top, 4);
  EXPECT_EQ(in_plane.col(1, 2), kUntouched);
  EXPECT_EQ(in_plane.col(1, 5), kUntouched);
  EXPECT_NE(in_plane.col(0, 2), kUntouched);
  TableRun t_plane = cube_table();
  t_plane.obs = {300, 0, -50};
  EXPECT_EQ(t_plane.face(1), 0);
  EXPECT_EQ(t_plane.col(0, 2), kUntouched);
}

TEST(SingleFacet, CornerAnglesEqualTheTriangleFan) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    // A convex polygon of 3 to 7 corners on a circle in a random plane.
    const int n = 3 + trial % 5;
    Vec3 a = {u(rng), u(rng), u(rng)}, b = {u(rng), u(rng), u(rng)};
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& v : a) v /= la;
    const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    for (int i = 0; i < 3; ++i) b[i] -= ab * a[i];
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    for (double& v : b) v /= lb;
    const Vec3 q = {3 * u(rng), 3 * u(rng), 3 * u(rng)};
    std::vector<Vec3> r(n + 1);
    for (int k = 0; k < n; ++k) {
      const double t = 2 * std::numbers::pi * (k + 0.3 * u(rng) * 0.5) / n;
      for (int i = 0; i < 3; ++i) r[k][i] = 2 * (std::cos(t) * a[i] + std::sin(t) * b[i]) - q[i];
    }
    r[n] = r[0];
    const Vec3 nrm = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                      a[0] * b[1] - a[1] * b[0]};
    const double dp = r[0][0] * nrm[0] + r[0][1] * nrm[1] + r[0][2] * nrm[2];
    if (std::fabs(dp) < 0.05) continue;  // keep off the plane
    double s = 0;
    for (int k = 0; k + 1 < n; ++k) s += facet_vertex_angle(r[k], r[k + 1], r[k + 2], nrm).angle;
    s += facet_vertex_angle(r[n - 1], r[0], r[1], nrm).angle;
    const double e = dp < 0 ? -1 : 1;
    const double excess = -e * (s - (n - 2) * std::numbers::pi);
    const int fsign = dp < 0 ? -1 : 1;
    double w = 0;
    for (int k = 0; k + 2 < n; ++k) w += triangle_solid_angle(r[0], r[k + 1], r[k + 2], fsign);
    EXPECT_NEAR(excess, -fsign * std::fabs(w), 1e-12) << trial;
  }
  // Undefined angles give 0 and sign 0.
  const VertexAngle in_plane = facet_vertex_angle({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  EXPECT_EQ(in_plane.angle, 0.0);
  EXPECT_EQ(in_plane.sign, 0.0);
}

// A regular polygon of n corners 100 m across at z = -50, and its fan of triangles.
struct Polygon {
  std::vector<double> vert;
  std::vector<int32_t> whole, fan;
  explicit Polygon(int n) {
    for (int k = 0; k < n; ++k) {
      const double t = 2 * std::numbers::pi * k / n + 0.2;
      vert.insert(vert.end(), {50 * std::cos(t) + 10, 50 * std::sin(t) - 20, -50});
      whole.push_back(k + 1);
    }
    for (int k = 1; k + 1 < n; ++k) fan.insert(fan.end(), {1, k + 1, k + 2});
  }
};

class SingleFacetCorners : public ::testing::TestWithParam<int> {};

TEST_P(SingleFacetCorners, ManyCornersEqualTheirTriangles) {
  const Polygon p(GetParam());
  TableRun whole, fan;
  for (TableRun* t : {&whole, &fan}) {
    t->vert = p.vert;
    t->un = 0.3f, t->ue = -0.2f, t->ud = 0.9f;
    t->dn = 0.5, t->de = 0.5, t->dd = std::sqrt(0.5);
    t->obs = {0, 35, -200, 0, 10, 20, 0, 0, 0};
  }
  whole.faces = p.whole;
  whole.ncorn = GetParam();
  whole.body();
  fan.faces = p.fan;
  fan.ncorn = 3;
  fan.body();
  for (int i = 0; i < 3; ++i)
    for (int col = 1; col <= 5; ++col)
      EXPECT_NEAR(whole.col(i, col), fan.col(i, col), 1e-9 * kUntouched) << i << " " << col;
}

INSTANTIATE_TEST_SUITE_P(Corners, SingleFacetCorners, ::testing::Values(3, 5, 6, 7));

TEST(SingleFacet, StatusesAndRefusals) {
  // More than seven corners: refused before anything is added.
  const Polygon octagon(8);
  TableRun big;
  big.vert = octagon.vert;
  big.faces = octagon.whole;
  big.ncorn = 8;
  EXPECT_EQ(big.face(1), -2);
  EXPECT_EQ(big.out, std::vector<double>(5, kUntouched));

  // A face without a normal, or without magnetisation and density: status unchanged.
  TableRun line = cube_table();
  line.vert = {0, 0, -10, 10, 0, -10, 20, 0, -10, 30, 0, -10};
  line.faces = {1, 2, 3, 4};
  EXPECT_EQ(line.face(1, 77), 77);
  TableRun none = cube_table();
  none.smag = 0, none.dens = 0;
  EXPECT_EQ(none.face(1, 77), 77);
  EXPECT_EQ(none.out, std::vector<double>(5, kUntouched));
  none.smag = 1, none.un = 1, none.ud = 0;  // in the top face's plane
  EXPECT_EQ(none.face(1, 77), 77);

  // No points: the normal end.
  TableRun empty = cube_table();
  empty.obs.clear();
  empty.out = {kUntouched};
  EXPECT_EQ(empty.face(1, 77), 0);
}

TEST(SingleFacet, PointsOnEdgeLinesStillGiveAResult) {
  // On the line of the top face's southern edge (in the face's plane, where the face
  // adds no gravity) the older rule moves the point up and sideways; far out it keeps
  // moving it for ten passes and the last pass stands. Either way the result is finite,
  // and the gravity small.
  const int32_t top[4] = {5, 6, 8, 7};
  for (const double x : {150.0, 2.0e5}) {
    CornerRun c;
    c.obs = {0, x, 0, -50, 0, -50};  // the first point, then one on the edge's line
    c.face(kCube.vert, top, 4);
    for (int col = 1; col <= 5; ++col) EXPECT_TRUE(std::isfinite(c.col(1, col))) << x << " " << col;
    EXPECT_LT(std::fabs(c.col(1, 2) - kUntouched), 0.01) << x;
  }
}

TEST(SingleFacet, SinglePrecisionFormMatches) {
  TableRun d = cube_table();
  d.obs = {0, 70, 20, 0, 5, -45, 0, -100, -10};
  d.obs = {0, 70, 20, 0, 5, -45, 0, -100, -10};
  const std::vector<float> vert(d.vert.begin(), d.vert.end()), obs(d.obs.begin(), d.obs.end());
  std::vector<float> out(15, 1000.0f);
  d.body();
  TableFace f;
  f.smag = 1, f.dens = 1, f.ud = 1, f.dd = 1;
  f.ncorn = 4;
  f.faces = d.faces.data();
  f.nobs = 3;
  for (int32_t j = 1; j <= 6; ++j) {
    f.iface = j;
    EXPECT_EQ(table_facet_response(f, vert.data(), obs.data(), out.data()), 0);
  }
  for (size_t k = 0; k < out.size(); ++k) {
    EXPECT_NEAR(out[k], d.out[k], 2e-7 * std::fabs(d.out[k])) << k;
    EXPECT_EQ(out[k], static_cast<float>(out[k]));
  }
}

}  // namespace
