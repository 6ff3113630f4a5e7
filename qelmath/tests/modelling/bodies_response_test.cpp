// The seven body-response entries: equivalences, selection, statuses, result columns,
// remanence and input checks, through the exported names.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../support/bodies_test_util.h"
#include "common/work_memory.h"
#include "modelling/bodies/body_response.h"
#include "qelmath/qel_bodies.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

// A survey over a set of bodies: points, ambient field and the arrays the entries take.
struct Survey {
  BodySet set;
  std::vector<double> obs;
  int32_t nobs = 0;
  float field = 50000.0F, incl = 65.0F, decl = 12.0F;
  int32_t niter = 0;

  explicit Survey(std::vector<std::array<double, 3>> points) {
    nobs = static_cast<int32_t>(points.size());
    obs.resize(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i)
      for (int c = 0; c < 3; ++c) obs[i + c * points.size()] = points[i][c];
  }
  std::vector<double> results(double fill = 0.0) const {
    return std::vector<double>(6 * static_cast<size_t>(nobs), fill);
  }
  int32_t qelmagnet(int32_t ibody, int32_t init, std::vector<double>& result, int32_t status = 0) {
    const BodyModel m = set.model();
    QELMAGNET(&m.nbody, &ibody, m.prop, &niter, &field, &incl, &decl, m.idx, &m.nvtot, m.vert,
              &m.nftot, m.faces, &m.ibase, &init, &nobs, obs.data(), result.data(), &status);
    return status;
  }
  int32_t qelmagnetcalc(int32_t ibody, int32_t init, std::vector<double>& result, int32_t nfmax,
                        int32_t status = 0) {
    const BodyModel m = set.model();
    std::vector<double> w1(BodyRecords::face_storage(m.nbody, nfmax));
    std::vector<double> w2(BodyRecords::edge_storage(nfmax));
    QELMAGNETCALC(&m.nbody, &ibody, m.prop, &niter, &field, &incl, &decl, m.idx, &m.nvtot, m.vert,
                  &m.nftot, m.faces, &m.ibase, &init, &nobs, obs.data(), result.data(), &nfmax,
                  w1.data(), w2.data(), &status);
    return status;
  }
  int32_t facet(int32_t ibody, int32_t init, std::vector<double>& result, int32_t status = 0) {
    const BodyModel m = set.model();
    QELMAGNETFACET(&m.nbody, &ibody, m.prop, &niter, &field, &incl, &decl, m.idx, &m.nvtot, m.vert,
                   &m.nftot, m.faces, &m.ibase, m.facesusc, &init, &nobs, obs.data(), result.data(),
                   &status);
    return status;
  }
  int32_t facet_calc(int32_t ibody, int32_t init, std::vector<double>& result, int32_t nfmax,
                     int32_t status = 0) {
    const BodyModel m = set.model();
    std::vector<double> w1(BodyRecords::face_storage(m.nbody, nfmax));
    std::vector<double> w2(BodyRecords::edge_storage(nfmax));
    QELMAGNETCALCFACET(&m.nbody, &ibody, m.prop, &niter, &field, &incl, &decl, m.idx, &m.nvtot,
                       m.vert, &m.nftot, m.faces, &m.ibase, m.facesusc, &init, &nobs, obs.data(),
                       result.data(), &nfmax, w1.data(), w2.data(), &status);
    return status;
  }
  double at(const std::vector<double>& r, int32_t i, int column) const {
    return r[i + static_cast<size_t>(column) * nobs];
  }
};

const std::vector<std::array<double, 3>> kLine = {
    {-200, 0, 10}, {-50, 10, 10}, {0, 0, 12}, {40, -30, 8}, {300, 20, 0}};

// Two bodies: a dense magnetic cube with remanence and a lighter icosphere.
Survey two_bodies() {
  Survey s(kLine);
  s.set.add(cube_mesh(40, -20, 0, -80), {0.05F, 30.0F, 20.0F, 0.5F, 0.4F});
  s.set.add(icosphere(1, 30, 60, 10, -70), {0.02F, 0.0F, 0.0F, 0.0F, -0.2F});
  return s;
}

void expect_same(const std::vector<double>& a, const std::vector<double>& b, double tol = 0.0) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (tol == 0.0) {
      EXPECT_EQ(a[i], b[i]) << i;
    } else {
      EXPECT_NEAR(a[i], b[i], tol * (1 + std::abs(b[i]))) << i;
    }
  }
}

