// The row decode of a column reading: missing markers, the field of each code with its
// scale and default, window widths and values (with decimation), the date and time
// columns, and the error of a row that cannot be decoded.
#include "../support/column_reading_test_support.h"
#include "../support/machine_locale.h"

#include "import/readers/columns/data/numeric_field.h"
#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using namespace testing;

// The four stations and the lines, so that the reading is placed and accepted.
std::vector<Col> placed(std::vector<Col> cols) {
  give_lines("100N", 100);
  for (const Col& c : std::vector<Col>{{11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}})
    cols.push_back(c);
  return cols;
}

TEST(ColumnNumericField, MissingMarkersAndTheLowLimit) {
  struct Case {
    const char* text;
    bool missing;
    double value;
  } cases[] = {
      {"*", true, -99999},     {" tn ", true, -99999},       {"TN", true, -99999},
      {"-999", true, -99999},  {"abc", true, -99999},        {"", true, -99999},
      {"-1e30", false, -1e30}, {"-1.0001e30", true, -99999}, {"-999.5", false, -999.5},
      {" 12.5 ", false, 12.5}, {"nan", true, -99999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool missing = !c.missing;
    double value = 0;
    parse_numeric_field(c.text, missing, value);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(value, c.value);
  }
}

// A file's numbers keep their point under a user's comma-decimal locale.
TEST(CommaLocaleColumnFields, PointNumbersKeepTheirPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  for (const auto& [text, expected] :
       {std::pair{"12.5", 12.5}, {"-1e30", -1e30}, {"1.5e3", 1500.0}}) {
    SCOPED_TRACE(text);
    bool missing = true;
    double value = 0;
    parse_numeric_field(text, missing, value);
    EXPECT_FALSE(missing);
    EXPECT_EQ(value, expected);
  }
}

using ColumnRowDecodeTest = ColumnReadingTest;

TEST_F(ColumnRowDecodeTest, EachCodeWritesItsFieldWithScaleAndDefault) {
  using db::ReadingWithTexts;
  struct Case {
    const char* name;
    std::vector<Col> cols;
    std::function<void()> setup;
    std::function<void(const ReadingWithTexts&)> check;
  } cases[] = {
      {"missing resistivity, cycles and current",
       {{3, "*"}, {6, "TN"}, {5, "*"}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.ApparentResistivity, -9999);
         EXPECT_EQ(r.RepeatCount, 1);
         EXPECT_EQ(r.TransmitterCurrent, -9999.0f);  // not measured: nothing takes its place
       }},
      {"current in A",
       {{5, "-2.5"}},
       [] { import_options().import_current_scale = 1000; },
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.TransmitterCurrent, 2500.0f); }},
      {"Vp in mV*10",
       {{7, "12"}},
       [] { import_options().import_vp_scale = 0.1f; },
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.PrimaryVoltage, 1.2000000476837158); }},
      {"scaled resistivity, a missing map X",
       {{3, "25", 2.0f}, {15, "*", 0.5f}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.ApparentResistivity, 50);
         EXPECT_EQ(import_state().import_tx_dipole.ElectrodeA.MapX, -49999.5);
       }},
      {"cycles halves to even",
       {{6, "2.5"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.RepeatCount, 2); }},
      {"UseRes reject",
       {{60, "reject"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseRes, 0); }},
      {"UseRes No",
       {{60, " No "}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseRes, 0); }},
      {"UseIP skip value",
       {{61, "1"}},
       [] { import_options().import_skip_is_one = 1; },
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseIP, 0); }},
      {"UseData 1 with Skip = 1",
       {{59, "1"}},
       [] { import_options().import_skip_is_one = 1; },
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseReading, 0); }},
      {"UseData 0 with Skip unchecked",
       {{59, "0"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseReading, 0); }},
      {"UseData 1 with Skip unchecked",
       {{59, "1"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.UseReading, -1); }},
      {"array column under a chosen array",
       {{50, "Pole-Dipole"}},
       [] { import_options().import_survey_type = 3; },
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.SurveyType, 3);
         EXPECT_EQ(r.ArrayTypeName, "Gradient Array");
         EXPECT_EQ(import_options().import_array_name, "Gradient Array");
       }},
      {"array column",
       {{50, "PLDP"}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.SurveyType, 2);
         EXPECT_EQ(r.ArrayTypeName, "Pole-Dipole");
       }},
      {"total chargeability, then a missing Mx",
       {{2, "12"}, {1, "*"}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.Mx, -9999);
         EXPECT_EQ(r.TotalChargeability, 12);
       }},
      {"a missing Mx, then total chargeability",
       {{1, "*"}, {2, "12"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.Mx, 12); }},
      {"later column wins",
       {{3, "10"}, {0, "99"}, {3, "30"}},
       [] {},
       [](const ReadingWithTexts& r) { EXPECT_EQ(r.ApparentResistivity, 30); }},
      {"ignored columns still take their texts",
       {{0, "1"}, {0, "2"}, {4, "3"}, {8, "4"}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.SelfPotential, 3);
         EXPECT_EQ(r.SD, 4);
       }},
      {"Mx window width and start",
       {{53, "2"}, {54, "1"}},
       [] { window_set(2, 0.5f, 1); },
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.MxStart, 1.0f);
         EXPECT_EQ(r.MxEnd, 3.0f);  // the end of the window, not its width
         EXPECT_EQ(processing::current_window_set().FirstDelay, 1.0f);
       }},
      {"CSEM frequency and fields",
       {{50, "CSEM"},
        {54, "8"},
        {128, "1.5"},
        {133, "*"},
        {144, "*"},
        {15, "0"},
        {16, "0"},
        {25, "10"},
        {26, "10"},
        {35, "20"},
        {36, "20"}},
       [] {},
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.CSEMFrequency, 8.0f);
         EXPECT_EQ(r.CSEMComponentValues[0][0], 1.5);
         EXPECT_EQ(r.CSEMComponentValues[1][1], -9999);
         EXPECT_EQ(r.TxFourierCoefficientReal, 1.0f);
       }},
      {"SMARTem24 fields",
       {{247, "12.5"}, {248, "P7"}, {251, "*"}},
       [] { import_state().column_header_flags.smartem24_file = true; },
       [](const ReadingWithTexts& r) {
         EXPECT_EQ(r.Rdng, 12);
         EXPECT_EQ(r.ProjectText, "P7");
         EXPECT_EQ(r.SamplesPerSecond, 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    c.setup();
    const RowResult out = build_row(placed(c.cols));
    EXPECT_EQ(out.status, 0) << out.message;
    EXPECT_EQ(out.message, "");
    c.check(db::current_reading());
  }
}

TEST_F(ColumnRowDecodeTest, SingleWindowTakesTheChargeabilityUnlessItHoldsAValue) {
  struct Case {
    float held;
    float expected;
  } cases[] = {{-1e32f, 7}, {-9990.01f, 7}, {-9990.0f, -9990.0f}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    fresh_import();
    window_set(1);
    reset_reading_record(1);
    db::DecayMatrix& decay = db::current_reading().ReadingData;
    for (int row = 4; row <= 6; ++row) decay.at(row, 1) = c.held;
    lay_out_row(placed({{1, "7"}}));
    EXPECT_EQ(run_builder().status, 0);
    EXPECT_EQ(db::current_reading().Mx, 7);
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(decay.at(row, 1), c.expected);
  }
}

TEST_F(ColumnRowDecodeTest, WindowWidthsMoveTheCentresOfEveryWindow) {
  fresh_import();
  window_set(3, 5, 1);
  // With first_window_number 0, code 64 is the width of window 1.
  const RowResult out = build_row(placed({{64, "10"}, {65, "20"}, {66, "30"}}));
  EXPECT_EQ(out.status, 0);
  const processing::TimeWindowSet& set = processing::current_window_set();
  EXPECT_EQ(set.Widths, (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(set.Windows, (std::vector<float>{10, 25, 50}));
  const db::DecayMatrix& decay = db::current_reading().ReadingData;
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(decay.at(1, k), set.Windows[std::size_t(k - 1)]);
    EXPECT_EQ(decay.at(2, k), set.Widths[std::size_t(k - 1)]);
  }
}

// The delay before the first window, given beside the row's widths, places the windows;
// without widths of the row the set keeps its own delay, whichever column comes first.
TEST_F(ColumnRowDecodeTest, DelayBesideWidthsPlacesTheWindows) {
  const struct {
    const char* name;
    std::vector<Col> cols;
    float delay;
    std::vector<float> centres;
  } cases[] = {
      {"delay_after_widths", {{64, "20"}, {65, "40"}, {19, "240"}}, 240, {250, 280}},
      {"delay_before_widths", {{19, "240"}, {64, "20"}, {65, "40"}}, 240, {250, 280}},
      {"missing_delay", {{64, "20"}, {65, "40"}, {19, "*"}}, 5, {15, 45}},
      {"no_widths", {{19, "240"}}, 5, {0, 0}},
  };
  for (const auto& c : cases) {
    fresh_import();
    window_set(2, 5, 1);
    EXPECT_EQ(build_row(placed(c.cols)).status, 0) << c.name;
    const processing::TimeWindowSet& set = processing::current_window_set();
    EXPECT_EQ(set.FirstDelay, c.delay) << c.name;
    EXPECT_EQ(set.Windows, c.centres) << c.name;
  }
}

// The window number of the first decay window comes with the mapping, so the
// offset case is laid out by hand.
TEST_F(ColumnRowDecodeTest, FirstWindowNumberShiftsTheWidthCodes) {
  fresh_import();
  window_set(2, 0, 1);
  give_lines("100N", 100);
  reset_reading_record(2);
  lay_out_row({{64, "99"}, {65, "4"}, {66, "6"}, {11, "0"}, {21, "1"}, {31, "2"}, {41, "3"}});
  import_state().column_mapping.first_window_number = 1;
  EXPECT_EQ(run_builder().status, 0);
  EXPECT_EQ(processing::current_window_set().Widths, (std::vector<float>{4, 6}));
  EXPECT_EQ(processing::current_window_set().Windows, (std::vector<float>{2, 7}));
}

TEST_F(ColumnRowDecodeTest, DecimationAveragesInsideTheWindowBlock) {
  struct Case {
    const char* name;
    int32_t decimation;
    int32_t windows;
    std::vector<Col> cols;
    std::vector<float> values;
    double resistivity;
  } cases[] = {
      {"groups of three, one all missing",
       3,
       2,
       {{128, "1"}, {129, "2"}, {130, "6"}, {131, "*"}, {132, "TN"}, {133, "-999"}, {3, "40"}},
       {3, -1e32f},
       40},
      {"missing texts are left out of the mean",
       3,
       1,
       {{128, "1"}, {129, "*"}, {130, "5"}},
       {3},
       -9999},
      // The columns after the window block read their own texts.
      {"two windows of two, then the resistivity",
       2,
       3,
       {{12, "100"},
        {32, "200"},
        {128, "1"},
        {129, "3"},
        {130, "5"},
        {131, "7"},
        {132, "9"},
        {133, "11"},
        {3, "55"}},
       {2, 6, 10},
       55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    window_set(c.windows);
    import_options().import_decimation = c.decimation;
    const RowResult out = build_row(placed(c.cols));
    EXPECT_EQ(out.status, 0) << out.message;
    const db::DecayMatrix& decay = db::current_reading().ReadingData;
    for (std::size_t k = 0; k < c.values.size(); ++k)
      for (int row = 4; row <= 6; ++row) EXPECT_EQ(decay.at(row, int32_t(k + 1)), c.values[k]);
    EXPECT_EQ(db::current_reading().ApparentResistivity, c.resistivity);
  }
}

TEST_F(ColumnRowDecodeTest, DateAndTimeColumns) {
  const double march_14 = double(util::day_number(2021, 3, 14));
  const double noon_34_56 = (12 * 3600 + 34 * 60 + 56) / 86400.0;
  struct Case {
    const char* name;
    bool smartem;
    std::vector<Col> cols;
    double date;
    int32_t status;
    const char* date_text;
  } cases[] = {
      {"SMARTem24 text",
       true,
       {{55, "20210314_123456_ABCDEFG"}},
       march_14 + noon_34_56,
       0,
       "20210314_123456_ABCDEFG"},
      {"SMARTem24 text one character short", true, {{55, "20210314_123456_ABCDEF"}}, kNow, 0, ""},
      {"SMARTem24 month 13",
       true,
       {{55, "20211314_123456_ABCDEFG"}},
       kNow,
       -1,
       "20211314_123456_ABCDEFG"},
      {"a missing date", false, {{55, "*"}}, kNow, 0, ""},
      {"a date text and a time text",
       false,
       {{55, "2021-03-14"}, {56, "12:34:56"}},
       march_14 + noon_34_56,
       0,
       ""},
      {"a date value and a time value", false, {{55, "44269"}, {56, "0.5"}}, 44269.5, 0, ""},
      {"a date value times its column's scale", false, {{55, "22134.75", 2}}, 44269.5, 0, ""},
      // A number the missing-value rules drop is no date text to read.
      {"a date value that is a missing mark", false, {{55, "-999"}}, kNow, 0, ""},
      {"a time before the date is overwritten",
       false,
       {{56, "12:00"}, {55, "44269"}},
       44269,
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    import_state().column_header_flags.smartem24_file = c.smartem;
    const RowResult out = build_row(placed(c.cols));
    EXPECT_EQ(out.status, c.status);
    EXPECT_NEAR(db::current_reading().ReadingDateTime, c.date, 1e-9);
    EXPECT_EQ(db::current_reading().DateTimeText, c.date_text);
  }
}

// An instrument's date is read in the order it shows, else in the order the file's earlier
// dates showed, else month first, whatever the machine's locale. A date given that is not
// in the calendar, or no date at all, refuses the row naming its column, as does one that
// shows the order opposite to the file's; a missing one leaves the import's time.
TEST_F(ColumnRowDecodeTest, InstrumentDatesReadInTheOrderOfTheFile) {
  const auto at = [](int y, int m, int d, int hh, int mm, int ss) {
    return double(util::day_number(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
  };
  const struct {
    const char* text;
    const char* earlier;  // a date of the file read before this row, or none
    double date;
    const char* refusal;  // what the row is refused for, or none
  } cases[] = {
      {"11/19/2021 3:34:59 PM", nullptr, at(2021, 11, 19, 15, 34, 59), nullptr},
      {"28/09/2017 11:53:41", nullptr, at(2017, 9, 28, 11, 53, 41), nullptr},
      {"8/2/2022 10:19:18 AM", nullptr, at(2022, 8, 2, 10, 19, 18), nullptr},
      {"8/2/2022 10:19:18 AM", "28/09/2017", at(2022, 2, 8, 10, 19, 18), nullptr},
      {"9/10/16 12:18", nullptr, at(2016, 9, 10, 12, 18, 0), nullptr},
      {"12/31/2021 12:05:07 AM", nullptr, at(2021, 12, 31, 0, 5, 7), nullptr},
      {"12/31/2021 12:05:07 PM", nullptr, at(2021, 12, 31, 12, 5, 7), nullptr},
      {"2021/03/14 23:59:59", "28/09/2017", at(2021, 3, 14, 23, 59, 59), nullptr},
      {"2022-02-13T10:19:23", nullptr, at(2022, 2, 13, 10, 19, 23), nullptr},
      {"1/1/0001", nullptr, at(1, 1, 1, 0, 0, 0), nullptr},
      {"*", nullptr, kNow, nullptr},
      {"11/19/2021 3:34:59 PM", "28/09/2017", 0,
       "Line 1 refused: column 1 () holds 11/19/2021 3:34:59 PM, which puts its month first "
       "where the file's dates put the day first"},
      {"13/06/2022", "06/13/2022", 0,
       "Line 1 refused: column 1 () holds 13/06/2022, which puts its day first where the "
       "file's dates put the month first"},
      {"31/02/2020", nullptr, 0,
       "Line 1 refused: column 1 () holds 31/02/2020, which is not a date"},
      {"2020-13-45", nullptr, 0,
       "Line 1 refused: column 1 () holds 2020-13-45, which is not a date"},
      {"2/30/2021 10:00", nullptr, 0,
       "Line 1 refused: column 1 () holds 2/30/2021 10:00, which is not a date"},
      {"11/19/2021 13:00 PM", nullptr, 0,
       "Line 1 refused: column 1 () holds 11/19/2021 13:00 PM, which is not a date"},
      {"yesterday", nullptr, 0, "Line 1 refused: column 1 () holds yesterday, which is not a date"},
  };
  for (const char* locale : {"C", "en_US", "en_GB", "de_DE"}) {
    const orvex::testing::MachineLocale machine(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.text);
      fresh_import();
      util::FileDateOrder dates;
      if (c.earlier != nullptr) {
        ASSERT_EQ(dates.read(c.earlier).outcome, util::FileDateOrder::Outcome::read);
      }
      import_state().column_header_values.file_dates = &dates;
      const RowResult out = build_row(placed({{55, c.text}}));
      import_state().column_header_values.file_dates = nullptr;
      if (c.refusal == nullptr) {
        EXPECT_EQ(out.status, 0) << out.message;
        EXPECT_NEAR(db::current_reading().ReadingDateTime, c.date, 1e-9);
      } else {
        EXPECT_EQ(out.status, -1);
        EXPECT_EQ(out.message, c.refusal);
      }
    }
  }
}

TEST_F(ColumnRowDecodeTest, ARowThatCannotBeDecodedNamesItsFieldOrStage) {
  struct Case {
    const char* name;
    std::vector<Col> cols;
    std::function<void()> setup;
    const char* message;
  } cases[] = {
      {"cycles beyond 32 bits",
       {{3, "1"}, {4, "1"}, {8, "1"}, {9, "1"}, {62, "1"}, {63, "1"}, {6, "1e20"}},
       [] {},
       "An error occurred while decoding the line of data for field 7: 1e20"},
      {"pseudo-depth without a dipole spacing",
       {{57, "100"}, {58, "5"}, {51, "0"}},
       [] { import_state().column_mapping.plotpoint_geometry = true; },
       "An error occurred while decoding the data during stage 2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    give_lines("100N", 100);
    reset_reading_record(0);
    lay_out_row(c.cols);
    c.setup();
    const RowResult out = run_builder(kScan, 3);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.status, -2);
    EXPECT_EQ(geometry_calls_, 0);
  }
}

}  // namespace
}  // namespace orvex::import
