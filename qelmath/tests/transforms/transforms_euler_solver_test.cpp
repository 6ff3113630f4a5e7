// The Householder least squares, the window system and its tests, and the layout of the
// solutions file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/lsq/householder_qr.h"
#include "transforms/euler/euler_window.h"

namespace {

using qel::transforms::EulerEstimate;
using qel::transforms::EulerParameters;
using qel::transforms::EulerVerdict;

// Least squares by the normal equations, solved by Cramer's rule: an independent answer
// for a well-conditioned 3-column system.
std::vector<double> normal_equations(const std::vector<double>& a, int n,
                                     const std::vector<double>& y) {
  double m[3][3] = {}, r[3] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < n; ++k) m[i][j] += a[i * n + k] * a[j * n + k];
    for (int k = 0; k < n; ++k) r[i] += a[i * n + k] * y[k];
  }
  const auto det = [](double q[3][3]) {
    return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) -
           q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
           q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
  };
  const double d = det(m);
  std::vector<double> b(3);
  for (int c = 0; c < 3; ++c) {
    double q[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) q[i][j] = j == c ? r[i] : m[i][j];
    b[c] = det(q) / d;
  }
  return b;
}

TEST(EulerLeastSquares, CoefficientsAndResidualsMatchTheNormalEquations) {
  const int n = 7;
  // Columns of A, column-major with leading dimension 9 (room for a larger window).
  const std::vector<double> cols = {1, 2,  -1,   0.5, 3, -2, 1.5,  //
                                    0, 1,  4,    -3,  2, 1,  -1,   //
                                    2, -1, 0.25, 1,   1, 3,  -2.5};
  const std::vector<double> y = {1, -2, 3, 0.5, 4, -1, 2};
  const int ld = 9;
  std::vector<double> a(static_cast<size_t>(3 * ld));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < n; ++i)
      a[static_cast<size_t>(j * ld + i)] = cols[static_cast<size_t>(j * n + i)];
  std::vector<double> v(y.begin(), y.end());
  v.resize(ld);
  double qraux[3], work[3], b[3];
  int32_t jpvt[3] = {0, 0, 0};
  qel::lsq::QR_FACTOR(a.data(), ld, n, 3, qraux, jpvt, work, 0);
  const int32_t info = qel::lsq::QR_LEAST_SQUARES(a.data(), ld, n, 3, qraux, v.data(), nullptr,
                                                  v.data(), b, v.data(), nullptr, 110);
  ASSERT_EQ(info, 0);
  const std::vector<double> want = normal_equations(cols, n, y);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(b[j], want[static_cast<size_t>(j)], 1e-12);
  // The residual left in place of y is y - A b, orthogonal to every column.
  for (int i = 0; i < n; ++i) {
    double fit = 0.0;
    for (int j = 0; j < 3; ++j) fit += cols[static_cast<size_t>(j * n + i)] * b[j];
    EXPECT_NEAR(v[static_cast<size_t>(i)], y[static_cast<size_t>(i)] - fit, 1e-12) << i;
  }
  for (int j = 0; j < 3; ++j) {
    double dot = 0.0;
    for (int i = 0; i < n; ++i)
      dot += cols[static_cast<size_t>(j * n + i)] * v[static_cast<size_t>(i)];
    EXPECT_NEAR(dot, 0.0, 1e-12) << j;
  }
}

TEST(EulerLeastSquares, ZeroColumnReportsItsDiagonalAndPivotingOrdersByNorm) {
  // Third column zero: the back substitution stops at R(3, 3).
  std::vector<double> a = {1, 2, 3, 4, 0, 1, 0, 1, 0, 0, 0, 0};
  std::vector<double> y = {1, 2, 3, 4};
  double qraux[3], work[3], b[3] = {7, 7, 7};
  int32_t jpvt[3] = {0, 0, 0};
  qel::lsq::QR_FACTOR(a.data(), 4, 4, 3, qraux, jpvt, work, 0);
  EXPECT_EQ(qraux[2], 0.0);
  EXPECT_EQ(qel::lsq::QR_LEAST_SQUARES(a.data(), 4, 4, 3, qraux, y.data(), nullptr, y.data(), b,
                                       y.data(), nullptr, 110),
            3);

  // With pivoting the free columns come in order of their remaining norms, and column 2
  // asked for at the front stays first.
  std::vector<double> p = {1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 0, 12};
  int32_t order[3] = {0, 1, 0};
  qel::lsq::QR_FACTOR(p.data(), 4, 4, 3, qraux, order, work, 1);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 3);
  EXPECT_EQ(order[2], 1);
  // |R(1,1)| is the norm of the first chosen column (column 2: norm 1), R(2,2) that of
  // column 3 (norm 13) less its part along column 2.
  EXPECT_NEAR(std::fabs(p[0]), 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(p[5]), 13.0, 1e-12);
}

EulerParameters parameters(float top, float bottom, float misfit = 10.0f) {
  EulerParameters p;
  p.N = 1.0f;
  p.top = top;
  p.bottom = bottom;
  p.M = misfit;
  return p;
}

