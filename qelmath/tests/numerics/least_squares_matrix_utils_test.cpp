// Small matrix and vector helpers: extremes, products with split sums, normalisation
// and the direction measures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/lsq/matrix_utils.h"

using namespace qel::lsq;

TEST(LeastSquaresMatrixUtils, MinMaxKeepsTheFirstOfEqualValues) {
  const std::vector<float> v = {3, 1, 3, 1};
  const MinMax mm = vector_min_max(v);
  EXPECT_EQ(mm.vmin, 1.0f);
  EXPECT_EQ(mm.imin, 1);
  EXPECT_EQ(mm.vmax, 3.0f);
  EXPECT_EQ(mm.imax, 0);

  // A continued scan keeps what was passed in.
  MinMax carried{0.0f, 2.0f, 7, 7};
  vector_min_max(std::vector<float>{4, 1, 5}, carried, false);
  EXPECT_EQ(carried.vmin, 0.0f);
  EXPECT_EQ(carried.imin, 7);
  EXPECT_EQ(carried.vmax, 5.0f);
  EXPECT_EQ(carried.imax, 2);

  const MinMax with_nan = vector_min_max(std::vector<float>{2, NAN, 1, 4});
  EXPECT_EQ(with_nan.imin, 2);
  EXPECT_EQ(with_nan.imax, 3);
}

TEST(LeastSquaresMatrixUtils, ProductsAndTheirDimensionChecks) {
  const std::vector<float> a = {1, 2, 3, 4, 5, 6};   // 2 x 3: [[1,3,5],[2,4,6]]
  const std::vector<float> b = {1, 0, -1, 2, 1, 0};  // 3 x 2
  std::vector<float> c(4, 9.0f);
  matrix_product(a.data(), 2, 3, b.data(), 3, 2, c.data());
  EXPECT_EQ(c, (std::vector<float>{-4, -4, 5, 8}));
  std::vector<float> untouched(4, 9.0f);
  matrix_product(a.data(), 2, 3, b.data(), 2, 2, untouched.data());
  EXPECT_EQ(untouched, std::vector<float>(4, 9.0f));

  std::vector<float> y(3, 9.0f);
  const std::vector<float> x = {1, -1};
  matrix_transpose_times_vector(a.data(), 2, 3, x.data(), 2, y.data());
  EXPECT_EQ(y, (std::vector<float>{-1, -1, -1}));
  std::vector<float> y2(3, 9.0f);
  matrix_transpose_times_vector(a.data(), 3, 2, x.data(), 2, y2.data());
  EXPECT_EQ(y2, std::vector<float>(3, 9.0f));

  std::vector<float> ct(9, 9.0f);
  matrix_transpose_product(a.data(), 2, 3, a.data(), 2, 3, ct.data());
  std::vector<float> g(9, 9.0f);
  gram_matrix(a.data(), 2, 3, g.data());
  EXPECT_EQ(ct, (std::vector<float>{5, 11, 17, 11, 25, 39, 17, 39, 61}));
  EXPECT_EQ(g, ct);
  std::vector<float> zeros(4, 9.0f);
  gram_matrix(a.data(), 0, 2, zeros.data());
  EXPECT_EQ(zeros, std::vector<float>(4, 0.0f));
}

TEST(LeastSquaresMatrixUtils, SplitSumsAddTheTwoPartsLast) {
  // Terms 1e8, -1e8, 1: a running sum gives 1, the two parts (1e8 + 1 rounds to 1e8,
  // and -1e8) give 0. Results must match the published accumulation to the last bit.
  const std::vector<float> x = {1e8f, -1e8f, 1.0f};
  const std::vector<float> ones = {1, 1, 1};
  EXPECT_EQ(strided_dot(x.data(), 1, ones.data(), 1, 3), 0.0f);
  std::vector<float> y(1, 9.0f);
  matrix_transpose_times_vector(x.data(), 3, 1, ones.data(), 3, y.data());
  EXPECT_EQ(y[0], 0.0f);
  std::vector<float> c(1, 9.0f);
  matrix_product(ones.data(), 1, 3, x.data(), 3, 1, c.data());
  EXPECT_EQ(c[0], 0.0f);
  // Strides pick every second element.
  const std::vector<float> s = {1, 100, 2, 100, 3};
  EXPECT_EQ(strided_dot(s.data(), 2, s.data(), 2, 3), 14.0f);
  EXPECT_EQ(strided_dot(s.data(), 2, s.data(), 2, 0), 0.0f);
}

TEST(LeastSquaresMatrixUtils, NormaliseColumns) {
  std::vector<float> a = {-4, 2, 1e-12f, 0};
  std::vector<float> factor(2);
  normalise_columns(a.data(), 2, 2, factor.data());
  EXPECT_EQ(a, (std::vector<float>{-1, 0.5f, 1e-12f, 0}));
  EXPECT_EQ(factor, (std::vector<float>{0.25f, 1.0f}));
}

TEST(LeastSquaresMatrixUtils, DirectionMeasures) {
  struct Angle {
    float dot, normprod, degrees;
  };
  for (const Angle c :
       {Angle{0, 1, 90}, Angle{1, 1, 0}, Angle{-1, 1, 180}, Angle{2, 1, 1e37f}, Angle{0.5f, 1, 60}})
    EXPECT_NEAR(vector_angle_degrees(c.dot, c.normprod), c.degrees, 1e-4f * (1 + c.degrees))
        << c.dot;

  struct Digits {
    std::vector<float> a;
    int32_t digits;
  };
  for (const Digits& c : {Digits{{1, 0, 0, 1}, 15}, Digits{{1, 1e-6f, 0, 1}, 6},
                          Digits{{1, 0, 0, 3}, 0}, Digits{{}, 15}}) {
    const int32_t n = c.a.empty() ? 0 : 2;
    EXPECT_EQ(identity_digits(c.a.data(), n), c.digits);
  }

  const std::vector<float> v = {1, -2, 3}, neg = {-1, 2, -3}, zero = {0, 0, 0}, ortho = {2, 1, 0};
  EXPECT_FLOAT_EQ(abs_cosine(3, v.data(), neg.data()), 1.0f);
  EXPECT_EQ(abs_cosine(3, v.data(), zero.data()), 0.0f);
  EXPECT_EQ(abs_cosine(3, v.data(), ortho.data()), 0.0f);
}
