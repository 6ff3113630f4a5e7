// QR factorisation, the damped solve and the Levenberg-Marquardt parameter through the
// exported routines, checked against normal equations formed in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "qelmath/qel_least_squares.h"

namespace {

using Matrix = std::vector<float>;  // column-major

// R (n x n, upper triangle from the factored a plus rdiag) as doubles.
std::vector<double> r_of(const Matrix& a, int lda, const std::vector<float>& rdiag, int n) {
  std::vector<double> r(static_cast<size_t>(n * n), 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i)
      r[static_cast<size_t>(i + j * n)] =
          i == j ? rdiag[static_cast<size_t>(j)] : a[static_cast<size_t>(i + j * lda)];
  return r;
}

// Checks R^T R = (A P)^T (A P), which holds whatever Q is.
void expect_factorisation(const Matrix& a0, int m, int n, const std::vector<double>& r,
                          const std::vector<int32_t>& ipvt) {
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      double rtr = 0.0, ata = 0.0;
      for (int i = 0; i < n; ++i)
        rtr += r[static_cast<size_t>(i + j * n)] * r[static_cast<size_t>(i + k * n)];
      const int cj = ipvt[static_cast<size_t>(j)] - 1, ck = ipvt[static_cast<size_t>(k)] - 1;
      for (int i = 0; i < m; ++i)
        ata += double{a0[static_cast<size_t>(i + cj * m)]} * a0[static_cast<size_t>(i + ck * m)];
      EXPECT_NEAR(rtr, ata, 1e-4 * (1.0 + std::fabs(ata))) << j << "," << k;
    }
}

}  // namespace

TEST(LeastSquaresQr, FactorsWithAndWithoutPivoting) {
  struct Case {
    const char* name;
    int32_t pivot;
    int32_t first;  // expected first pivot; 0 when IPVT must stay untouched
  };
  // The column of the largest norm goes first.
  const int32_t m = 4, n = 3;
  const Matrix a = {3, 4, 0, 0, /* norm 5 */
                    0, 0, 3, 4, /* norm 5 */
                    1, 2, 3, 11 /* norm 11.7 */};
  const Case cases[] = {
      {"pivot", -1, 3},
      {"no pivot", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix f = a;
    std::vector<int32_t> ipvt(3, 99);
    std::vector<float> rdiag(3), acnorm(3), wa(3);
    const int32_t lda = m, lipvt = n;
    QRFAC(&m, &n, f.data(), &lda, &c.pivot, ipvt.data(), &lipvt, rdiag.data(), acnorm.data(),
          wa.data());
    EXPECT_FLOAT_EQ(acnorm[0], 5.0f);
    EXPECT_FLOAT_EQ(acnorm[1], 5.0f);
    EXPECT_FLOAT_EQ(acnorm[2], std::sqrt(135.0f));
    if (c.first == 0) {
      EXPECT_EQ(ipvt, std::vector<int32_t>(3, 99));
      expect_factorisation(a, m, n, r_of(f, m, rdiag, n), {1, 2, 3});
    } else {
      EXPECT_EQ(ipvt[0], c.first);
      std::vector<int32_t> sorted = ipvt;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3}));
      expect_factorisation(a, m, n, r_of(f, m, rdiag, n), ipvt);
    }
  }
}

TEST(LeastSquaresQr, EqualLargestNormsPivotOnTheFirst) {
  const int32_t m = 2, n = 2, lda = 2, pivot = 1, lipvt = 2;
  Matrix a = {0, 2, 2, 0};
  std::vector<int32_t> ipvt(2);
  std::vector<float> rdiag(2), acnorm(2), wa(2);
  QRFAC(&m, &n, a.data(), &lda, &pivot, ipvt.data(), &lipvt, rdiag.data(), acnorm.data(),
        wa.data());
  EXPECT_EQ(ipvt, (std::vector<int32_t>{1, 2}));
}

TEST(LeastSquaresQr, ZeroColumnGivesNegativeZeroAndStaysZero) {
  const int32_t m = 3, n = 2, lda = 3, pivot = 0, lipvt = 2;
  Matrix a = {1, 2, 2, 0, 0, 0};
  std::vector<int32_t> ipvt(2, 42);
  std::vector<float> rdiag(2), acnorm(2), wa(2);
  QRFAC(&m, &n, a.data(), &lda, &pivot, ipvt.data(), &lipvt, rdiag.data(), acnorm.data(),
        wa.data());
  EXPECT_FLOAT_EQ(rdiag[0], -3.0f);
  EXPECT_EQ(rdiag[1], 0.0f);
  EXPECT_TRUE(std::signbit(rdiag[1]));
  for (int i = 3; i < 6; ++i) EXPECT_EQ(a[static_cast<size_t>(i)], 0.0f);
  // A leading dimension shorter than the rows is refused without touching anything.
  const int32_t short_lda = 2;
  std::vector<float> untouched(2, 5.0f);
  QRFAC(&m, &n, a.data(), &short_lda, &pivot, ipvt.data(), &lipvt, untouched.data(), acnorm.data(),
        wa.data());
  EXPECT_EQ(untouched, std::vector<float>(2, 5.0f));
}

namespace {

// An upper triangular R (3 x 3, with junk below the diagonal), a permutation and Q^T b.
struct QrTriangle {
  Matrix r = {2.0f, 9.0f, 9.0f, 1.0f, -3.0f, 9.0f, 0.5f, 1.5f, 4.0f};
  std::vector<int32_t> ipvt = {2, 3, 1};
  std::vector<float> qtb = {1.0f, -2.0f, 3.0f};
  static constexpr int32_t n = 3;
};

void expect_upper_unchanged(const Matrix& before, const Matrix& after, int n) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i)
      EXPECT_EQ(after[static_cast<size_t>(i + j * n)], before[static_cast<size_t>(i + j * n)])
          << i << "," << j;
}

