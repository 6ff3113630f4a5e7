#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "../support/rhoplus_test_support.h"

namespace {

namespace rp = qel::rhoplus;

class RhoPlusFit : public rhoplus_testing::RhoPlusTest {
 protected:
  void set_grid(std::vector<double> lambda, std::vector<double> x) {
    auto& fit = state().fit;
    fit.NLAM = static_cast<int32_t>(lambda.size());
    std::copy(lambda.begin(), lambda.end(), fit.LAMBDA.begin());
    std::copy(x.begin(), x.end(), fit.XSOL.begin());
  }
  std::vector<double> grid() {
    const auto& fit = state().fit;
    return {fit.LAMBDA.begin(), fit.LAMBDA.begin() + fit.NLAM};
  }
};

TEST_F(RhoPlusFit, SampleCountDefaultsAndCommand) {
  struct Case {
    int32_t ndata;
    const char* command;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {20, nullptr, 100},        {10, nullptr, 90},        {101, nullptr, 262},
      {20, "nlambda 1000", 449}, {20, "nlambda 120", 120}, {20, "nlambda 120.7", 120},
      {20, "nlambda 1", 100},    {20, "nlambda 0", 100},   {10, "nlambda 2.5", 90},
      {10, "nlambda 3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command ? c.command : "none");
    rp::reset_rhoplus_state();
    state().data.NDATA = c.ndata;
    if (c.command) {
      ASSERT_TRUE(rp::add_command_line(c.command));
    }
    EXPECT_EQ(rp::default_sample_count(), c.expected);
  }
}

TEST_F(RhoPlusFit, ConductingAndInsulatingSystemsMirrorEachOther) {
  auto& d = state().data;
  d.NDATA = 2;
  d.FREQ = {1.0, 10.0};
  d.RHO = {50.0, 80.0};
  d.DRHO = {5.0, 8.0};
  d.PHI = {40.0, 50.0};
  d.DPHI = {0.0, 2.0};  // the first phase is not fitted: no row
  set_grid({0.0, 1.0, 5.0, 30.0}, {});
  std::vector<double> ac(3 * 4), bc(3), ai(3 * 4), bi(3);
  state().base.BASEPAR = 0.0;
  rp::DPMATRIX(3, 2, ac.data(), bc.data());
  state().base.BASEPAR = 10.0;
  rp::DPMATRIX(3, 2, ai.data(), bi.data());
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(ac[r], ai[r]);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(ac[r + 3 * k], -ai[r + 3 * k]) << r << k;
  }
  // Row order: rho of datum 1, rho of datum 2, phase of datum 2.
  const double w = 2.0 * M_PI * 10.0;
  EXPECT_NEAR(bc[1] / ac[1], std::log(80.0 * w / 1.25663706e-06), 1e-6);
  EXPECT_NEAR(bi[1] / ai[1], std::log(80.0 / (1.25663706e-06 * w)), 1e-6);
  EXPECT_EQ(ac[2], 0.0);
  EXPECT_NEAR(bc[2] * 0.01745329252 * 2.0, 50.0 * 0.01745329252, 1e-12);
  EXPECT_NEAR(bi[2] * 0.01745329252 * 2.0, -40.0 * 0.01745329252, 1e-12);
}

TEST_F(RhoPlusFit, RefinementCandidates) {
  struct Case {
    const char* name;
    std::vector<double> lambda, x, expected;
  };
  const double d = 0.2199999988079071 * 10.0;
  const std::vector<Case> cases = {
      {"fractional weight after a one", {0, 1, 2, 4, 8}, {0.3, 1, 1, 0.5, 0}, {0, 2, 3, 4, 8}},
      {"a full step adds four points",
       {0, 10, 20},
       {0.3, 1, 0},
       {0, 10, 10 + d, 10 + 2 * d, 10 + 3 * d, 10 + 4 * d, 20}},
      {"close neighbours are moved apart", {0, 1, 2, 3}, {0.3, 1, 0.9999, 0}, {0, 1, 1.5, 2, 3}},
      {"all weights one", {0, 1, 2, 3}, {0.3, 1, 1, 1}, {0, 3, 6}},
      {"all weights zero", {0, 1, 2, 3}, {0.3, 0, 0, 0}, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_grid(c.lambda, c.x);
    rp::REFINELAM();
    const std::vector<double> g = grid();
    ASSERT_EQ(g.size(), c.expected.size());
    for (size_t k = 0; k < g.size(); ++k) EXPECT_DOUBLE_EQ(g[k], c.expected[k]) << k;
  }
  EXPECT_TRUE(out_.empty());
}

TEST_F(RhoPlusFit, RefinedGridIsCappedToTheStorage) {
  std::vector<double> lambda(449), x(449);
  for (int k = 0; k < 449; ++k) {
    lambda[k] = k == 0 ? 0.0 : std::exp(0.05 * k);
    x[k] = k % 2;  // a full step at every interval
  }
  set_grid(lambda, x);
  rp::REFINELAM();
  EXPECT_EQ(state().fit.NLAM, rp::kMaxRefinedLambda);
  const std::vector<double> g = grid();
  EXPECT_TRUE(std::is_sorted(g.begin(), g.end()));
  EXPECT_EQ(out_, std::vector<std::string>{">>> Refined sampling capped at  448 points"});
}

}  // namespace