TEST(BodyResponse, OneBodyEntriesAgreeWithTheGeneralOne) {
  Survey s(kLine);
  s.set.add(cube_mesh(40, -20, 0, -80), {0.05F, 30.0F, 20.0F, 0.5F, 0.4F});
  auto general = s.results(), one = s.results();
  ASSERT_EQ(s.qelmagnet(1, 1, general), 0);
  const BodyModel m = s.set.model();
  int32_t init = 1, status = 0, nv = m.nvtot, nf = m.nftot;
  QZMAGNET(m.prop, &s.niter, &s.field, &s.incl, &s.decl, &nv, m.vert, &nf, m.faces, &m.ibase, &init,
           &s.nobs, s.obs.data(), one.data(), &status);
  EXPECT_EQ(status, 0);
  expect_same(one, general);

  auto calc = s.results();
  std::vector<double> w1(BodyRecords::face_storage(1, nf)), w2(BodyRecords::edge_storage(nf));
  QZMAGNETCALC(m.prop, &s.niter, &s.field, &s.incl, &s.decl, &nv, m.vert, &nf, m.faces, &m.ibase,
               &init, &s.nobs, s.obs.data(), calc.data(), &nf, w1.data(), w2.data(), &status);
  expect_same(calc, general);
}

TEST(BodyResponse, BodyCountsBuildTheIndexTable) {
  Survey s = two_bodies();
  auto general = s.results(), bif = s.results();
  ASSERT_EQ(s.qelmagnet(0, 1, general), 0);
  const BodyModel m = s.set.model();
  const std::vector<int32_t> nvb = {m.vertex_count(0), m.vertex_count(1)};
  const std::vector<int32_t> nfb = {m.face_count(0), m.face_count(1)};
  int32_t init = 1, status = 0;
  QZMAGNETBIF(&m.nbody, m.prop, &s.niter, &s.field, &s.incl, &s.decl, nvb.data(), m.vert,
              nfb.data(), m.faces, &m.ibase, &init, &s.nobs, s.obs.data(), bif.data(), &status);
  EXPECT_EQ(status, 0);
  expect_same(bif, general);
}

TEST(BodyResponse, BodiesOneAtATimeAddUpToAllAtOnce) {
  Survey s = two_bodies();
  s.niter = 3;
  auto all = s.results(), stepwise = s.results(), calc = s.results();
  ASSERT_EQ(s.qelmagnet(0, 1, all), 0);
  ASSERT_EQ(s.qelmagnet(1, 1, stepwise), 0);
  ASSERT_EQ(s.qelmagnet(2, 0, stepwise), 0);
  expect_same(stepwise, all);
  ASSERT_EQ(s.qelmagnetcalc(0, 1, calc, 80), 0);
  expect_same(calc, all);
  // Both bodies matter.
  auto first = s.results();
  ASSERT_EQ(s.qelmagnet(1, 1, first), 0);
  EXPECT_GT(std::abs(s.at(all, 2, 5) - s.at(first, 2, 5)), 1e-3);
}

TEST(BodyResponse, NoBodySelected) {
  Survey s = two_bodies();
  auto untouched = s.results(5.0);
  EXPECT_EQ(s.qelmagnet(3, 1, untouched, 77), 77);
  expect_same(untouched, s.results(5.0));

  // The CALC and FACET entries still clear (INIT 1) and recompute the total field.
  using Entry = std::function<int32_t(Survey&, std::vector<double>&)>;
  const Entry entries[] = {
      [](Survey& v, std::vector<double>& r) { return v.qelmagnetcalc(3, 1, r, 80, 77); },
      [](Survey& v, std::vector<double>& r) { return v.facet(3, 1, r, 77); },
      [](Survey& v, std::vector<double>& r) { return v.facet_calc(3, 1, r, 80, 77); },
  };
  for (const Entry& entry : entries) {
    auto r = s.results(5.0);
    EXPECT_EQ(entry(s, r), 77);
    for (int32_t i = 0; i < s.nobs; ++i) {
      for (int c = 1; c < 6; ++c) EXPECT_EQ(s.at(r, i, c), 0.0);
      EXPECT_NEAR(s.at(r, i, 0), 0.0, 1e-9);
    }
  }
}

