#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/root_finder.h"
#include "../support/rhoplus_test_support.h"

namespace {

using qel::rhoplus::find0;

class RhoPlusRootFinder : public rhoplus_testing::RhoPlusTest {};

TEST_F(RhoPlusRootFinder, SecantThenInverseInterpolationInsideTheBracket) {
  std::vector<double> x = {1.0, 3.0, 0.0, 0.0}, y = {-3.0, 5.0, 0.0};
  int32_t status = 1;
  find0(2, x.data(), y.data(), status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(x[2], 1.75);
  EXPECT_EQ(state().XLO, 1.0);
  EXPECT_EQ(state().XHI, 3.0);

  y[2] = x[2] * x[2] - 4.0;  // -0.9375
  find0(3, x.data(), y.data(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(state().XLO, 1.75);
  EXPECT_EQ(state().XHI, 3.0);
  EXPECT_NEAR(x[3], 2.03708, 1e-5);
  EXPECT_TRUE(out_.empty());
}

TEST_F(RhoPlusRootFinder, ConvergesOnASmoothFunction) {
  std::vector<double> x(12), y(12);
  x[0] = 0.5;
  x[1] = 4.0;
  auto f = [](double v) { return std::log(v * v / 5.0); };  // root at sqrt(5)
  int32_t status = 0;
  int32_t m = 2;
  for (; m < 10; ++m) {
    for (int32_t k = m == 2 ? 0 : m - 1; k < m; ++k) y[k] = f(x[k]);
    find0(m, x.data(), y.data(), status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(x[m], state().XLO);
    ASSERT_LE(x[m], state().XHI);
  }
  EXPECT_NEAR(x[m - 1], std::sqrt(5.0), 1e-9);
}

TEST_F(RhoPlusRootFinder, SameSignAtBothEndsFails) {
  std::vector<double> x = {1.0, 3.0, 7.0}, y = {2.0, 5.0};
  state().XLO = -1.0;
  int32_t status = 0;
  find0(2, x.data(), y.data(), status);
  EXPECT_EQ(status, -1004);
  EXPECT_EQ(x[2], 7.0);
  EXPECT_EQ(state().XLO, -1.0);
  EXPECT_EQ(out_, (std::vector<std::string>{" ", ">>> Initial interval must bracket root in find0",
                                            "m<=2 & y(1)*y(2)>0     2   2.000       5.000    "}));
}

TEST_F(RhoPlusRootFinder, ZeroSamplesAndEqualValuesNeverDivideByZero) {
  struct Case {
    const char* name;
    int32_t m;
    std::vector<double> x, y;
    double expected;
  };
  const std::vector<Case> cases = {
      {"one end is the root", 2, {1.0, 3.0, 0.0}, {0.0, 5.0}, 1.0},
      {"both ends zero", 2, {1.0, 3.0, 0.0}, {0.0, 0.0}, 2.0},
      // The newest value equals the first: the bracket [1.75, 3] is halved.
      {"newest equals first", 3, {1.0, 3.0, 1.75, 0.0}, {-3.0, 5.0, -3.0}, 2.375},
      // The newest equals an inner one.
      {"newest equals second", 3, {1.0, 3.0, 2.5, 0.0}, {-3.0, 5.0, 5.0}, 1.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x = c.x;
    int32_t status = 1;
    if (c.m > 2) {
      std::vector<double> x2 = {c.x[0], c.x[1], 0.0};
      find0(2, x2.data(), c.y.data(), status);
    }
    find0(c.m, x.data(), c.y.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(x[static_cast<size_t>(c.m)], c.expected);
  }
}

}  // namespace
