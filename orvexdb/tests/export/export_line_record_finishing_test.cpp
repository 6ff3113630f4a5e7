// The finishing of a line's entries: keep or skip, means, default errors, model
// differences, the frequency window table with its decoupled first row, and the merged
// window sets of three base frequencies.
#include "export/exchange/line_data_matrix.h"
#include "export/exchange/line_record_finishing.h"
#include "export/output_window_state.h"

#include "../support/survey_db_test_support.h"
#include "window_set_test_rows.h"
#include "press_options_test_support.h"

#include "processing/processing_state.h"
#include "processing/window_sets/window_merge.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

class LineFinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    processing::reset_processing_state();
    windows(4);
  }
  void TearDown() override {
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    processing::reset_processing_state();
  }
  void windows(int32_t n) {
    processing::current_window_set().NumWindows = n;
    prepare_line_matrix(matrix, 4, n);
  }
  // An entry of one reading with resistivity 100 at Vp 100 mV and 1 A.
  LineEntry& resistivity_entry() {
    LineEntry& e = insert_line_entry(matrix, matrix.line_entry_count + 1);
    e.CurrentCount = 1;
    e.TransmitterCurrent = 1;
    e.VpCount = 1;
    e.PrimaryVoltage = 100;
    e.ResCount = 1;
    e.FormedResistivity = 100;
    return e;
  }
  static OutputErrorTerms& prefs() { return test_options().errors; }

  LineDataMatrix matrix;
};

// ---- Errors and model differences -----------------------------------------------------

struct LineFinishErrorCase {
  const char* name;
  int32_t method;
  std::function<void(LineEntry&)> setup;
  double error;
  int32_t error_count;
  double res_z;
};

class LineFinishErrors : public LineFinishTest,
                         public ::testing::WithParamInterface<LineFinishErrorCase> {};