// Solves (R^T R + P^T D^2 P) z = R^T qtb in double and returns x with x(ipvt(j)) = z(j).
std::vector<double> damped_solution(const QrTriangle& t, const std::vector<float>& diag) {
  const int n = QrTriangle::n;
  double a[3][4] = {};
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i)
        a[j][k] += (i <= j ? double{t.r[static_cast<size_t>(i + j * n)]} : 0.0) *
                   (i <= k ? t.r[static_cast<size_t>(i + k * n)] : 0.0);
    const double d = diag[static_cast<size_t>(t.ipvt[static_cast<size_t>(j)] - 1)];
    a[j][j] += d * d;
    for (int i = 0; i <= j; ++i)
      a[j][3] += double{t.r[static_cast<size_t>(i + j * n)]} * t.qtb[static_cast<size_t>(i)];
  }
  for (int c = 0; c < n; ++c)
    for (int rr = 0; rr < n; ++rr) {
      if (rr == c) continue;
      const double f = a[rr][c] / a[c][c];
      for (int k = 0; k < 4; ++k) a[rr][k] -= f * a[c][k];
    }
  std::vector<double> x(3);
  for (int j = 0; j < n; ++j)
    x[static_cast<size_t>(t.ipvt[static_cast<size_t>(j)] - 1)] = a[j][3] / a[j][j];
  return x;
}

}  // namespace

TEST(LeastSquaresQr, DampedSolveMatchesTheNormalEquations) {
  const std::vector<std::vector<float>> diags = {{0, 0, 0}, {1, 2, 0.5f}, {0, 3, 0}};
  for (const auto& diag : diags) {
    QrTriangle t;
    const Matrix before = t.r;
    std::vector<float> x(3), sdiag(3), wa(3);
    const int32_t ldr = 3;
    QRSOLV(&QrTriangle::n, t.r.data(), &ldr, t.ipvt.data(), diag.data(), t.qtb.data(), x.data(),
           sdiag.data(), wa.data());
    const std::vector<double> expect = damped_solution(QrTriangle{}, diag);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(x[i], expect[i], 1e-5) << diag[1];
    expect_upper_unchanged(before, t.r, 3);
    if (diag[0] == 0 && diag[1] == 0 && diag[2] == 0) {
      for (int j = 0; j < 3; ++j)
        EXPECT_EQ(sdiag[static_cast<size_t>(j)], before[static_cast<size_t>(j * 4)]);
    }
  }
}

TEST(LeastSquaresQr, OutOfRangePermutationIsRefused) {
  QrTriangle t;
  t.ipvt = {2, 4, 1};
  std::vector<float> diag(3, 1.0f), x(3, 8.0f), sdiag(3), wa(3);
  const int32_t ldr = 3;
  QRSOLV(&QrTriangle::n, t.r.data(), &ldr, t.ipvt.data(), diag.data(), t.qtb.data(), x.data(),
         sdiag.data(), wa.data());
  EXPECT_EQ(x, std::vector<float>(3, 8.0f));
}

TEST(LeastSquaresQr, ParameterMeetsTheStepBound) {
  const std::vector<float> diag = {1.0f, 2.0f, 0.5f};
  // Gauss-Newton step of the triangle for comparison.
  const std::vector<double> gn = damped_solution(QrTriangle{}, {0, 0, 0});
  double gn_len = 0.0;
  for (size_t i = 0; i < 3; ++i) gn_len += std::pow(diag[i] * gn[i], 2);
  gn_len = std::sqrt(gn_len);

  struct Case {
    float delta;
    bool gauss_newton;
  };
  const Case cases[] = {{static_cast<float>(gn_len) * 2.0f, true},
                        {static_cast<float>(gn_len) / 1.05f, true},
                        {static_cast<float>(gn_len) * 0.5f, false},
                        {static_cast<float>(gn_len) * 0.01f, false}};
  for (const Case& c : cases) {
    QrTriangle t;
    const Matrix before = t.r;
    float par = 0.3f;
    std::vector<float> x(3), sdiag(3), wa1(3), wa2(3);
    const int32_t ldr = 3;
    LMPAR(&QrTriangle::n, t.r.data(), &ldr, t.ipvt.data(), diag.data(), t.qtb.data(), &c.delta,
          &par, x.data(), sdiag.data(), wa1.data(), wa2.data(), nullptr);
    expect_upper_unchanged(before, t.r, 3);
    double len = 0.0;
    for (size_t i = 0; i < 3; ++i) len += std::pow(diag[i] * x[i], 2);
    len = std::sqrt(len);
    if (c.gauss_newton) {
      EXPECT_EQ(par, 0.0f) << c.delta;
      for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(x[i], gn[i], 1e-5);
    } else {
      EXPECT_GT(par, 0.0f);
      EXPECT_NEAR(len, c.delta, 0.1 * c.delta);
      // The step is the damped solution for the parameter returned.
      std::vector<float> scaled(3);
      for (size_t i = 0; i < 3; ++i) scaled[i] = std::sqrt(par) * diag[i];
      const std::vector<double> damped = damped_solution(QrTriangle{}, scaled);
      for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], damped[i], 1e-4 * (1 + std::fabs(damped[i])));
    }
  }
}
