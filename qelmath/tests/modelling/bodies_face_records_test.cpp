// The vector product and the face and edge records a body's set-up writes.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/bodies_test_util.h"
#include "numerics/cross_product.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

TEST(BodyCrossProduct, ProductAndLength) {
  struct Case {
    double a[3], b[3], c[3], length;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1},
      {{2, 4, 6}, {1, 2, 3}, {0, 0, 0}, 0},  // parallel
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}, std::sqrt(54.0)},
  };
  for (const Case& c : cases) {
    const qel::CrossProduct p = qel::cross_product(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]);
    EXPECT_EQ(p.c1, c.c[0]);
    EXPECT_EQ(p.c2, c.c[1]);
    EXPECT_EQ(p.c3, c.c[2]);
    EXPECT_DOUBLE_EQ(p.length, c.length);
  }
}

constexpr Origin kOrigin = {500000.0, 7000000.0, 250.0};

// Records of a body of the given triangles (x, y, z relative to kOrigin) magnetised
// straight down with strength 100 and of density 2.5.
struct OneFaceBody {
  BodySet set;
  Work work;
  explicit OneFaceBody(const std::vector<std::array<double, 3>>& corners)
      : work(1, static_cast<int32_t>(corners.size() / 3)) {
    Mesh m;
    for (const auto& c : corners)
      m.add_vertex(kOrigin.x1 + c[0], kOrigin.y1 + c[1], kOrigin.z1 + c[2]);
    for (int32_t n = 1; n <= m.vertex_count(); ++n) m.faces.push_back(n);
    set.add(m, {1.0F, 0, 0, 0, 2.5F});
    setup_body_faces(set.model(), 0, magnetised(100.0, {0, 0, 1}), kOrigin, work.records);
  }
  const double* face(int j = 0) const { return work.records.face(0, j); }
  const double* edge(int k) const { return work.records.edge(0, k); }
};

TEST(BodyFaceRecords, DegenerateFacesHaveNoArea) {
  const std::vector<std::vector<std::array<double, 3>>> faces = {
      {{0, 0, 0}, {0, 0, 0}, {5, 3, 1}},  // two coincident corners
      {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}},  // collinear
      {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}},  // one point
  };
  for (const auto& corners : faces) {
    OneFaceBody body(corners);
    EXPECT_EQ(body.face()[AREA2], 0.0);
    EXPECT_NEAR(body.face()[CX], (corners[0][0] + corners[1][0] + corners[2][0]) / 3, 1e-9);
  }
}

TEST(BodyFaceRecords, CentroidNormalAndFrameOfAFaceSeenFromAbove) {
  // Counter-clockwise seen from above: the normal points up.
  OneFaceBody body({{0, 0, -10}, {10, 0, -10}, {0, 10, -10}});
  const double* f = body.face();
  EXPECT_NEAR(f[CX], 10.0 / 3, 1e-9);
  EXPECT_NEAR(f[CY], 10.0 / 3, 1e-9);
  EXPECT_NEAR(f[CZ], -10.0, 1e-9);
  EXPECT_DOUBLE_EQ(f[AREA2], 100.0);
  EXPECT_DOUBLE_EQ(f[NORMAL_D], -1.0);
  EXPECT_DOUBLE_EQ(f[R], -1.0);
  EXPECT_EQ(f[H], 0.0);
  EXPECT_EQ(f[CS], 0.0);
  EXPECT_EQ(f[SN], 1.0);
  EXPECT_DOUBLE_EQ(f[SIGMA0], -100.0);  // magnetised down through an upward normal
  EXPECT_EQ(f[SIGMA], f[SIGMA0]);
  EXPECT_DOUBLE_EQ(f[RHO], 2.5);
  EXPECT_DOUBLE_EQ(f[W0], -10.0);  // the plane 10 m down, seen along an upward normal
}

TEST(BodyFaceRecords, VertexOrderTurnsTheNormal) {
  const std::array<double, 3> a = {3, -2, -40}, b = {20, 5, -35}, c = {-4, 17, -60};
  OneFaceBody abc({a, b, c}), bca({b, c, a}), acb({a, c, b});
  for (int slot : {NORMAL_N, NORMAL_E, NORMAL_D, P, Q, R, SIGMA0, W0}) {
    SCOPED_TRACE(slot);
    EXPECT_NEAR(bca.face()[slot], abc.face()[slot], 1e-12 * (1 + std::abs(abc.face()[slot])));
    EXPECT_NEAR(acb.face()[slot], -abc.face()[slot], 1e-12 * (1 + std::abs(abc.face()[slot])));
  }
  EXPECT_NE(abc.face()[SIGMA0], 0.0);
  // The two forms of the normal agree and are of unit length.
  const double* f = abc.face();
  EXPECT_NEAR(f[P], f[NORMAL_N], 1e-12);
  EXPECT_NEAR(f[Q], f[NORMAL_E], 1e-12);
  EXPECT_NEAR(f[R], f[NORMAL_D], 1e-12);
  EXPECT_NEAR(f[P] * f[P] + f[Q] * f[Q] + f[R] * f[R], 1.0, 1e-12);
  EXPECT_NEAR(f[H] * f[CS], f[P], 1e-12);
  EXPECT_NEAR(f[H] * f[SN], f[Q], 1e-12);
}

