// The demagnetisation correction of a body's surface densities: its damping schedule,
// its fixed point and the field of a strongly susceptible sphere.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "../support/bodies_test_util.h"
#include "modelling/bodies/demagnetisation.h"
#include "qelmath/qel_bodies.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

// A 10 m cube (two triangles a side) magnetised straight down by its susceptibility k in
// a 50000 nT field, its records set up.
struct Cube {
  BodySet set;
  Work work{1, 12};
  std::vector<double> k;
  explicit Cube(float susceptibility) : k(12, static_cast<double>(susceptibility)) {
    set.add(cube_mesh(10, 0, 0, -30), {susceptibility, 0, 0, 0, 0});
    setup_body_faces(set.model(), 0, ambient_field(50000.0F, 90.0F, 0.0F), {0, 0, 0}, work.records);
  }
  const double* face(int j) const { return work.records.face(0, j); }
  bool horizontal(int j) const { return std::abs(face(j)[R]) > 0.999; }
};

TEST(BodyDemagnetisation, NoIterationsOrNoSusceptibilityChangeNothing) {
  for (auto [k, niter] : {std::pair{1.0F, 0}, std::pair{1.0F, -3}, std::pair{0.0F, 5}}) {
    Cube cube(k);
    // A remanent body with no susceptibility keeps its densities.
    for (int j = 0; j < 12; ++j) {
      cube.work.records.face(0, j)[SIGMA0] = 10.0 * (j + 1);
      cube.work.records.face(0, j)[SIGMA] = 10.0 * (j + 1);
    }
    SumSlots slots;
    std::vector<DemagPass> passes;
    ASSERT_TRUE(iterate_demagnetisation(niter, cube.work.records, 0, cube.k, slots, &passes));
    for (int j = 0; j < 12; ++j) EXPECT_EQ(cube.face(j)[SIGMA], cube.face(j)[SIGMA0]);
    EXPECT_EQ(passes.size(), niter < 1 ? 0U : 1U);
  }
}

TEST(BodyDemagnetisation, WeakBodyRunsOnePassUndamped) {
  Cube cube(0.1F);
  SumSlots slots;
  std::vector<DemagPass> passes;
  ASSERT_TRUE(iterate_demagnetisation(7, cube.work.records, 0, cube.k, slots, &passes));
  ASSERT_EQ(passes.size(), 1U);
  EXPECT_EQ(passes[0].scale, 1.0);
  EXPECT_EQ(passes[0].iterations, 7);
}

TEST(BodyDemagnetisation, StrongBodyIsDampedThenReleasedInSteps) {
  Cube cube(1.0F);
  SumSlots slots;
  std::vector<DemagPass> passes;
  ASSERT_TRUE(iterate_demagnetisation(30, cube.work.records, 0, cube.k, slots, &passes));
  ASSERT_GE(passes.size(), 4U);
  const size_t n = passes.size();
  const int d = static_cast<int>(n) - 3;  // doublings
  EXPECT_GE(d, 1);
  for (int i = 0; i < d; ++i) EXPECT_EQ(passes[i].scale, std::ldexp(1.0, d - i));
  EXPECT_EQ(passes[n - 3].scale, 1.25);
  EXPECT_EQ(passes[n - 2].scale, static_cast<double>(1.1F));
  EXPECT_EQ(passes[n - 1].scale, 1.0);
  EXPECT_EQ(passes[n - 1].iterations, 30);
  for (size_t i = 0; i + 1 < n; ++i) EXPECT_LT(passes[i].iterations, 30);  // the 1 % end
}

TEST(BodyDemagnetisation, HorizontalFacesLoseMoreTheStrongerTheBody) {
  double previous = 1.0;
  for (float k : {0.1F, 1.0F, 5.0F}) {
    Cube cube(k);
    SumSlots slots;
    ASSERT_TRUE(iterate_demagnetisation(30, cube.work.records, 0, cube.k, slots));
    double ratio = 0.0;
    int counted = 0;
    for (int j = 0; j < 12; ++j) {
      if (!cube.horizontal(j)) continue;
      ratio += std::abs(cube.face(j)[SIGMA] / cube.face(j)[SIGMA0]);
      ++counted;
    }
    ASSERT_EQ(counted, 4);
    ratio /= counted;
    EXPECT_LT(ratio, 1.0);
    EXPECT_LT(ratio, previous);
    previous = ratio;
  }
}

TEST(BodyDemagnetisation, ConvergedDensitiesSatisfyTheFixedPoint) {
  // SIGMA_j·(1 + k_j/2) = SIGMA0_j + k_j·n_j·B_j, B_j the field of the other faces at
  // face j's centroid; faces of differing susceptibility.
  Cube cube(0.5F);
  for (int j = 0; j < 12; ++j) cube.k[j] = 0.2 + 0.1 * j;
  SumSlots slots;
  ASSERT_TRUE(iterate_demagnetisation(200, cube.work.records, 0, cube.k, slots));
  for (int j = 0; j < 12; ++j) {
    const double* f = cube.face(j);
    BodyField b;
    ASSERT_TRUE(sum_body_faces(cube.work.records, 0, 12, j, f[CX], f[CY], f[CZ], slots, b));
    const double rhs = f[SIGMA0] + cube.k[j] * (f[P] * b.north + f[Q] * b.east + f[R] * b.down);
    EXPECT_NEAR(f[SIGMA] * (1 + cube.k[j] / 2), rhs, 1e-8 * std::abs(f[SIGMA0]));
  }
}

TEST(BodyDemagnetisation, SphereDipoleFallsByTheDemagnetisingFactor) {
  // A uniformly magnetised sphere of susceptibility k carries M = kF/(1 + k/3); far away
  // its field is that of the dipole.
  const Mesh ico = icosphere(3, 100, 0, 0, -1000);
  ASSERT_EQ(ico.face_count(), 1280);
  const float prop[5] = {1.0F, 0, 0, 0, 0};
  const float field = 50000.0F, incl = 90.0F, decl = 0.0F;
  const int32_t nv = ico.vertex_count(), nf = ico.face_count(), ibase = 1, init = 1, nobs = 1;
  const double obs[3] = {0, 0, 0};
  double down[2];
  // One thread: the correction starts one summation per face and iteration.
  const int saved = omp_get_max_threads();
  omp_set_num_threads(1);
  for (int32_t niter : {0, 20}) {
    double result[6] = {};
    int32_t status = 0;
    QZMAGNET(prop, &niter, &field, &incl, &decl, &nv, ico.vert.data(), &nf, ico.faces.data(),
             &ibase, &init, &nobs, obs, result, &status);
    ASSERT_EQ(status, 0);
    down[niter == 0 ? 0 : 1] = result[4];
  }
  omp_set_num_threads(saved);
  EXPECT_NEAR(down[1] / down[0], 0.75, 0.75 * 0.03);
}

}  // namespace