TEST_P(LineFinishErrors, SettlesTheResistivityError) {
  const LineFinishErrorCase& c = GetParam();
  prefs().res_error_method = c.method;
  prefs().res_error_percent = 5;
  prefs().res_error_floor = 1;
  prefs().vp_error_percent = 5;
  prefs().vp_error_floor = 1;
  LineEntry& e = resistivity_entry();
  e.ResModelCount = 1;
  e.ApparentResistivityModel = 112;
  c.setup(e);
  ASSERT_TRUE(finish_line_records(matrix, {}, test_options()));
  EXPECT_NEAR(e.ApparentResistivityError, c.error, 1e-9);
  EXPECT_EQ(e.ResErrorCount, c.error_count);
  EXPECT_NEAR(e.ResDiff, 12, 1e-9);
  EXPECT_NEAR(e.ResZ, c.res_z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineFinishErrors,
    ::testing::Values(LineFinishErrorCase{"DatabaseErrorsAveraged", 0,
                                          [](LineEntry& e) {
                                            e.ResCount = 2;
                                            e.FormedResistivity = 200;
                                            e.ResErrorCount = 2;
                                            e.ApparentResistivityError = 6;
                                          },
                                          3, 2, 4},
                      LineFinishErrorCase{"FromResistivity", 1, [](LineEntry&) {}, 6, 1, 2},
                      // The voltage error in ohm-m: 100 x (100 x 5 % + 1) / 100.
                      LineFinishErrorCase{"FromVoltage", 0, [](LineEntry&) {}, 6, 1, 2},
                      LineFinishErrorCase{"FromVoltageAtOtherCurrent", 0,
                                          [](LineEntry& e) { e.TransmitterCurrent = 4; }, 6, 1, 2}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LineFinishTest, WithoutModelsTheDifferencesAreUnset) {
  LineEntry& e = resistivity_entry();
  e.IPCount = 1;
  e.Mx = 8;
  LineEntry& no_ip = resistivity_entry();
  ASSERT_TRUE(finish_line_records(matrix, {}, test_options()));
  for (double v : {e.ApparentResistivityModel, e.ApparentResistivityError, e.ResZ, e.ResDiff,
                   e.MxModel, e.MxError, e.MxZ, e.MxDiff})
    EXPECT_EQ(v, -99999);
  EXPECT_DOUBLE_EQ(e.Mx, 8);
  EXPECT_EQ(no_ip.Mx, -99999);
  EXPECT_EQ(no_ip.MxZ, -9999);
  EXPECT_EQ(no_ip.MxDiff, -9999);
  EXPECT_EQ(no_ip.UseIP, 0);
}

TEST_F(LineFinishTest, MeansAndIpErrorsOfAveragedRepeats) {
  test_options().output_average = 1;
  prefs().mx_error_percent = 10;
  prefs().mx_error_floor = 0.5f;
  LineEntry& e = resistivity_entry();
  e.CurrentCount = 2;
  e.TransmitterCurrent = 3;
  e.VpCount = 2;
  e.PrimaryVoltage = 300;
  e.CRxCount = 1;
  e.ContactResistance = 4;
  e.IPCount = 2;
  e.Mx = 20;
  e.MxModelCount = 1;
  e.MxModel = 13;
  ASSERT_TRUE(finish_line_records(matrix, {}, test_options()));
  EXPECT_FLOAT_EQ(e.TransmitterCurrent, 1.5f);
  EXPECT_DOUBLE_EQ(e.PrimaryVoltage, 150);
  EXPECT_DOUBLE_EQ(e.ContactResistance, 4);
  EXPECT_DOUBLE_EQ(e.Mx, 10);
  EXPECT_DOUBLE_EQ(e.MxError, 1.5);
  EXPECT_DOUBLE_EQ(e.MxZ, 2);
  EXPECT_EQ(e.UseReading, -1);
  EXPECT_EQ(e.UseRes, -1);
  EXPECT_EQ(e.UseIP, -1);
}

TEST_F(LineFinishTest, MissingResistivityFromTheVoltageWithFlagValues) {
  test_options().output_flag_values = -1;
  LineEntry& e = resistivity_entry();
  e.ResCount = 0;
  e.FormedResistivity = 0;
  e.PrimaryVoltage = 100;
  e.TransmitterCurrent = 1000;
  e.C1X = 0, e.C2X = -10, e.P1X = 20, e.P2X = 30;
  LineEntry& none = resistivity_entry();
  none.ResCount = 0;
  none.TransmitterCurrent = 0;
  none.CurrentCount = 0;
  ASSERT_TRUE(finish_line_records(matrix, {LineWindowSets{}, 1, 1, false}, test_options()));
  EXPECT_NEAR(e.FormedResistivity, 75.398, 5e-4);
  EXPECT_EQ(none.FormedResistivity, -99999);
  EXPECT_EQ(none.UseRes, 0);
}

// ---- Keep or skip ----------------------------------------------------------------------

struct LineFinishKeepCase {
  const char* name;
  int32_t res_count, ip_count;
  bool resistivity_only;
  bool kept;
};

class LineFinishKeep : public LineFinishTest,
                       public ::testing::WithParamInterface<LineFinishKeepCase> {};

TEST_P(LineFinishKeep, SkipsLinesWithNothingToWrite) {
  const LineFinishKeepCase& c = GetParam();
  LineEntry& e = resistivity_entry();
  e.ResCount = c.res_count;
  e.IPCount = c.ip_count;
  e.Mx = 5;
  LineFinishInputs in;
  in.resistivity_only = c.resistivity_only;
  EXPECT_EQ(finish_line_records(matrix, in, test_options()), c.kept);
  // A skipped line is left as the walk made it.
  if (!c.kept) {
    EXPECT_DOUBLE_EQ(e.PrimaryVoltage, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFinishKeep,
                         ::testing::Values(LineFinishKeepCase{"Nothing", 0, 0, false, false},
                                           LineFinishKeepCase{"IpOnly", 0, 1, false, true},
                                           LineFinishKeepCase{"IpOnlyResistivityOnly", 0, 1, true,
                                                              false},
                                           LineFinishKeepCase{"Resistivity", 1, 0, true, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Window tables ---------------------------------------------------------------------

struct LineFinishDecouplingCase {
  const char* name;
  int32_t method;
  int32_t averaging;
  float row1;
};

class LineFinishDecoupling : public LineFinishTest,
                             public ::testing::WithParamInterface<LineFinishDecouplingCase> {};

TEST_P(LineFinishDecoupling, DecouplesTheFirstRow) {
  const LineFinishDecouplingCase& c = GetParam();
  test_options().decoupling_method = c.method;
  test_options().averaging_method = c.averaging;
  LineEntry& e = resistivity_entry();
  e.IPCount = 1;
  WindowTable& w = e.window_table;
  const float values[] = {10, 8, 6};
  for (int32_t i = 2; i <= 4; ++i) {
    w(i, 0) = 2;
    w(i, 1) = 2 * values[i - 2];
    w(i, 2) = 0;
    w(i, 3) = 2;
  }
  ASSERT_TRUE(finish_line_records(matrix, {LineWindowSets{}, 2, 2, false}, test_options()));
  EXPECT_FLOAT_EQ(w(1, 0), 1);
  EXPECT_FLOAT_EQ(w(1, 1), c.row1);
  EXPECT_FLOAT_EQ(w(2, 1), 10);
  EXPECT_FLOAT_EQ(w(2, 2), 0);
  EXPECT_FLOAT_EQ(w(2, 3), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFinishDecoupling,
                         ::testing::Values(LineFinishDecouplingCase{"Standard", 0, 0, 11.0f},
                                           LineFinishDecouplingCase{"Coggon15", 1, 0, 11.00002f},
                                           // Phase 0: the components keep the amplitude.
                                           LineFinishDecouplingCase{"StandardAmplitudePhase", 0, 1,
                                                                    11.0f}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LineFinishTest, AmplitudeAndPhaseBecomeComponents) {
  test_options().averaging_method = 1;
  LineEntry& e = resistivity_entry();
  e.IPCount = 1;
  WindowTable& w = e.window_table;
  w(2, 0) = 1, w(2, 1) = 2, w(2, 2) = 0;
  w(3, 0) = 1, w(3, 1) = 2, w(3, 2) = 100;
  ASSERT_TRUE(finish_line_records(matrix, {LineWindowSets{}, 2, 2, false}, test_options()));
  EXPECT_FLOAT_EQ(w(2, 1), 2);
  EXPECT_FLOAT_EQ(w(2, 2), 0);
  EXPECT_NEAR(w(3, 1), 2 * std::cos(0.1), 1e-6);
  EXPECT_NEAR(w(3, 2), 2 * std::sin(0.1), 1e-6);
  // A row without values stays missing.
  EXPECT_FLOAT_EQ(w(4, 1), -9999);
  EXPECT_FLOAT_EQ(w(1, 3), -9999);
}

TEST_F(LineFinishTest, MergedSetsUseTheirOwnCoefficients) {
  const processing::Decoupling merged = line_decoupling(3, 1);
  EXPECT_DOUBLE_EQ(merged.a, 2.666667);
  EXPECT_DOUBLE_EQ(merged.b, 2);
  EXPECT_DOUBLE_EQ(merged.c, 0.3333333);
  EXPECT_DOUBLE_EQ(line_decoupling(0, 1).a, 2.11413);
  EXPECT_DOUBLE_EQ(line_decoupling(0, 2).c, 1.02355);
  EXPECT_DOUBLE_EQ(line_decoupling(0, 3).a, 1.875);
}

TEST_F(LineFinishTest, TimeWindowsAreAveraged) {
  test_options().positive_mx_only = 1;
  LineEntry& e = resistivity_entry();
  e.IPCount = 1;
  e.Mx = -3;
  e.UseIP = -1;
  e.window_table(1, 0) = 2;
  e.window_table(1, 1) = 9;
  ASSERT_TRUE(finish_line_records(matrix, {}, test_options()));
  EXPECT_FLOAT_EQ(e.window_table(1, 1), 4.5f);
  EXPECT_FLOAT_EQ(e.window_table(2, 1), -9999);
  EXPECT_EQ(e.UseIP, 0);
}

// ---- Merged window sets ------------------------------------------------------------------

class LineFinishSetsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_output_window_state();
    reset_press_options_test();
    processing::reset_processing_state();
    processing::reset_merged_second_window_centres();
    test_options().merged_cr_data = 1;
  }
  void TearDown() override {
    reset_output_window_state();
    reset_press_options_test();
    processing::reset_processing_state();
    SurveyDbTest::TearDown();
  }
  int32_t set_of(float base) {
    return testing::add_stored_window_set(db(), "f", base, 0, 0, {0, base, 3 * base, 5 * base},
                                          {0, 0, 0, 0});
  }
  void reading_on(int32_t set) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, DataType, TimeWindows) VALUES (1, 2, ?)",
        {kestrine::dao::Value(set)});
  }
  LineWindowSets prepare(int32_t data_type = 2, int32_t survey_type = 1) {
    auto selection = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    auto table = db().OpenRecordset("SELECT * FROM [Output Time Windows]");
    return prepare_line_window_sets(selection, table, data_type, survey_type, test_options());
  }
};

TEST_F(LineFinishSetsTest, ThreeSetsAreMerged) {
  const int32_t a = set_of(1), b = set_of(0.5f), c = set_of(0.25f);
  for (int32_t s : {a, b, c, a}) reading_on(s);
  const LineWindowSets sets = prepare();
  EXPECT_EQ(sets.numWin, 3);
  const processing::TimeWindowSet& merged = processing::current_window_set();
  ASSERT_GE(merged.NumWindows, 4);
  EXPECT_FLOAT_EQ(merged.Windows[static_cast<std::size_t>(sets.r1 - 1)], 0.25f);
  EXPECT_FLOAT_EQ(merged.Windows[static_cast<std::size_t>(sets.r2 - 1)], 0.5f);
  EXPECT_FLOAT_EQ(merged.Windows[static_cast<std::size_t>(sets.r3 - 1)], 1.0f);
  EXPECT_EQ(processing::merged_second_window_centres(), (std::vector<float>{0.25f, 0.5f, 1.0f}));
}

struct LineFinishSetCountCase {
  const char* name;
  int32_t sets;
  int32_t data_type, survey_type;
};

class LineFinishSetCounts : public LineFinishSetsTest,
                            public ::testing::WithParamInterface<LineFinishSetCountCase> {};

TEST_P(LineFinishSetCounts, OtherwiseNothingIsMerged) {
  const LineFinishSetCountCase& c = GetParam();
  for (int32_t k = 0; k < c.sets; ++k) reading_on(set_of(1.0f / static_cast<float>(k + 1)));
  const LineWindowSets sets = prepare(c.data_type, c.survey_type);
  EXPECT_EQ(sets.numWin, 0);
  EXPECT_EQ(sets.r1, 2);
  EXPECT_EQ(sets.r3, 4);
  EXPECT_EQ(processing::current_window_set().NumWindows, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFinishSetCounts,
                         ::testing::Values(LineFinishSetCountCase{"Two", 2, 2, 1},
                                           LineFinishSetCountCase{"Four", 4, 2, 1},
                                           LineFinishSetCountCase{"TimeDomain", 3, 1, 1},
                                           LineFinishSetCountCase{"Rip", 3, 2, 9}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace orvex::output