TEST(EulerVerdicts, MisfitLevelRangeAndFixedBounds) {
  struct Case {
    const char* what;
    double Z, r3;
    int32_t info;
    float top, bottom;
    EulerVerdict want;
  };
  const Case cases[] = {
      {"FIT equal to the misfit is a reject", -100.0, 10.0, 0, 0, 0, EulerVerdict::rejected},
      {"FIT just below it passes", -100.0, 9.999, 0, 0, 0, EulerVerdict::accepted},
      {"a zero diagonal rejects", -100.0, 0.0, 3, 0, 0, EulerVerdict::rejected},
      {"level 0 never passes the misfit", 0.0, 0.0, 0, 0, 0, EulerVerdict::rejected},
      {"Z = 50 is written", 50.0, 0.0, 0, 0, 0, EulerVerdict::accepted},
      {"Z above 50 is shallow", 50.5, 0.0, 0, 0, 0, EulerVerdict::shallow},
      {"Z = -10000 is not written", -10000.0, 0.0, 0, 0, 0, EulerVerdict::deep},
      {"Z = -9999 is", -9999.0, 0.0, 0, 0, 0, EulerVerdict::accepted},
      {"the top limit is inclusive", -10.0, 0.0, 0, -10, -200, EulerVerdict::accepted},
      {"the bottom limit is inclusive", -200.0, 0.0, 0, -10, -200, EulerVerdict::accepted},
      {"above the top", -9.0, 0.0, 0, -10, -200, EulerVerdict::shallow},
      {"below the bottom", -201.0, 0.0, 0, -10, -200, EulerVerdict::deep},
      {"top = bottom: fixed bounds only", -500.0, 0.0, 0, -10, -10, EulerVerdict::accepted},
      {"bottom above top: fixed bounds only", -500.0, 0.0, 0, -10, 10, EulerVerdict::accepted},
  };
  for (const Case& c : cases) {
    EulerEstimate e;
    e.Z = c.Z;
    e.r3 = c.r3;
    e.info = c.info;
    EXPECT_EQ(qel::transforms::euler_verdict(e, parameters(c.top, c.bottom)), c.want) << c.what;
  }
}

TEST(EulerWindowSystem, MisfitIsThatOfTheThirdPointOnly) {
  // Only the third point has an x gradient, so b1 fits it exactly while the others keep
  // residuals of 1: the window passes with FIT 0.
  EulerParameters p = parameters(0.0f, 0.0f);
  auto w = qel::transforms::EulerWindow::for_size(3);
  const float rows[5][4] = {
      {0, 1, 0, 1}, {0, 0, 1, -20}, {1, 0, 0, 5}, {0, 1, 0, 3}, {0, 0, 1, -22}};
  for (const auto& r : rows) w->add(r[0], r[1], r[2], r[3], 0.0f, 0.0f, 0.0f, p);
  const EulerEstimate e = w->solve(p);
  EXPECT_EQ(e.info, 0);
  EXPECT_NEAR(e.b[0], 5.0, 1e-12);
  EXPECT_NEAR(e.b[1], 2.0, 1e-12);
  EXPECT_NEAR(e.b[2], -21.0, 1e-12);
  EXPECT_NEAR(e.Z, 21.0, 1e-12);
  EXPECT_NEAR(e.r3, 0.0, 1e-12);
  EXPECT_EQ(e.verdict, EulerVerdict::accepted);

  // Tz zero everywhere: a zero diagonal, and a reject.
  w->clear();
  for (int i = 0; i < 6; ++i) w->add(1.0f + i, 2.0f - i * i, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, p);
  const EulerEstimate flat = w->solve(p);
  EXPECT_EQ(flat.info, 3);
  EXPECT_EQ(flat.verdict, EulerVerdict::rejected);
}

TEST(EulerSolutionsLayout, TitleHeaderAndRecordsHaveTheirWidths) {
  EulerParameters p;
  p.N = 2.0f;
  p.M = 10.0f;
  p.B = -1.5f;
  p.h = 0.25f;
  const std::string title = qel::transforms::euler_title(p, 7, 1);
  EXPECT_EQ(title,
            "\\Euler solutions structural index used: 2.0, filter width :   7, threshold :   "
            "10.0, window step :   1, back mag :   -1.5, sensor height :   0.25");
  EXPECT_EQ(title.size(), 145u);
  EXPECT_EQ(std::string(qel::transforms::kEulerColumnHeader).size(), 80u);

  qel::transforms::EulerSolution s;
  s.X = 200.0f;
  s.Y = 210.0f;
  s.Z = -55.0;
  s.FIT = 0.0;
  s.Dist = -55.0;
  EXPECT_EQ(qel::transforms::euler_record(s),
            "    200.0,     210.0,      -55.0000,        0.0000,      0.0,       0.0,     -55.0");
  s.X = 1.0E9f;
  const std::string wide = qel::transforms::euler_record(s);
  EXPECT_EQ(wide.size(), 82u);
  EXPECT_EQ(wide.substr(0, 10), "*********,");
}

}  // namespace
