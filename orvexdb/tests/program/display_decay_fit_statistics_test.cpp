// The power-law decay fit and its misfit over the shared sample table: which rows each
// routine uses, the least-squares coefficients against numpy.polyfit, the coefficients
// kept when a fit is refused, and the one model variable both routines share.
#include "display/decay/decay_fit_statistics.h"

#include "display/decay/decay_commands.h"
#include "program/program_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace orvex::display {
namespace {

class DecayFitTest : public ::testing::Test {
 protected:
  // Rows 1..n of (time, observed); the model column starts at 77.
  void fill(const std::vector<double>& times, const std::vector<double>& observed) {
    DecayFitTable& t = decay_fit_table();
    t.resize(static_cast<int32_t>(times.size()));
    for (size_t i = 0; i < times.size(); ++i) {
      const auto row = static_cast<int32_t>(i + 1);
      t.at(row, 0) = times[i];
      t.at(row, 1) = observed[i];
      t.at(row, 2) = 77;
    }
  }
  void TearDown() override { decay_fit_table().resize(0); }
};

TEST_F(DecayFitTest, MisfitStartsLateInLongDecaysAndDividesByTheRowsUsed) {
  // ac 1, bc 1, Tau 1 at t = 1000 ms: the model is 2 everywhere. Rows before the first
  // misfit row are far off; the first misfit row is off by 3, the rest exact.
  struct Case {
    int32_t ndat, first;
  } cases[] = {{45, 3}, {40, 2}, {29, 1}, {30, 2}, {56, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ndat);
    std::vector<double> times(static_cast<size_t>(c.ndat), 1000), observed;
    for (int32_t i = 1; i <= c.ndat; ++i)
      observed.push_back(i < c.first ? 1000 : i == c.first ? 5 : 2);
    fill(times, observed);
    const float rms = calc_decay_rms(c.ndat, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(rms, std::sqrt(9.0f / static_cast<float>(c.ndat - c.first + 1)));
    EXPECT_EQ(decay_fit_table().at(1, 2), 2.0);
    EXPECT_EQ(decay_fit_table().at(c.ndat, 2), 2.0);
  }
}

TEST_F(DecayFitTest, MissingSamplesAreLeftOutOfTheMisfit) {
  std::vector<double> times(29, 1000), observed(29, 2);
  observed[0] = 5;
  observed[4] = -99999;
  observed[9] = -99990;
  fill(times, observed);
  EXPECT_FLOAT_EQ(calc_decay_rms(29, 1.0f, 1.0f, 1.0f), std::sqrt(9.0f / 27.0f));
  // The model is still written for the missing rows.
  EXPECT_EQ(decay_fit_table().at(5, 2), 2.0);
}

TEST_F(DecayFitTest, NoMisfitWithoutAPositiveCoefficientOrExponent) {
  fill({100, 200, 300}, {1, 2, 3});
  struct Case {
    float bc, tau;
  } cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, 0.1f}, {1.0f, 0.05f}};
  for (const Case& c : cases) {
    EXPECT_EQ(calc_decay_rms(3, 0.0f, c.bc, c.tau), 0.0f);
    for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(decay_fit_table().at(row, 2), 77.0);
  }
  // Just above the single-precision 0.1 the misfit is measured.
  EXPECT_GT(calc_decay_rms(3, 0.0f, 1.0f, std::nextafter(0.1f, 1.0f)), 0.0f);
}

TEST_F(DecayFitTest, TimesAtOrBelowZeroAndEmptyDecaysRaise) {
  fill({100, 0, 300}, {1, 2, 3});
  EXPECT_THROW(calc_decay_rms(3, 0.0f, 1.0f, 1.0f), std::domain_error);
  // Nothing is written when a row fails.
  EXPECT_EQ(decay_fit_table().at(1, 2), 77.0);
  float ac = 1, bc = 2;
  EXPECT_THROW(decay_lsq(0.0f, 3, ac, bc, 1.0f, -1, -1), std::domain_error);
  EXPECT_EQ(ac, 1.0f);
  EXPECT_EQ(bc, 2.0f);
  fill({100, 200}, {-99999, -99999});
  EXPECT_THROW(calc_decay_rms(2, 0.0f, 1.0f, 1.0f), std::domain_error);
  EXPECT_THROW(calc_decay_rms(5, 0.0f, 1.0f, 1.0f), std::out_of_range);
}

// Rows 2..11 are fitted; row 5 is missing, row 1 and row 12 lie outside the fit.
const std::vector<double> kTimes = {40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440, 480};
const std::vector<double> kObserved = {99.0, 7.1, 6.2,  5.75, -99999.0, 5.2,
                                       5.05, 4.9, 4.82, 4.71, 4.66,     -50.0};

