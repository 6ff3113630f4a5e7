#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/brent_minimum.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "modelling/rhoplus/rhoplus_run.h"
#include "modelling/rhoplus/static_shift_bands.h"
#include "../support/rhoplus_soundings.h"
#include "../support/rhoplus_test_support.h"

namespace {

namespace rp = qel::rhoplus;
using rhoplus_testing::Datum;
using rhoplus_testing::has_line;

class RhoPlusBands : public rhoplus_testing::RhoPlusTest {
 protected:
  // The 20-datum two-layer sounding in the shared state, in bands 1-10 and 11-20.
  void load(const std::vector<Datum>& data) {
    table_ = rhoplus_testing::table(data);
    ASSERT_EQ(rp::LISTDATA(static_cast<int32_t>(data.size()), table_.data()), 0);
    rp::RPBAND& b = state().band;
    b.NBAND = 2;
    b.BANDLO = {1, 11, 0, 0};
    b.BANDHI = {10, 20, 0, 0};
    out_.clear();
  }
  std::vector<float> table_;
};

TEST_F(RhoPlusBands, BrentFindsTheMinimumInsideItsBracket) {
  int calls = 0;
  const rp::Objective f = [&](double g) {
    ++calls;
    return (g - 0.3) * (g - 0.3);
  };
  double ax = 0.0, bx = -0.1, cx = 0.0, fa = 0, fb = 0, fc = 0;
  rp::BRACKET(ax, bx, cx, fa, fb, fc, f);
  EXPECT_LT(std::min(ax, cx), 0.3);
  EXPECT_GT(std::max(ax, cx), 0.3);
  EXPECT_LT(fb, fa);
  EXPECT_LT(fb, fc);
  double x = 0.0;
  const double fmin = rp::BRENTMIN(ax, bx, cx, f, 0.001, x);
  EXPECT_NEAR(x, 0.3, 0.001 * 0.3 + 1e-9);
  EXPECT_NEAR(fmin, 0.0, 1e-6);
  EXPECT_LT(calls, 40);
}

TEST_F(RhoPlusBands, GivenGainsAndTheirReport) {
  struct Case {
    const char* name;
    int32_t nband;
    std::vector<bool> free_gain;
    bool logrho;
    std::string heading, band1;
    bool frozen_warning;
  };
  const std::vector<Case> cases = {
      {"one band, multiplied",
       1,
       {false},
       false,
       "Gains multiplied times rho prior to computation:",
       " Band   1 : 10 =  1.9953",
       false},
      {"logarithmic",
       1,
       {false},
       true,
       "Log10 gains added to Log10(rho) prior to computation:",
       " Band   1 : 10 =  0.3000",
       false},
      {"band 2 frozen",
       2,
       {false, false},
       false,
       "Gains multiplied times rho prior to computation:",
       " Band   1 : 10 =  1.9953",
       true},
      {"band 2 free",
       2,
       {false, true},
       false,
       "Gains multiplied times rho prior to computation:",
       " Band   1 : 10 =  1.9953",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    load(rhoplus_testing::two_layer());
    rp::RPBAND& b = state().band;
    b.NBAND = c.nband;
    b.GAIN = {0.3, 0.5, 0, 0};
    for (size_t k = 0; k < c.free_gain.size(); ++k) b.FREEGAIN[k] = c.free_gain[k];
    b.OPTGAIN = true;
    state().ctl.LOGRHO = c.logrho;
    const double rho1 = state().data.RHO[0], rho12 = state().data.RHO[11];
    rp::apply_given_gains();
    EXPECT_NEAR(state().data.RHO[0], rho1 * std::pow(10.0, 0.3), 1e-9 * rho1);
    const bool band2_scaled = c.nband == 2 && !c.free_gain[1];
    EXPECT_NEAR(state().data.RHO[11], band2_scaled ? rho12 * std::pow(10.0, 0.5) : rho12,
                1e-9 * rho12);
    EXPECT_EQ(has_line(out_, ">>> Warning: All gains frozen"), c.frozen_warning);
    EXPECT_EQ(b.OPTGAIN, !c.frozen_warning);
    EXPECT_TRUE(has_line(out_, c.heading));
    EXPECT_TRUE(has_line(out_, c.band1));
  }
}

TEST_F(RhoPlusBands, GainMisfitLeavesTheBandAsItWas) {
  load(rhoplus_testing::two_layer());
  rp::RPBAND& b = state().band;
  int32_t status = 0;
  const double plain = rp::DPFIT(1, status);
  ASSERT_EQ(status, 0);
  const auto rho = state().data.RHO;
  const auto drho = state().data.DRHO;

  b.KBAND = 1;
  status = 5;
  EXPECT_EQ(rp::GAINFIT(0.2, status), 0.0);
  EXPECT_EQ(status, rp::kNotASearchedBand);

  b.KBAND = 2;
  EXPECT_NEAR(rp::GAINFIT(0.0, status), plain, 1e-9 * plain + 1e-12);
  EXPECT_EQ(status, 0);
  // A shifted band fits worse.
  EXPECT_GT(rp::GAINFIT(0.3, status), plain + 1.0);
  EXPECT_EQ(state().data.RHO, rho);
  EXPECT_EQ(state().data.DRHO, drho);

  // Gains that wreck the fit (infinite data; the only fitted data scaled to nothing):
  // the band still gets its values back.
  for (int i = 0; i < 20; ++i) {
    state().data.DPHI[i] = 0.0;
    if (i < 10) state().data.DRHO[i] = 0.0;
  }
  const auto kept_rho = state().data.RHO;
  const auto kept_drho = state().data.DRHO;
  for (double g : {400.0, -400.0}) {
    SCOPED_TRACE(g);
    rp::GAINFIT(g, status);
    EXPECT_EQ(state().data.RHO, kept_rho);
    EXPECT_EQ(state().data.DRHO, kept_drho);
  }
}

TEST_F(RhoPlusBands, SearchRecoversAStaticShift) {
  std::vector<Datum> data = rhoplus_testing::two_layer();
  for (size_t i = 10; i < data.size(); ++i) {
    data[i].rho *= 2.0;
    data[i].rho_err *= 2.0;
  }
  load(data);
  rp::RPBAND& b = state().band;
  b.FREEGAIN = {false, true, false, false};
  b.OPTGAIN = b.PHGAIN = b.KEEPDPHI = true;
  int32_t status = 0;
  rp::optimise_gains(20, table_.data(), status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(b.GAIN[1], -std::log10(2.0), 0.01);
  EXPECT_LT(state().fit.CHIMIN, 1.0);
  EXPECT_TRUE(has_line(out_, "Calculated optimum gains multiplied times rho data:"));
  EXPECT_TRUE(has_line(out_, " Band   1 : 10  1.0000 Fixed"));
  EXPECT_TRUE(has_line(out_, "Gains judged using fit to rho & phase"));
  // The predictions in the caller's table are those of the shifted-back data.
  for (int i = 10; i < 20; ++i) EXPECT_NEAR(table_[9 * i + 7], data[i].rho / 2.0, data[i].rho_err);
}

TEST_F(RhoPlusBands, BandChecks) {
  struct Case {
    const char* name;
    std::vector<int32_t> lo, hi;
    bool optgain;
    int32_t mode;
    bool zero_rho_band2;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {"ends before it starts", {1, 12}, {10, 11}, false, 0, false, rp::kBandEndsBeforeStart},
      {"starts before datum 1", {0, 11}, {10, 20}, false, 0, false, rp::kBandBeforeFirstDatum},
      {"ends after the last datum", {1, 11}, {10, 21}, false, 0, false, rp::kBandAfterLastDatum},
      {"overlap", {1, 10}, {10, 20}, false, 0, false, rp::kBandsOverlap},
      {"out of order", {11, 1}, {20, 10}, false, 0, false, 0},
      {"nested", {1, 3}, {20, 5}, false, 0, false, rp::kBandsOverlap},
      {"phase required", {1, 11}, {10, 20}, false, -5, false, 0},
      {"band without rho", {1, 11}, {10, 20}, true, 0, true, rp::kBandWithoutRho},
      {"pruned", {3, 11}, {8, 18}, false, -2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    load(rhoplus_testing::two_layer());
    rp::RPBAND& b = state().band;
    for (size_t k = 0; k < 2; ++k) {
      b.BANDLO[k] = c.lo[k];
      b.BANDHI[k] = c.hi[k];
    }
    b.OPTGAIN = c.optgain;
    if (c.zero_rho_band2)
      for (int i = 10; i < 20; ++i) state().data.DRHO[i] = 0.0;
    int32_t status = 7;
    rp::PRUNEBANDS(c.mode, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(b.BANDSOK, c.status == 0);
  }
  // Outside the bands nothing is fitted any more.
  EXPECT_EQ(state().data.DRHO[1], 0.0);
  EXPECT_EQ(state().data.DPHI[8], 0.0);
  EXPECT_EQ(state().data.WRHO[18], 0.0);
  EXPECT_GT(state().data.DRHO[2], 0.0);
  EXPECT_TRUE(has_line(out_, "Rho data excluded outside bands"));
  EXPECT_TRUE(has_line(out_, "Phase data excluded outside bands"));
}

TEST_F(RhoPlusBands, NothingLeftToFit) {
  struct Case {
    const char* name;
    bool no_phase, no_rho;
    int32_t mode, status;
  };
  const std::vector<Case> cases = {
      {"phase required, none", true, false, -2, rp::kNoPhaseData},
      {"phase not required", true, false, 0, 0},
      {"no rho at all", false, true, 0, rp::kNoRhoLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    load(rhoplus_testing::two_layer());
    for (int i = 0; i < 20; ++i) {
      if (c.no_phase) state().data.DPHI[i] = 0.0;
      if (c.no_rho) state().data.DRHO[i] = 0.0;
    }
    int32_t status = 7;
    rp::PRUNEBANDS(c.mode, status);
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
