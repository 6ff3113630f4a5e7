// Singular value decomposition: the factors reproduce the matrix, the vectors are
// orthonormal and the values sorted; signs, ties, right-hand sides and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/lsq/svd.h"

using namespace qel::lsq;

namespace {

struct Decomposition {
  std::vector<float> s, u, v;
  int32_t status = 0;
};

Decomposition decompose(std::vector<float> a, size_t m, size_t n, size_t nu = 0) {
  if (nu == 0) nu = n;
  Decomposition d;
  d.s.assign(n, -9.0f);
  d.u.assign(m * nu, -9.0f);
  d.v.assign(n * n, -9.0f);
  std::vector<float> work(3 * n);
  const SvdWork w{{work.data(), n}, {work.data() + n, n}, {work.data() + 2 * n, n}};
  d.status = singular_value_decomp({a.data(), m}, {m, n, 0, nu, n}, d.s, {d.u.data(), m},
                                   {d.v.data(), n}, w);
  return d;
}

// A = U diag(S) V^T, U^T U = I, V^T V = I, S non-negative and decreasing.
void expect_valid(const std::vector<float>& a, size_t m, size_t n, const Decomposition& d,
                  size_t nu) {
  ASSERT_EQ(d.status, kSvdDone);
  for (size_t k = 0; k < n; ++k) {
    EXPECT_GE(d.s[k], 0.0f);
    if (k > 0) {
      EXPECT_LE(d.s[k], d.s[k - 1]);
    }
  }
  double scale = 1.0;
  for (const float x : a) scale = std::max(scale, double{std::fabs(x)});
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) {
      double r = 0.0;
      for (size_t k = 0; k < n; ++k) r += double{d.u[i + k * m]} * d.s[k] * d.v[j + k * n];
      EXPECT_NEAR(r, a[i + j * m], 2e-6 * scale * static_cast<double>(m)) << i << "," << j;
    }
  for (size_t p = 0; p < nu; ++p)
    for (size_t q = 0; q < nu; ++q) {
      double dot = 0.0;
      for (size_t i = 0; i < m; ++i) dot += double{d.u[i + p * m]} * d.u[i + q * m];
      EXPECT_NEAR(dot, p == q ? 1.0 : 0.0, 1e-5) << "U " << p << "," << q;
    }
  for (size_t p = 0; p < n; ++p)
    for (size_t q = 0; q < n; ++q) {
      double dot = 0.0;
      for (size_t i = 0; i < n; ++i) dot += double{d.v[i + p * n]} * d.v[i + q * n];
      EXPECT_NEAR(dot, p == q ? 1.0 : 0.0, 1e-5) << "V " << p << "," << q;
    }
}

}  // namespace