TEST_F(DecayFitTest, TwoCoefficientFitMatchesNumpyPolyfit) {
  fill(kTimes, kObserved);
  // numpy.polyfit(1000 / t**0.5, y, 1) over rows 2..11 without row 5:
  // slope 0.037809426097890585, intercept 2.802525139393451.
  float ac = 0, bc = 0;
  decay_lsq(0.0f, 12, ac, bc, 0.5f, -1, -1);
  EXPECT_NEAR(ac, 2.802525139393451, 1e-5);
  EXPECT_NEAR(bc, 0.037809426097890585, 1e-6);
}

TEST_F(DecayFitTest, OneCoefficientFitsHoldTheOther) {
  fill(kTimes, kObserved);
  // bc alone, ac held at 1.5: least squares through the origin of y - 1.5 on x,
  // Σxy / Σx² = 0.055351414997670725 (numpy).
  float ac = 1.5f, bc = 9;
  decay_lsq(0.0f, 12, ac, bc, 0.5f, 0, -1);
  EXPECT_EQ(ac, 1.5f);
  EXPECT_NEAR(bc, 0.055351414997670725, 1e-6);
  // ac alone, bc held at 0.05: the mean of y - 0.05 x, 1.9725664290584224 (numpy).
  ac = 0, bc = 0.05f;
  decay_lsq(0.0f, 12, ac, bc, 0.5f, -1, 0);
  EXPECT_NEAR(ac, 1.9725664290584224, 1e-5);
  EXPECT_EQ(bc, 0.05f);
}

TEST_F(DecayFitTest, RefusedFitsKeepTheCoefficients) {
  // Values rising with time give a slope below 0 in x.
  fill({100, 200, 300, 400, 500}, {1, 2, 3, 4, 5});
  float ac = 7, bc = 8;
  decay_lsq(0.0f, 5, ac, bc, 1.0f, -1, -1);
  EXPECT_EQ(ac, 7.0f);
  EXPECT_EQ(bc, 8.0f);
  // bc alone with Σxy not above 0.
  fill({100, 200, 300, 400, 500}, {-1, -2, -3, -4, -5});
  decay_lsq(0.0f, 5, ac, bc, 1.0f, 0, -1);
  EXPECT_EQ(bc, 8.0f);
  // Fewer than two samples: rows 2..2 only.
  fill({100, 200, 300}, {1, 2, 3});
  decay_lsq(0.0f, 3, ac, bc, 1.0f, -1, -1);
  EXPECT_EQ(ac, 7.0f);
  EXPECT_EQ(bc, 8.0f);
  // One time repeated: no slope can be had.
  fill({100, 200, 200, 200, 500}, {1, 2, 3, 4, 5});
  EXPECT_THROW(decay_lsq(0.0f, 5, ac, bc, 1.0f, -1, -1), std::domain_error);
  EXPECT_EQ(ac, 7.0f);
}

TEST_F(DecayFitTest, TimeSeriesUseTheirMiddleRowsWithoutMissingSamples) {
  // ndat 256: rows 8 to 96 follow y = 2 + 3 x exactly, one of them missing; the rows
  // around them would spoil the fit if used.
  std::vector<double> times, observed;
  for (int32_t i = 1; i <= 256; ++i) {
    const double t = 10.0 * i;
    times.push_back(t);
    const double x = 1000.0 / std::pow(static_cast<float>(t), 0.7f);
    observed.push_back(i >= 8 && i <= 96 ? 2 + 3 * x : 500.0 * (i % 3));
  }
  observed[49] = -99999;
  fill(times, observed);
  float ac = 0, bc = 0;
  decay_lsq(1000.0f, 256, ac, bc, 0.7f, -1, -1);
  EXPECT_NEAR(ac, 2.0, 1e-4);
  EXPECT_NEAR(bc, 3.0, 1e-5);
}

TEST_F(DecayFitTest, MisfitUsesTheFittedModel) {
  // Data on y = 4 + 20 x with x = 1000 / t^2: the fitted coefficients give no misfit,
  // whatever the exponent.
  std::vector<double> times, observed;
  for (int32_t i = 1; i <= 12; ++i) {
    const double t = 25.0 * i;
    times.push_back(t);
    observed.push_back(4 + 20 * (1000.0 / (t * t)));
  }
  fill(times, observed);
  float ac = 0, bc = 0;
  decay_lsq(0.0f, 12, ac, bc, 2.0f, -1, -1);
  EXPECT_NEAR(ac, 4.0, 1e-4);
  EXPECT_NEAR(bc, 20.0, 1e-3);
  EXPECT_LT(calc_decay_rms(12, ac, bc, 2.0f), 1e-4f);
  EXPECT_NEAR(decay_fit_table().at(1, 2), 4 + 20 * (1000.0 / 625.0), 1e-3);
}

TEST_F(DecayFitTest, TheProgramResetEmptiesTheTableAndTheScaleDialogHook) {
  fill({100, 200}, {1, 2});
  decay_command_services().show_flip_scale_dialog = [] {};
  reset_program_state();
  EXPECT_EQ(decay_fit_table().rows(), 0);
  EXPECT_FALSE(decay_command_services().show_flip_scale_dialog);
}

}  // namespace
}  // namespace orvex::display