TEST(BodyResponse, TotalFieldColumnsComeFromTheComponentsHeld) {
  Survey s = two_bodies();
  auto r = s.results();
  for (int32_t i = 0; i < s.nobs; ++i) {
    r[i + 2 * s.nobs] = 100.0 + i;  // east
    r[i + 3 * s.nobs] = -40.0;      // north
    r[i + 4 * s.nobs] = 250.0;      // down
  }
  ASSERT_EQ(s.qelmagnet(0, 0, r), 0);
  auto fresh = s.results();
  ASSERT_EQ(s.qelmagnet(0, 1, fresh), 0);
  const Ambient a = ambient_field(s.field, s.incl, s.decl);
  for (int32_t i = 0; i < s.nobs; ++i) {
    const double be = s.at(r, i, 2), bn = s.at(r, i, 3), bd = s.at(r, i, 4);
    EXPECT_NEAR(s.at(r, i, 1), a.t.n * bn + a.t.e * be + a.t.d * bd, 1e-9);
    const double tf = std::hypot(a.f * a.t.n + bn, a.f * a.t.e + be, a.f * a.t.d + bd) - a.f;
    EXPECT_NEAR(s.at(r, i, 0), tf, 1e-7);
    // The bodies added to what was there.
    EXPECT_NEAR(be, 100.0 + i + s.at(fresh, i, 2), 1e-9);
    EXPECT_NEAR(bn, -40.0 + s.at(fresh, i, 3), 1e-9);
    EXPECT_NEAR(bd, 250.0 + s.at(fresh, i, 4), 1e-9);
    EXPECT_GT(std::abs(s.at(fresh, i, 4)), 1e-3);
  }
}

TEST(BodyResponse, ReversedFacesFlipColumnsTwoToSix) {
  Survey s = two_bodies();
  Survey flipped = s;
  flipped.set.mesh = s.set.mesh.reversed();
  auto a = s.results(), b = s.results();
  ASSERT_EQ(s.qelmagnet(0, 1, a), 0);
  ASSERT_EQ(flipped.qelmagnet(0, 1, b), 0);
  for (int32_t i = 0; i < s.nobs; ++i)
    for (int c = 1; c < 6; ++c)
      EXPECT_NEAR(s.at(b, i, c), -s.at(a, i, c), 1e-12 * (1 + std::abs(s.at(a, i, c))));
}

TEST(BodyResponse, InertBodiesAddNothing) {
  Survey s(kLine);
  s.set.add(cube_mesh(40, -20, 0, -80), {0.0F, 30.0F, 20.0F, 0.0F, 0.0F});
  s.niter = 4;
  auto r = s.results();
  ASSERT_EQ(s.qelmagnet(0, 1, r), 0);
  for (double v : r) EXPECT_EQ(v, 0.0);
}