TEST(LeastSquaresSvd, FactorsReproduceTheMatrix) {
  struct Case {
    const char* name;
    size_t m, n, nu;
    std::vector<float> a;
  };
  std::vector<float> wide(7 * 4);
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = std::sin(1.3f * static_cast<float>(i)) * (1.0f + static_cast<float>(i % 5));
  const Case cases[] = {
      {"one column", 3, 1, 1, {3, 0, 4}},
      {"square", 3, 3, 3, {4, 1, -2, 2, 5, 1, -1, 3, 6}},
      {"tall", 7, 4, 4, wide},
      {"tall, full U", 7, 4, 7, wide},
      {"rank one", 3, 2, 2, {1, 2, 3, 2, 4, 6}},
      {"zero column", 3, 3, 3, {1, 2, 0, 0, 0, 0, 3, -1, 2}},
      {"zero", 2, 2, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decomposition d = decompose(c.a, c.m, c.n, c.nu);
    expect_valid(c.a, c.m, c.n, d, c.nu);
  }
  const Decomposition col = decompose({3, 0, 4}, 3, 1);
  EXPECT_FLOAT_EQ(col.s[0], 5.0f);
  EXPECT_FLOAT_EQ(col.v[0], 1.0f);
  EXPECT_FLOAT_EQ(col.u[0], 0.6f);
  EXPECT_FLOAT_EQ(col.u[2], 0.8f);
}

TEST(LeastSquaresSvd, DiagonalMatricesGivePermutedUnitVectors) {
  struct Case {
    const char* name;
    std::vector<float> diag;
    std::vector<float> s;
    std::vector<float> u, v;  // column-major
  };
  const Case cases[] = {
      {"sorted", {1, 3, 2}, {3, 2, 1}, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
      // Signs go into the vectors, never into the values.
      {"negative", {-2, 1}, {2, 1}, {-1, 0, 0, 1}, {1, 0, 0, 1}},
      // Equal values: the first and third columns trade places, the second stays.
      {"ties", {2, 2, 3}, {3, 2, 2}, {0, 0, 1, 0, 1, 0, 1, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t n = c.diag.size();
    std::vector<float> a(n * n, 0.0f);
    for (size_t i = 0; i < n; ++i) a[i * (n + 1)] = c.diag[i];
    const Decomposition d = decompose(a, n, n);
    ASSERT_EQ(d.status, kSvdDone);
    for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(d.s[i], c.s[i]);
    for (size_t i = 0; i < n * n; ++i) {
      EXPECT_FLOAT_EQ(d.u[i], c.u[i]) << "U " << i;
      EXPECT_FLOAT_EQ(d.v[i], c.v[i]) << "V " << i;
    }
  }
}

TEST(LeastSquaresSvd, RightHandSidesReceiveUTransposeB) {
  const size_t m = 4, n = 3;
  const std::vector<float> a = {2, -1, 0, 1, 1, 3, 1, 0, -2, 1, 4, 1};
  std::vector<float> ab(a);
  ab.insert(ab.end(), a.begin(), a.begin() + 4);  // B = first column
  std::vector<float> s(n), u(m * n), v(n * n), work(3 * n);
  const SvdWork w{{work.data(), n}, {work.data() + n, n}, {work.data() + 2 * n, n}};
  ASSERT_EQ(
      singular_value_decomp({ab.data(), m}, {m, n, 1, n, n}, s, {u.data(), m}, {v.data(), n}, w),
      kSvdDone);
  for (size_t k = 0; k < n; ++k) EXPECT_NEAR(ab[n * m + k], s[k] * v[k * n], 1e-5f) << k;
}

TEST(LeastSquaresSvd, ValuesOnlyLeaveTheVectorsAlone) {
  const size_t m = 3, n = 2;
  std::vector<float> a = {1, 2, 2, 0, 1, 1};
  std::vector<float> s(n), u(m * n, 5.0f), v(n * n, 5.0f), work(3 * n);
  const SvdWork w{{work.data(), n}, {work.data() + n, n}, {work.data() + 2 * n, n}};
  ASSERT_EQ(
      singular_value_decomp({a.data(), m}, {m, n, 0, 0, 0}, s, {u.data(), m}, {v.data(), n}, w),
      kSvdDone);
  EXPECT_EQ(u, std::vector<float>(m * n, 5.0f));
  EXPECT_EQ(v, std::vector<float>(n * n, 5.0f));
  // Against the eigenvalues of A^T A = [[9, 4], [4, 2]].
  const double tr = 11.0, det = 2.0;
  EXPECT_NEAR(s[0], std::sqrt((tr + std::sqrt(tr * tr - 4 * det)) / 2), 1e-5);
  EXPECT_NEAR(s[1], std::sqrt((tr - std::sqrt(tr * tr - 4 * det)) / 2), 1e-5);
}

TEST(LeastSquaresSvd, BadShapeAndNonFiniteInputAreReported) {
  EXPECT_EQ(decompose({1, 2, 3, 4, 5, 6}, 2, 3).status, kSvdBadShape);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(decompose({1, nan, 2, 3, 1, 1, 0, 2, 5}, 3, 3).status, kSvdNoConvergence);
}