TEST(BodyFaceRecords, EdgesLieInTheFacePlaneWithUnitDirections) {
  const std::array<double, 3> corners[3] = {{3, -2, -40}, {20, 5, -35}, {-4, 17, -60}};
  OneFaceBody body({corners[0], corners[1], corners[2]});
  const double* f = body.face();
  for (int k = 0; k < 4; ++k) {
    const auto& v = corners[k % 3];
    const double yn = v[1], xe = v[0], d = -v[2];
    EXPECT_NEAR(body.edge(k)[EU], yn * f[SN] - xe * f[CS], 1e-9);
    EXPECT_NEAR(body.edge(k)[EV], -(yn * f[CS] + xe * f[SN]) * f[R] + d * f[H], 1e-9);
    // Every corner lies in the plane n·x = W0.
    EXPECT_NEAR(yn * f[P] + xe * f[Q] + d * f[R], f[W0], 1e-9);
  }
  for (int k = 0; k < 3; ++k) {
    const double* e = body.edge(k);
    const double du = body.edge(k + 1)[EU] - e[EU], dv = body.edge(k + 1)[EV] - e[EV];
    EXPECT_NEAR(e[EC] * e[EC] + e[ES] * e[ES], 1.0, 1e-12);
    EXPECT_GE(e[EC], 0.0);
    EXPECT_NEAR(e[EC] * du - e[ES] * dv, 0.0, 1e-9);  // along the edge
  }
}

TEST(BodyFaceRecords, EdgesAlongTheFrameAxes) {
  // A horizontal face: u points north, v east. A → B runs north, C → A runs west.
  OneFaceBody body({{0, 0, -5}, {0, 10, -5}, {10, 0, -5}});
  EXPECT_EQ(body.edge(0)[EC], 0.0);
  EXPECT_EQ(body.edge(0)[ES], 1.0);
  EXPECT_EQ(body.edge(2)[EC], 1.0);
  EXPECT_EQ(body.edge(2)[ES], 0.0);
}

TEST(BodyFaceRecords, OnlyTheBodySetUpIsWritten) {
  BodySet set;
  set.add(cube_mesh(10, 0, 0, -50), {0.1F, 0, 0, 0, 1});
  set.add(cube_mesh(10, 30, 0, -50), {0.1F, 0, 0, 0, 1});
  Work work(2, 12);
  std::fill(work.w1.begin(), work.w1.end(), -7.0);
  setup_body_faces(set.model(), 1, magnetised(100, {0, 0, 1}), {0, 0, 0}, work.records);
  for (int j = 0; j < 12; ++j) {
    EXPECT_EQ(work.records.face(0, j)[AREA2], -7.0);
    EXPECT_GT(work.records.face(1, j)[AREA2], 0.0);
    EXPECT_NEAR(work.records.face(1, j)[CX], 30.0, 5.0 + 1e-9);
  }
}

TEST(BodyMagnetisation, RemanenceFromTheProperties) {
  struct Case {
    std::array<float, 5> prop;
    double f;
    double jr;
    Ned r;
  };
  const double c30 = std::cos(30 * kDegree), s30 = std::sin(30 * kDegree);
  const Case cases[] = {
      // k = 0: column 4 is Jr in nT; a positive inclination points up.
      {{0.0F, 0.0F, 30.0F, 250.0F, 0}, 50000, 250.0, {c30, 0, -s30}},
      {{0.0F, 90.0F, -90.0F, 10.0F, 0}, 50000, 10.0, {0, 0, 1}},
      // k ≠ 0: column 4 is Q and Jr = (Q·k in single precision)·F.
      {{0.013F, 0.0F, 0.0F, 3.7F, 0}, 50000, static_cast<double>(3.7F * 0.013F) * 50000, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    BodySet set;
    set.add(cube_mesh(1, 0, 0, 0), c.prop);
    const Remanence rem = remanence_of(set.model(), 0, c.f);
    EXPECT_EQ(rem.jr, c.jr);
    EXPECT_NEAR(rem.r.n, c.r.n, 1e-12);
    EXPECT_NEAR(rem.r.e, c.r.e, 1e-12);
    EXPECT_NEAR(rem.r.d, c.r.d, 1e-12);
  }
  // The single-precision product differs from the double one.
  EXPECT_NE(static_cast<double>(3.7F * 0.013F), 3.7 * static_cast<double>(0.013F));
}

TEST(BodyMagnetisation, AmbientFieldDirection) {
  const Ambient a = ambient_field(50000.0F, 60.0F, 10.0F);
  EXPECT_EQ(a.f, 50000.0);
  EXPECT_NEAR(a.t.n, std::cos(60 * kDegree) * std::cos(10 * kDegree), 1e-7);
  EXPECT_NEAR(a.t.e, std::cos(60 * kDegree) * std::sin(10 * kDegree), 1e-7);
  EXPECT_NEAR(a.t.d, std::sin(60 * kDegree), 1e-7);
}

TEST(BodyMagnetisation, FacetFacesTakeTheirOwnSusceptibility) {
  BodySet set;
  set.add(cube_mesh(10, 0, 0, -50), {0.5F, 0, 0, 0, 1});
  for (size_t f = 0; f < set.facesusc.size(); ++f) set.facesusc[f] = 0.01F * static_cast<float>(f);
  const BodyModel model = set.model();
  Work body(1, 12), facet(1, 12);
  const Ambient amb = ambient_field(50000.0F, 90.0F, 0.0F);
  const Remanence rem = setup_body_faces(model, 0, amb, {0, 0, 0}, body.records);
  setup_facet_faces(model, 0, amb, rem, {0, 0, 0}, facet.records);
  for (int j = 0; j < 12; ++j) {
    const double* fb = body.records.face(0, j);
    const double* ff = facet.records.face(0, j);
    const double k = static_cast<double>(set.facesusc[j]);
    EXPECT_NEAR(ff[SIGMA0], fb[SIGMA0] * k / 0.5, 1e-9 * (1 + std::abs(fb[SIGMA0])));
    EXPECT_EQ(ff[W0], fb[W0]);
  }
}

}  // namespace
