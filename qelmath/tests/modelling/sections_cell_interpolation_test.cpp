// Block-model values at points: containing cells, the Catmull-Rom and trilinear
// interpolations against fields they reproduce, the accepted ranges, dummy handling and
// the value transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../support/sections_test_util.h"

using namespace qel::sections::testing;

namespace {

constexpr float kDummy = -1.0E32f;

double quadratic(double x, double y, double z) { return 2 + x + 0.5 * y * y - 0.1 * x * z; }
double trilinear(double x, double y, double z) {
  return 3 + 0.5 * x - 0.25 * y + 0.1 * z + 0.05 * x * y - 0.02 * y * z + 0.01 * x * y * z;
}

// 8 x 8 x 8 unit cells from (0, 0), layers down from elevation 0.
Model unit_model() { return Model(8, 8, 8, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0); }

TEST(CellInterpolation, TypeZeroGivesTheContainingCell) {
  Model m = unit_model();
  m.fill([](double x, double y, double z) { return 100 * x + 10 * y - z; });
  struct Case {
    Interpolation how;
    double x, y, z;
    int32_t ix, iy, iz;
  };
  const Case cases[] = {
      {BICUBIC_CELL_INTERPOLATION, 2.2, 3.7, -4.1, 3, 4, 5},
      {BILINEAR_CELL_INTERPOLATION, 2.2, 3.7, -4.1, 3, 4, 5},
      {BICUBIC_CELL_INTERPOLATION, 8.0, 0.0, -8.0, 8, 1, 8},   // far boundaries
      {BILINEAR_CELL_INTERPOLATION, 7.9, 0.0, -8.0, 8, 1, 8},  // bottom accepted
      {BICUBIC_CELL_INTERPOLATION, 1.0, 1.0, -1.0, 2, 2, 1},   // on inner boundaries
  };
  for (const Case& c : cases) {
    const Sample s = sample(c.how, m, 0, 0, c.x, c.y, c.z);
    EXPECT_EQ(s.value, m.at(c.ix, c.iy, c.iz)) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ((std::array{s.ix, s.iy, s.iz}), (std::array{c.ix, c.iy, c.iz}));
  }
}

TEST(CellInterpolation, CatmullRomReproducesAQuadraticInsideTheMesh) {
  Model m = unit_model();
  m.fill(quadratic);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> inner(2.5, 5.5);  // two cells from every end
  for (int p = 0; p < 200; ++p) {
    const double x = inner(rng), y = inner(rng), z = -inner(rng);
    const Sample s = sample(BICUBIC_CELL_INTERPOLATION, m, 1, 0, x, y, z);
    EXPECT_NEAR(s.value, quadratic(x, y, z), 2e-5 * std::fabs(quadratic(x, y, z)));
  }
  // Near the ends the clamped neighbourhood repeats edge cells.
  const double x = 0.7, y = 7.6, z = -0.6;
  EXPECT_GT(
      std::fabs(sample(BICUBIC_CELL_INTERPOLATION, m, 1, 0, x, y, z).value - quadratic(x, y, z)),
      1e-3);
}

TEST(CellInterpolation, CentresGiveTheirOwnValues) {
  Model m = unit_model();
  m.fill([](double x, double y, double z) { return 5 + std::sin(x) + y * y - std::cos(z); });
  for (Interpolation how : {BICUBIC_CELL_INTERPOLATION, BILINEAR_CELL_INTERPOLATION}) {
    for (int32_t type : {1, 2}) {
      for (const auto& [i, j, k] :
           {std::array{3, 4, 5}, std::array{1, 1, 8}, std::array{8, 2, 2}}) {
        const Sample s = sample(how, m, type, 0, m.xcell[i - 1], m.ycell[j - 1], m.zcell[k - 1]);
        EXPECT_NEAR(s.value, m.at(i, j, k), 2e-6f * m.at(i, j, k)) << type << " " << i << j << k;
      }
    }
  }
}

TEST(CellInterpolation, AcceptedRangesDifferBetweenTheForms) {
  Model m = unit_model();
  m.fill(quadratic);
  m.pad[0] = 1;  // one padding cell at low x
  struct Case {
    Interpolation how;
    int32_t ipad;
    double x, z;
    bool value;
  };
  const Case cases[] = {
      {BICUBIC_CELL_INTERPOLATION, 0, 4.5, 0.0, true},       // on ZNODE(1)
      {BILINEAR_CELL_INTERPOLATION, 0, 4.5, 0.0, false},     // on ZNODE(1)
      {BICUBIC_CELL_INTERPOLATION, 0, 4.5, -8.0, true},      // on the bottom
      {BILINEAR_CELL_INTERPOLATION, 0, 4.5, -8.0, true},     // on the bottom
      {BICUBIC_CELL_INTERPOLATION, 0, -0.0009, -3.0, true},  // within 0.001 of the mesh
      {BICUBIC_CELL_INTERPOLATION, 0, -0.0011, -3.0, false},
      {BICUBIC_CELL_INTERPOLATION, 1, 0.9995, -3.0, true},  // usable mesh starts at 1
      {BICUBIC_CELL_INTERPOLATION, 1, 0.998, -3.0, false},
      {BILINEAR_CELL_INTERPOLATION, 1, 0.9995, -3.0, false},
      {BILINEAR_CELL_INTERPOLATION, 0, 0.5, -3.0, true},   // padding ignored without IPAD
      {BILINEAR_CELL_INTERPOLATION, 0, 8.0, -3.0, false},  // on the last boundary
  };
  for (const Case& c : cases) {
    const Sample s = sample(c.how, m, 1, c.ipad, c.x, 4.5, c.z);
    EXPECT_EQ(s.value != kNone, c.value) << c.x << " " << c.z << " " << c.ipad;
  }
}

TEST(CellInterpolation, CatmullRomFillsDummyOuterLayersFromTheInnerOnes) {
  Model m = unit_model();
  m.fill(quadratic);
  // A point in layer 3 just below its centre uses layers 2 to 5.
  const double x = 3.3, y = 4.6, z = -2.7;
  struct Case {
    int dummy_layer, copy_from;
  };
  for (const Case c : {Case{2, 3}, Case{5, 4}}) {
    Model with_dummy = m, expected = m;
    for (int i = 1; i <= 8; ++i) {
      for (int j = 1; j <= 8; ++j) {
        with_dummy.at(i, j, c.dummy_layer) = kDummy;
        expected.at(i, j, c.dummy_layer) = m.at(i, j, c.copy_from);
      }
    }
    for (int32_t type : {1, 2}) {
      const float got = sample(BICUBIC_CELL_INTERPOLATION, with_dummy, type, 0, x, y, z).value;
      EXPECT_EQ(got, sample(BICUBIC_CELL_INTERPOLATION, expected, type, 0, x, y, z).value);
      EXPECT_NE(got, sample(BICUBIC_CELL_INTERPOLATION, m, type, 0, x, y, z).value);
    }
  }
  // A dummy containing cell comes back as it is.
  m.at(4, 5, 3) = -5.0E31f;
  EXPECT_EQ(sample(BICUBIC_CELL_INTERPOLATION, m, 1, 0, x, y, z).value, -5.0E31f);
}

TEST(CellInterpolation, TrilinearReproducesATrilinearField) {
  Model m = unit_model();
  m.fill(trilinear);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> hull(0.5, 7.5);  // inside the centres' hull
  for (int p = 0; p < 300; ++p) {
    const double x = hull(rng), y = hull(rng), z = -hull(rng);
    const Sample s = sample(BILINEAR_CELL_INTERPOLATION, m, 1, 0, x, y, z);
    EXPECT_NEAR(s.value, trilinear(x, y, z), 1e-5) << x << "," << y << "," << z;
  }
  // Between the top centre and ZNODE(1) the top layer's horizontal interpolation holds.
  EXPECT_NEAR(sample(BILINEAR_CELL_INTERPOLATION, m, 1, 0, 2.2, 3.3, -0.2).value,
              trilinear(2.2, 3.3, -0.5), 1e-5);
}

TEST(CellInterpolation, TrilinearLogDomainAndGradientFallback) {
  Model m = unit_model();
  m.fill([](double, double, double) { return 100.0; });
  const Sample flat = sample(BILINEAR_CELL_INTERPOLATION, m, 2, 0, 3.2, 3.7, -4.4);
  EXPECT_NEAR(flat.value, 100.0f, 1e-4f);
  EXPECT_EQ((std::array{flat.ix, flat.iy, flat.iz}), (std::array{3, 4, 4}));  // the base cell

  // A linear field with one dummy corner: the mean edge slopes still give the plane.
  Model lin = unit_model();
  auto plane = [](double x, double y, double z) { return 10 + 2 * x - 3 * y + 0.5 * z; };
  lin.fill(plane);
  lin.at(3, 5, 5) = kDummy;  // corner (i0, j0+1, k0+1) of the point below
  const Sample fb = sample(BILINEAR_CELL_INTERPOLATION, lin, 1, 0, 3.2, 3.7, -4.4);
  EXPECT_NEAR(fb.value, plane(3.2, 3.7, -4.4), 1e-4);

  // A non-positive corner alone decides: 10^-8 in the log domain.
  Model lone = unit_model();
  std::fill(lone.values.begin(), lone.values.end(), kDummy);
  lone.at(4, 4, 4) = -5.0f;
  EXPECT_FLOAT_EQ(sample(BILINEAR_CELL_INTERPOLATION, lone, 2, 0, 3.7, 3.7, -3.7).value, 1.0E-8f);
  EXPECT_FLOAT_EQ(sample(BILINEAR_CELL_INTERPOLATION, lone, 1, 0, 3.7, 3.7, -3.7).value, -5.0f);
}

TEST(CellInterpolation, TrilinearWithoutItsBaseCornerHasNoValue) {
  // The point's own cell holds a value but the base cell of the interpolation (one
  // column lower) is a dummy: the gradients have nothing to start from.
  Model m = unit_model();
  m.fill([](double, double, double) { return 50.0; });
  m.at(2, 4, 4) = kDummy;
  for (int32_t type : {1, 2}) {
    EXPECT_EQ(sample(BILINEAR_CELL_INTERPOLATION, m, type, 0, 2.2, 3.7, -3.7).value, kNone) << type;
  }
}

TEST(CellInterpolation, NonFiniteValuesAreDummies) {
  Model m = unit_model();
  m.fill(quadratic);
  m.at(3, 4, 5) = std::nanf("");
  for (Interpolation how :
       {BICUBIC_CELL_INTERPOLATION, BILINEAR_CELL_INTERPOLATION, BICUBIC_CELL_INTERPOLATION_OLD}) {
    EXPECT_EQ(sample(how, m, 1, 0, 2.5, 3.5, -4.5).value, kNone);
    const float near = sample(how, m, 1, 0, 3.6, 3.5, -4.5).value;  // beside it
    EXPECT_TRUE(std::isfinite(near));
  }
}

TEST(CellInterpolationOld, SinglePrecisionFormWithNaturalLogs) {
  Model m = unit_model();
  m.fill(quadratic);
  EXPECT_EQ(sample(BICUBIC_CELL_INTERPOLATION_OLD, m, 0, 0, 3.3, 3.3, -3.3).value, kNone);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> inner(2.5, 5.5);
  for (int p = 0; p < 100; ++p) {
    const double x = inner(rng), y = inner(rng), z = -inner(rng);
    EXPECT_NEAR(sample(BICUBIC_CELL_INTERPOLATION_OLD, m, 1, 0, x, y, z).value, quadratic(x, y, z),
                5e-5 * std::fabs(quadratic(x, y, z)));
  }
  // exp of a quadratic comes back through the log domain.
  Model e = unit_model();
  auto g = [](double x, double y, double z) { return std::exp(0.3 * x - 0.1 * y * y + 0.2 * z); };
  e.fill(g);
  EXPECT_NEAR(sample(BICUBIC_CELL_INTERPOLATION_OLD, e, 2, 0, 4.2, 3.9, -3.4).value,
              g(4.2, 3.9, -3.4), 1e-5 * g(4.2, 3.9, -3.4));
  // The reported cell is the lower centre, or the next one within 0.001 of it.
  struct Case {
    double x;
    int32_t ix;
  };
  for (const Case c : {Case{3.6, 4}, Case{4.4995, 5}, Case{4.498, 4}, Case{7.8, 8}, Case{0.1, 1}}) {
    EXPECT_EQ(sample(BICUBIC_CELL_INTERPOLATION_OLD, m, 1, 0, c.x, 3.3, -3.3).ix, c.ix) << c.x;
  }
  // No range test without IPAD: a point outside the mesh extrapolates.
  EXPECT_NE(sample(BICUBIC_CELL_INTERPOLATION_OLD, m, 1, 0, -3.0, 3.3, -3.3).value, kNone);
  EXPECT_EQ(sample(BICUBIC_CELL_INTERPOLATION_OLD, m, 1, 1, -3.0, 3.3, -3.3).value, kNone);
}

}  // namespace
