// The values an imported reading is completed with once its electrodes are placed:
// geometric factor, the missing one of Vp, current and resistivity, use flags,
// chargeability scaled by Vp or turned into mV/V, and the Mx window left behind.
#include "../support/util_test_support.h"

#include "db/readings/geometric_factor.h"
#include "import/import_options.h"
#include "import/completion/reading_value_completion.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace orvex::import {
namespace {

using ValueCompletionTest = util::testing::UtilTest;

constexpr double kPi = 3.14159265358979;

// A dipole-dipole on the surface: C2 0, C1 10, P1 30, P2 40.
ReadingElectrodes dipole_dipole() { return {{10, 0, 0}, {0, 0, 0}, {30, 0, 0}, {40, 0, 0}}; }

double time_domain_k() {
  const ReadingElectrodes e = dipole_dipole();
  return db::calculate_geometric_factor(e.p1, e.p2, e.c1, e.c2) / 2 / kPi;
}

db::ReadingWithTexts reading(double vp, float current, double rho) {
  db::ReadingWithTexts r;
  r.DataType = 1;
  r.SurveyType = 1;
  r.UseReading = -1;
  r.UseRes = 0;
  r.PrimaryVoltage = vp;
  r.TransmitterCurrent = current;
  r.ApparentResistivity = rho;
  r.Mx = r.TotalChargeability = -9999;
  return r;
}

struct CompletionCase {
  const char* name;
  double vp;
  float current;
  double rho;
  // expected, with K the time-domain factor of the array
  double (*expected_vp)(double k);
  float expected_current;
  double (*expected_rho)(double k);
  int16_t use_res, use_reading;
  bool negative = false;  // the completion says the file's resistivity was negative
};

TEST_F(ValueCompletionTest, MissingValueIsDerivedFromTheOtherTwo) {
  const CompletionCase cases[] = {
      {"vp_and_current", 100, 1000, -9999, [](double) { return 100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, -1, -1},
      {"negative_vp", -100, 1000, -9999, [](double) { return -100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, -1, -1},
      // A Vp formed from the resistivity has the sign the receiver measures: C1 next to
      // P1 (K below 0) gives the potential of P1 above that of P2.
      {"vp_from_rho", -9999, 500, 50, [](double k) { return -50 * k * 500; }, 500,
       [](double) { return 50.0; }, -1, -1},
      {"current_unset", 0, -99999, 50, [](double k) { return -50 * k * 1000; }, 1000,
       [](double) { return 50.0; }, -1, -1},
      {"rho_from_vp", 30, -99999, -9999, [](double) { return 30.0; }, 1000,
       [](double k) { return std::fabs(30 / 1000.0 / k); }, -1, -1},
      {"nothing_usable", -9999, 1000, -9999, [](double) { return -9999.0; }, 1000,
       [](double) { return -9999.0; }, 0, 0},
      // A negative resistivity of the file: its absolute value, with the resistivity off.
      {"negative_file_rho", 100, 1000, -2.5, [](double) { return 100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, 0, -1, true},
      {"negative_file_rho_unset_current", 30, -99999, -2.5, [](double) { return 30.0; }, 1000,
       [](double k) { return std::fabs(30 / 1000.0 / k); }, 0, -1, true},
      {"missing_rho_is_no_sign", 100, 1000, -99999, [](double) { return 100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, -1, -1},
      // However far below 0: a file's value, not the mark of a missing one.
      {"negative_file_rho_beyond_9999", 100, 1000, -11435.34, [](double) { return 100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, 0, -1, true},
      {"file_null_rho_is_no_sign", 100, 1000, -99998.5, [](double) { return 100.0; }, 1000,
       [](double k) { return std::fabs(100 / 1000.0 / k); }, -1, -1},
  };
  const double k = time_domain_k();
  ASSERT_NE(k, 0);
  for (const CompletionCase& c : cases) {
    db::ReadingWithTexts r = reading(c.vp, c.current, c.rho);
    const ValueCompletion done = complete_reading_values(r, dipole_dipole());
    EXPECT_EQ(done.reasons.has(ImportReason::NegativeResistivity), c.negative) << c.name;
    EXPECT_DOUBLE_EQ(r.GeometricFactor, k) << c.name;
    EXPECT_NEAR(r.PrimaryVoltage, c.expected_vp(k), 1e-9 * std::fabs(c.expected_vp(k))) << c.name;
    EXPECT_FLOAT_EQ(r.TransmitterCurrent, c.expected_current) << c.name;
    EXPECT_NEAR(r.ApparentResistivity, c.expected_rho(k), 1e-9 * std::fabs(c.expected_rho(k)))
        << c.name;
    EXPECT_EQ(r.UseRes, c.use_res) << c.name;
    EXPECT_EQ(r.UseReading, c.use_reading) << c.name;
  }
  // Vp given with an unset current: the current follows from Vp and resistivity.
  db::ReadingWithTexts r = reading(30, -99999, 50);
  complete_reading_values(r, dipole_dipole());
  EXPECT_NEAR(r.TransmitterCurrent, std::fabs(30 / k / 50), 1e-3);
}

// A current of 0, or one a current column left out (-9999), was not measured: nothing is
// formed from it or put in its place, and the resistivity is off. A reader that gives no
// current at all (-99999) is completed as above.
TEST_F(ValueCompletionTest, UnmeasuredCurrentKeepsTheFilesValues) {
  const struct {
    const char* name;
    double vp;
    float current;
    double rho;
    int16_t use_reading;
  } cases[] = {
      {"zero_current_with_rho", -1270.656, 0, 294.56, -1},
      {"zero_current_negative_rho", 30, 0, -100421.71, -1},
      {"left_out_current", 30, -9999, 50, -1},
      {"only_vp", 30, 0, -9999, -1},
      {"only_rho", -9999, -9999, 50, -1},
      {"nothing", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    db::ReadingWithTexts r = reading(c.vp, c.current, c.rho);
    r.UseRes = -1;
    const ValueCompletion done = complete_reading_values(r, dipole_dipole());
    EXPECT_TRUE(done.reasons.has(ImportReason::CurrentZeroOrNone)) << c.name;
    EXPECT_FALSE(done.reasons.has(ImportReason::NegativeResistivity)) << c.name;
    EXPECT_EQ(r.TransmitterCurrent, c.current) << c.name;
    EXPECT_EQ(r.PrimaryVoltage, c.vp) << c.name;
    EXPECT_EQ(r.ApparentResistivity, c.rho) << c.name;
    EXPECT_EQ(r.UseRes, 0) << c.name;
    EXPECT_EQ(r.UseReading, c.use_reading) << c.name;
    EXPECT_DOUBLE_EQ(r.GeometricFactor, time_domain_k()) << c.name;
  }
}

// Each way the completion turns the resistivity off says why, for the file's summary, and
// marks that reason alone; a reading it keeps in use marks none of them.
TEST_F(ValueCompletionTest, ResistivityOffSaysWhy) {
  const ReadingElectrodes one_place{{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}};
  const struct {
    const char* name;
    db::ReadingWithTexts reading;
    ReadingElectrodes electrodes;
    std::vector<std::string_view> marked;
  } cases[] = {
      {"two electrodes at one place",
       reading(100, 1000, 70),
       one_place,
       {"TwoElectrodesAtOnePlace"}},
      {"neither Vp nor resistivity", reading(0, 1000, 0), dipole_dipole(), {"NoVpNorResistivity"}},
      {"all given", reading(100, 1000, 70), dipole_dipole(), {}},
  };
  for (auto c : cases) {
    const ValueCompletion done = complete_reading_values(c.reading, c.electrodes);
    std::vector<std::string_view> marked;
    for (const ImportReasonRow& row : kImportReasons)
      if (row.effect != ReasonEffect::ValueChanged && done.reasons.has(row.reason))
        marked.push_back(row.name);
    EXPECT_EQ(marked, c.marked) << c.name;
    if (c.marked.empty()) {
      EXPECT_EQ(c.reading.UseRes, -1) << c.name;
    }
  }
}

TEST_F(ValueCompletionTest, FactorFollowsDomainAndArray) {
  db::ReadingWithTexts r = reading(100, 1000, -9999);
  r.DataType = 2;
  complete_reading_values(r, dipole_dipole());
  EXPECT_NEAR(r.GeometricFactor, time_domain_k() * 4 / kPi, 1e-12);
  // MMR readings take the term of the P1-C1 pair alone.
  r = reading(100, 1000, -9999);
  r.SurveyType = 6;
  complete_reading_values(r, dipole_dipole());
  EXPECT_DOUBLE_EQ(r.GeometricFactor, db::calc_electrode_pair_term(30, 0, 0, 10, 0, 0) / 2 / kPi);
  // Electrodes on one another give no factor: no resistivity, the reading stays in use.
  r = reading(100, 1000, 70);
  complete_reading_values(r, {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}});
  EXPECT_EQ(r.GeometricFactor, 0);
  EXPECT_EQ(r.ApparentResistivity, -9999);
  EXPECT_EQ(r.UseRes, 0);
  EXPECT_EQ(r.UseReading, -1);
}

class ChargeabilityTest : public ValueCompletionTest {
 protected:
  // Three windows of the given widths; the reading's window values in rows 4 to 6.
  db::ReadingWithTexts with_windows(double vp, std::vector<float> widths,
                                    std::vector<float> values) {
    processing::TimeWindowSet& set = processing::current_window_set();
    set.NumWindows = static_cast<int32_t>(widths.size());
    set.Widths = widths;
    set.Windows.clear();
    for (std::size_t i = 0; i < widths.size(); ++i) set.Windows.push_back(100.0f * (i + 1));
    db::ReadingWithTexts r = reading(vp, 1000, -9999);
    r.ReadingData.resize(static_cast<int32_t>(values.size()));
    for (int32_t w = 1; w <= r.ReadingData.windows(); ++w)
      for (int row = 4; row <= 6; ++row) r.ReadingData.at(row, w) = values[w - 1];
    return r;
  }
  std::vector<float> row(const db::ReadingWithTexts& r, int value) {
    std::vector<float> v;
    for (int32_t w = 1; w <= r.ReadingData.windows(); ++w) v.push_back(r.ReadingData.at(value, w));
    return v;
  }
};

TEST_F(ChargeabilityTest, ScalingByVpUsesItsSizeAndSkipsMissingValues) {
  import_options().import_scale_ip_by_vp = -1;
  const struct {
    const char* name;
    double vp;
    std::vector<float> expected;
  } cases[] = {
      {"negative_vp", -50, {40, -9999, 20}},
      {"missing_vp", -9999, {2, -9999, 1}},  // a missing Vp scales nothing
      {"zero_vp", 0, {2, -9999, 1}},
  };
  for (const auto& c : cases) {
    db::ReadingWithTexts r = with_windows(c.vp, {10, 10, 10}, {2, -9999, 1});
    complete_reading_values(r, dipole_dipole());
    for (int value : {4, 5, 6}) EXPECT_EQ(row(r, value), c.expected) << c.name << " " << value;
  }
  // Without windows the summary values are scaled.
  processing::current_window_set() = processing::TimeWindowSet{};
  db::ReadingWithTexts r = reading(-50, 1000, -9999);
  r.Mx = 3;
  complete_reading_values(r, dipole_dipole());
  EXPECT_DOUBLE_EQ(r.Mx, 60);
  EXPECT_EQ(r.TotalChargeability, -9999);
}

TEST_F(ChargeabilityTest, UnitConversionDividesByTheWindowWidth) {
  import_options().import_chargeability_to_mv = 1;
  db::ReadingWithTexts r = with_windows(100, {20, 40, 10}, {5, -9999, 1});
  EXPECT_FALSE(complete_reading_values(r, dipole_dipole()).unit_conversion_skipped);
  EXPECT_EQ(row(r, 4), (std::vector<float>{250, -9999, 100}));
  EXPECT_EQ(row(r, 6), (std::vector<float>{250, -9999, 100}));
  // Frequency-domain readings are never converted.
  r = with_windows(100, {20, 40, 10}, {5, -9999, 1});
  r.DataType = 2;
  complete_reading_values(r, dipole_dipole());
  EXPECT_EQ(row(r, 4), (std::vector<float>{5, -9999, 1}));
  // A zero width leaves the reading as the file gave it, and says so.
  r = with_windows(100, {20, 0, 10}, {5, 3, 1});
  EXPECT_TRUE(complete_reading_values(r, dipole_dipole()).unit_conversion_skipped);
  EXPECT_EQ(row(r, 4), (std::vector<float>{5, 3, 1}));
  // So does a zero Mx window when the set has no windows.
  processing::current_window_set() = processing::TimeWindowSet{};
  r = reading(100, 1000, -9999);
  r.Mx = 4;
  EXPECT_TRUE(complete_reading_values(r, dipole_dipole()).unit_conversion_skipped);
  EXPECT_EQ(r.Mx, 4);
}

// The total chargeability a file gives is the instrument's: the decay over the import's
// window set never replaces it; scaled by Vp it goes with its windows, and turned into mV/V
// it is formed again from them, as the user asked. Without one, the decay gives it.
TEST_F(ChargeabilityTest, FileTotalChargeabilityIsKept) {
  const struct {
    const char* name;
    double file_total;
    int16_t scale_by_vp;
    int32_t to_mv;
    double expected;
  } cases[] = {
      {"kept", 1.52, 0, 0, 1.52},
      {"scaled_with_its_windows", 1.52, -1, 0, 1.52 * 1000 / 50},
      {"formed_again_in_mv", 1.52, 0, 1, (250 * 20 + 75 * 40 + 400 * 10) / 70.0},
      {"none_in_the_file", -9999, 0, 0, (5 * 20 + 3 * 40 + 4 * 10) / 70.0},
  };
  for (const auto& c : cases) {
    import_options().import_scale_ip_by_vp = c.scale_by_vp;
    import_options().import_chargeability_to_mv = c.to_mv;
    db::ReadingWithTexts r = with_windows(-50, {20, 40, 10}, {5, 3, 4});
    r.TotalChargeability = c.file_total;
    complete_reading_values(r, dipole_dipole());
    EXPECT_NEAR(r.TotalChargeability, c.expected, 1e-4) << c.name;
  }
  // A set without windows scales the file's total itself.
  processing::current_window_set() = processing::TimeWindowSet{};
  import_options().import_scale_ip_by_vp = -1;
  import_options().import_chargeability_to_mv = 0;
  db::ReadingWithTexts r = reading(-50, 1000, -9999);
  r.TotalChargeability = 3;
  complete_reading_values(r, dipole_dipole());
  EXPECT_DOUBLE_EQ(r.TotalChargeability, 60);
}

TEST_F(ChargeabilityTest, ReadingsMxWindowStaysInTheCurrentSet) {
  db::ReadingWithTexts r = with_windows(100, {100, 100, 100}, {10, 10, 10});
  r.MxStart = 50;
  r.MxEnd = 350;
  complete_reading_values(r, dipole_dipole());
  const processing::TimeWindowSet& set = processing::current_window_set();
  EXPECT_FLOAT_EQ(set.MxStart, 50);
  EXPECT_FLOAT_EQ(set.MxEnd, 350);
  EXPECT_NEAR(r.Mx, 10, 1e-4);
}

}  // namespace
}  // namespace orvex::import
