#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/site_fields.h"
#include "modelling/mt2d/solver_storage.h"

namespace {

namespace mt = qel::mt2d;
using cf = std::complex<float>;

TEST(Mt2dSiteFields, QuadraticDerivativeIsExactForQuadratics) {
  auto f = [](float t) { return cf(3 * t * t - 2 * t + 1, t * t); };
  auto df = [](float t) { return cf(6 * t - 2, 2 * t); };
  const float h1 = 2.0F, h2 = 5.0F;
  for (int s : {-1, 0, 1}) {
    const float at = s < 0 ? -h1 : (s == 0 ? 0.0F : h2);
    const cf d = mt::quad_derivative(f(-h1), f(0), f(h2), h1, h2, s);
    EXPECT_NEAR(d.real(), df(at).real(), 1e-4) << s;
    EXPECT_NEAR(d.imag(), df(at).imag(), 1e-4) << s;
  }
}

// A small mesh whose surface is its first node row; the secondary field is a known
// function of node depth z and position y, so the derivatives can be checked.
class Mt2dSiteFieldsMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.NODEY = 6;
    s_.NODEZ = 5;
    s_.NFIXR = 3;
    s_.MTMODE = mt::kTeOnly;
    const float dy[] = {0, 100, 50, 80, 120, 60}, dz[] = {0, 10, 30, 40, 50};
    for (int c = 1; c < s_.NODEY; ++c) s_.DY[c] = dy[c];
    for (int r = 1; r < s_.NODEZ; ++r) s_.DZ[r] = dz[r];
    fill_rows(1, s_.NODEZ - 1, 1);
    w_.NZA = 0;
    w_.IZ1 = 1;
    w_.NZACT = s_.NODEZ;
    w_.OMU = 1;
    for (int j = 1; j <= s_.NODEY; ++j) w_.NSURF[j] = (j - 1) * w_.NZACT + 1;
    float y = 0, z = 0;
    for (int j = 1; j <= s_.NODEY; ++j) {
      z = 0;
      for (int i = 1; i <= s_.NODEZ; ++i) {
        field_.push_back(cf(z * z + 3 * z + y * y / 100 + 2 * y, 0));
        z += s_.DZ[i];
      }
      y += s_.DY[j];
    }
  }
  void fill_rows(int from, int to, int code) {
    for (int r = from; r <= to; ++r)
      for (int t = 1; t <= 4; ++t)
        for (int c = 1; c < s_.NODEY; ++c) s_.icode(r, t, c) = code;
  }
  // dz and dy of the last TE pass at column j: SURFT = i dz, SURFN = -i dy (HPRIM 0).
  std::pair<float, float> derivatives(int j) {
    mt::site_fields(s_, w_, j, field_.data());
    return {w_.SURFT[j].imag(), -w_.SURFN[j].imag()};
  }

  mt::MtStorage s_;
  mt::SolverStorage w_;
  std::vector<cf> field_;
};

TEST_F(Mt2dSiteFieldsMesh, ThreePointsWithinOneMaterialTwoAcrossABoundary) {
  // y of node 3 is 150: d/dy (y^2/100 + 2y) = 5; d/dz (z^2 + 3z) at 0 = 3.
  auto [dz, dy] = derivatives(3);
  EXPECT_NEAR(dz, 3.0, 1e-4);
  EXPECT_NEAR(dy, 5.0, 1e-4);
  // A different material one row down: the forward difference over the top row only.
  fill_rows(2, s_.NODEZ - 1, 2);
  std::tie(dz, dy) = derivatives(3);
  EXPECT_NEAR(dz, 3.0 + 10.0, 1e-4);
  // The end columns have no horizontal derivative, so no vertical field.
  std::tie(dz, dy) = derivatives(1);
  EXPECT_EQ(dy, 0.0F);
  // An air triangle at the top of the lower-left cell: the stencil goes right.
  fill_rows(1, s_.NODEZ - 1, 1);
  s_.icode(1, 1, 2) = 0;
  std::tie(dz, dy) = derivatives(3);
  EXPECT_NEAR(dy, 5.0, 1e-4);  // the three-point form is exact for the quadratic
  // ...unless the two cells to the right differ: then the forward difference.
  s_.icode(1, 1, 4) = 2;
  std::tie(dz, dy) = derivatives(3);
  EXPECT_NEAR(dy, (std::pow(230.0, 2) / 100 + 460 - 22500.0 / 100 - 300) / 80, 1e-3);
}

TEST_F(Mt2dSiteFieldsMesh, OlderVariantWritesOnlyWithoutItsFlag) {
  w_.SURFT[3] = w_.SURFN[3] = cf(7, 7);
  mt::site_fields_old(s_, w_, 3, 1, field_.data());
  EXPECT_EQ(w_.SURFT[3], cf(7, 7));
  EXPECT_EQ(w_.SURFN[3], cf(7, 7));
  mt::site_fields_old(s_, w_, 3, 0, field_.data());
  EXPECT_NEAR(w_.SURFT[3].imag(), 3.0, 1e-4);
  EXPECT_NEAR(-w_.SURFN[3].imag(), 5.0, 1e-4);
}

TEST_F(Mt2dSiteFieldsMesh, SlopeAngleFromTheTrianglesAroundTheNode) {
  // Flat ground at the top of the mesh.
  EXPECT_NEAR(mt::surface_angle(s_, w_, 3, 1), 0.0, 1e-4);
  // Flat ground under a row of air.
  fill_rows(1, 1, 0);
  EXPECT_NEAR(mt::surface_angle(s_, w_, 3, 2), 0.0, 1e-4);
  // A step up to the right: air above the left ground only. The left vector runs along
  // the lower ground, the right one up the step face: half way between, -45 degrees.
  fill_rows(1, 1, 1);
  for (int t = 1; t <= 4; ++t) s_.icode(1, t, 2) = 0;
  EXPECT_NEAR(mt::surface_angle(s_, w_, 3, 2), -M_PI / 4, 1e-3);
  // Its mirror image turns the other way.
  fill_rows(1, 1, 1);
  for (int t = 1; t <= 4; ++t) s_.icode(1, t, 3) = 0;
  EXPECT_NEAR(mt::surface_angle(s_, w_, 3, 2), M_PI / 4, 1e-3);
}

}  // namespace