TEST(BodyResponse, StatusesLeaveResultsUntouched) {
  struct Case {
    const char* what;
    std::function<void(Survey&)> change;
    int32_t allocating;  // status of the entries that obtain their storage
    int32_t in_storage;  // status of the CALC entries (0: not checked)
  };
  const Case cases[] = {
      {"selected body without faces",
       [](Survey& s) {
         s.set.add(Mesh{}, {0.1F, 0, 0, 0, 1});
       },
       kBodyNoFaces, 0},
      {"vertex number zero with base 1", [](Survey& s) { s.set.mesh.faces[4] = 0; },
       kBodyBadFaceTable, kBodyBadFaceTable},
      {"vertex number past the table",
       [](Survey& s) { s.set.mesh.faces[7] = s.set.mesh.vertex_count() + 1; }, kBodyBadFaceTable,
       kBodyBadFaceTable},
      {"face range past the table", [](Survey& s) { s.set.idx.back() += 1; }, kBodyBadFaceTable,
       kBodyBadFaceTable},
      {"face range running backwards", [](Survey& s) { s.set.idx[3] = -2; }, kBodyNoFaces,
       kBodyBadFaceTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Survey s(kLine);
    s.set.add(cube_mesh(40, -20, 0, -80), {0.05F, 0, 0, 0, 1});
    c.change(s);
    const int32_t ibody = s.set.nbody();
    auto r = s.results(3.0);
    EXPECT_EQ(s.qelmagnet(ibody, 1, r), c.allocating);
    EXPECT_EQ(s.facet(ibody, 1, r), c.allocating);
    if (c.in_storage != 0) {
      EXPECT_EQ(s.qelmagnetcalc(ibody, 1, r, 40), c.in_storage);
      EXPECT_EQ(s.facet_calc(ibody, 1, r, 40), c.in_storage);
    }
    expect_same(r, s.results(3.0));
  }
}

TEST(BodyResponse, CallerStorageTooSmallIsRefused) {
  Survey s = two_bodies();
  const int32_t largest = std::max(s.set.model().face_count(0), s.set.model().face_count(1));
  auto r = s.results(3.0);
  EXPECT_EQ(s.qelmagnetcalc(0, 1, r, largest - 1), kBodyStorageTooSmall);
  EXPECT_EQ(s.facet_calc(0, 1, r, largest - 1), kBodyStorageTooSmall);
  expect_same(r, s.results(3.0));
  // Only the bodies computed count: the cube alone fits 12 faces.
  EXPECT_EQ(s.qelmagnetcalc(1, 1, r, 12, 77), 77);
}

TEST(BodyResponse, WorkStorageThatCannotBeHad) {
  Survey s = two_bodies();  // the icosphere has 80 faces: edges 12800 bytes, faces 23040
  struct Case {
    int64_t budget;
    int32_t status;
  };
  for (const Case& c : {Case{12000, kBodyNoEdgeStorage}, Case{20000, kBodyNoFaceStorage}}) {
    qel::set_work_memory_budget(c.budget);
    auto r = s.results(3.0);
    EXPECT_EQ(s.qelmagnet(0, 1, r), c.status);
    expect_same(r, s.results(3.0));
  }
  // A one-face body needs less for its records than eight threads need for their sums.
  const int saved = omp_get_max_threads();
  omp_set_num_threads(8);
  Survey one(kLine);
  Mesh tri;
  tri.add_vertex(0, 0, -50);
  tri.add_vertex(10, 0, -50);
  tri.add_vertex(0, 10, -50);
  tri.faces = {1, 2, 3};
  one.set.add(tri, {0.1F, 0, 0, 0, 1});
  qel::set_work_memory_budget(200);
  auto r = one.results(3.0);
  EXPECT_EQ(one.qelmagnet(1, 1, r), kBodyNoSumSlots);
  expect_same(r, one.results(3.0));
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(one.qelmagnet(1, 1, r), 0);
  omp_set_num_threads(saved);
}

TEST(BodyResponse, RemanenceAgainstTheSameInducedMagnetisation) {
  // Vertical ambient field of 50000 nT; each case's body is magnetised 100 nT along
  // `sign`·down, by remanence or induction; compared with k = 0.002 induced.
  Survey base(kLine);
  base.incl = 90.0F;
  base.decl = 0.0F;
  const std::array<float, 5> induced = {0.002F, 0, 0, 0, 0};
  struct Case {
    const char* what;
    std::array<float, 5> prop;
    double sign;
  };
  const Case cases[] = {
      {"remanence down (negative inclination)", {0.0F, 0, -90.0F, 100.0F, 0}, 1},
      {"remanence up (positive inclination)", {0.0F, 0, 90.0F, 100.0F, 0}, -1},
      {"Koenigsberger ratio 1 at half the susceptibility", {0.001F, 0, -90.0F, 1.0F, 0}, 1},
  };
  Survey ref = base;
  ref.set.add(cube_mesh(40, -20, 0, -80), induced);
  auto expect = ref.results();
  ASSERT_EQ(ref.qelmagnet(0, 1, expect), 0);
  const double m_ref = 50000.0 * static_cast<double>(0.002F);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Survey s = base;
    s.set.add(cube_mesh(40, -20, 0, -80), c.prop);
    auto r = s.results();
    ASSERT_EQ(s.qelmagnet(0, 1, r), 0);
    double m = c.prop[3];
    if (c.prop[0] != 0.0F)
      m = 50000.0 * static_cast<double>(c.prop[0]) +
          static_cast<double>(c.prop[3] * c.prop[0]) * 50000.0;
    for (int32_t i = 0; i < s.nobs; ++i)
      for (int col : {2, 3, 4})
        EXPECT_NEAR(s.at(r, i, col), c.sign * m / m_ref * s.at(expect, i, col),
                    1e-9 * (1 + std::abs(s.at(expect, i, col))));
  }
}

TEST(BodyResponse, FacetFacesOfEqualSusceptibilityMatchTheBody) {
  // Faces carrying k = 1 with the body's own column 0 (no remanence) correct the same way
  // as a body of susceptibility 1.
  Survey body(kLine), facet(kLine);
  body.niter = facet.niter = 6;
  body.set.add(cube_mesh(40, -20, 0, -80), {1.0F, 0, 0, 0, 0.3F});
  facet.set.add(cube_mesh(40, -20, 0, -80), {0.0F, 0, 0, 0, 0.3F});
  std::fill(facet.set.facesusc.begin(), facet.set.facesusc.end(), 1.0F);
  auto a = body.results(), b = facet.results();
  ASSERT_EQ(body.qelmagnet(0, 1, a), 0);
  ASSERT_EQ(facet.facet(0, 1, b), 0);
  expect_same(b, a, 1e-12);
  auto c = facet.results();
  ASSERT_EQ(facet.facet_calc(0, 1, c, 12), 0);
  expect_same(c, a, 1e-12);
  // Without the correction the two differ.
  auto plain = body.results();
  body.niter = 0;
  ASSERT_EQ(body.qelmagnet(0, 1, plain), 0);
  EXPECT_GT(std::abs(body.at(a, 2, 4) - body.at(plain, 2, 4)),
            1e-3 * std::abs(body.at(plain, 2, 4)));
}

}  // namespace
