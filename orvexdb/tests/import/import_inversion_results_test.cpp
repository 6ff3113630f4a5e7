// Reading Res2dinv and Res3dinv result files: the header refusals, the grid, array and
// point-electrode forms of the header, the data lines by electrode layout, the fixed
// electrodes, the calculated blocks, the listing and its pane buffer.
#include "inversion_result_test_support.h"

#include "import/readers/inversion/inversion_pane.h"
#include "import/readers/inversion/inversion_result_file.h"

#include "support/test_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace orvex::import::testing {
namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

InversionResult decode(const std::string& text, InversionProgram program,
                       FixedElectrodes fixed = {}, bool* went_on = nullptr) {
  std::istringstream in(text);
  InversionResult r;
  const bool go_on = decode_inversion_result(
      in, program, fixed, [] { return true; }, r);
  if (went_on != nullptr) *went_on = go_on;
  return r;
}
InversionResult decode3(const std::string& text, FixedElectrodes fixed = {}) {
  return decode(text, InversionProgram::Res3dinv, fixed);
}
InversionResult decode2(const std::string& text) {
  return decode(text, InversionProgram::Res2dinv);
}

// A general-array Res2dinv result with IP: a 2-, a 3- and a 4-electrode datum (the first
// without IP) and the calculated block, whose last line is missing when `complete` is
// false.
std::string res2d_result(bool complete = true) {
  std::string text = lines({"Test line",
                            "1.0",
                            "11",
                            "0",
                            "Type of measurement (0=app. resistivity,1=resistance)",
                            "0",
                            "3",
                            "1",
                            "1",
                            "Chargeability",
                            "mV/V",
                            "0.0,1.0",
                            "2 0.0 1.5 10.0 2.5 50.5 999",
                            "3 0.0 0.0 10.0 0.0 20.0 0.0 60.5 7.5",
                            "4 0.0 0.0 10.0 0.0 20.0 0.0 30.0 0.0 70.5 8.5",
                            "0",
                            "0",
                            "Iteration 5 Abs. error 2.1",
                            "CALCULATED APPARENT RESISTIVITY AND CHARGEABILITY",
                            "1 0 0 10 0 51.5 9.9",
                            "2 0 0 10 0 20 0 61.5 7.6"});
  if (complete) text += lines({"3 0 0 10 0 20 0 30 0 71.5 8.6"});
  return text;
}

TEST(InversionResultFile, Res2dinvGeneralArrayDataAndCalculatedBlock) {
  const InversionResult r = decode2(res2d_result());
  const InversionResultHeader& h = r.header;
  EXPECT_EQ(h.ArrayCode, 11);
  EXPECT_EQ(h.SubArrayType, 0);
  EXPECT_FALSE(h.MeasuresResistance);
  EXPECT_TRUE(h.IpPresent);
  EXPECT_FALSE(h.ErrorsPresent);
  EXPECT_EQ(h.DatumCount, 3);
  EXPECT_EQ(h.NullIpCount, 1);
  ASSERT_EQ(r.data.size(), 3u);
  // Electrodes in file order: c = 2 fills C1 and P1, 3 fills C1, P1, P2, 4 all four.
  const std::vector<std::tuple<int32_t, int32_t, double, double, double>> expected{
      {2, 5, 10.0, 0.0, 51.5}, {3, 2, 20.0, 20.0, 61.5}, {4, 1, 30.0, 20.0, 71.5}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& [n, type, last_x, third_x, model] = expected[i];
    EXPECT_EQ(r.data[i].NumElectrodes, n) << i;
    EXPECT_EQ(r.data[i].SurveyType, type) << i;
    EXPECT_EQ(r.data[i].X[n - 1], last_x) << i;
    if (n > 2) {
      EXPECT_EQ(r.data[i].X[2], third_x) << i;
    }
    EXPECT_EQ(r.data[i].ValueModel, model) << i;
  }
  EXPECT_EQ(r.data[0].Z[0], 1.5);
  EXPECT_EQ(r.data[0].Z[1], 2.5);
  EXPECT_EQ(r.data[0].Value, 50.5);
  EXPECT_EQ(r.data[0].Ip, 999);
  EXPECT_EQ(r.data[0].IpModel, -999);  // a datum without IP takes no model IP
  EXPECT_EQ(r.data[1].Ip, 7.5);
  EXPECT_EQ(r.data[1].IpModel, 7.6);
  EXPECT_EQ(r.data[2].IpModel, 8.6);
}

TEST(InversionResultFile, MissingTrailingLinesReadAsZero) {
  const InversionResult r = decode2(res2d_result(false));
  EXPECT_EQ(r.data[1].ValueModel, 61.5);
  EXPECT_EQ(r.data[2].ValueModel, 0);
  EXPECT_EQ(r.data[2].IpModel, 0);
}

TEST(InversionResultFile, Res2dinvErrorEstimatesAndTextAfterTheArrayCode) {
  // Text after the array code: the very next line is the measurement type.
  const std::string text = lines({"Errors", "1.0", "11 general array", "0", "1", "1", "0", "0",
                                  "Error estimate for data present", "Type of error estimate", "0",
                                  "4 0 0 10 0 20 0 30 0 0.25 0.01", "CALCULATED RESISTANCE",
                                  "1 0 0 10 0 20 0 30 0 0.26"});
  const InversionResult r = decode2(text);
  EXPECT_TRUE(r.header.MeasuresResistance);
  EXPECT_TRUE(r.header.ErrorsPresent);
  EXPECT_FALSE(r.header.IpPresent);
  ASSERT_EQ(r.data.size(), 1u);
  EXPECT_EQ(r.data[0].Value, 0.25);
  EXPECT_EQ(r.data[0].ValueError, 0.01);
  EXPECT_EQ(r.data[0].ValueModel, 0.26);
}

TEST(InversionResultFile, PublicGeneralArrayHeaderWithIp) {
  std::ifstream file(kestrine::testing::testdata("resipy-examples/res2dinv-ipgeneral.dat"),
                     std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  std::string text = bytes.str();
  // The result file repeats the data section; the calculated block follows it.
  text += "CALCULATED APPARENT RESISTIVITY\r\n";
  for (int i = 1; i <= 228; ++i)
    text += std::to_string(i) + " 0 0 0 0 0 0 0 0 " + std::to_string(i) + ".5 " +
            std::to_string(i) + ".25\r\n";
  const InversionResult r = decode2(text);
  EXPECT_EQ(r.header.ArrayCode, 11);
  EXPECT_EQ(r.header.SubArrayType, 0);
  EXPECT_FALSE(r.header.MeasuresResistance);
  EXPECT_EQ(r.header.DatumCount, 228);
  EXPECT_TRUE(r.header.IpPresent);
  EXPECT_FALSE(r.header.ErrorsPresent);
  ASSERT_EQ(r.data.size(), 228u);
  // Row 1: "4 1.00 0.00 0.00 0.00 2.00 0.00 3.00 0.00 13.301 12.5858".
  EXPECT_EQ(r.data[0].NumElectrodes, 4);
  EXPECT_EQ(r.data[0].X[0], 1.0);
  EXPECT_EQ(r.data[0].X[1], 0.0);
  EXPECT_EQ(r.data[0].X[3], 3.0);
  EXPECT_EQ(r.data[0].Value, 13.301);
  EXPECT_EQ(r.data[0].Ip, 12.5858);
  EXPECT_EQ(r.data[0].ValueModel, 1.5);
  EXPECT_EQ(r.data[0].IpModel, 1.25);
  EXPECT_EQ(r.data[227].Value, 3.624);
  EXPECT_EQ(r.data[227].ValueModel, 228.5);
}

TEST(InversionResultFile, Res3dinvGridForms) {
  const std::string data =
      lines({"11", "0", "Type of measurement (0=app. resistivity,1=resistance)", "0", "1",
             "4 0 0 10 0 20 0 30 0 100"});
  // Line by line: ny groups of one line and nx lines.
  const std::string by_line = lines({"T", "2", "2", "Nonuniform", "Grid given line by line", "y 0",
                                     "0", "10", "y 10", "0", "10"}) +
                              data;
  // The token form, with the tokens spread over lines, and the "geometric" form of the
  // array code line.
  const std::string tokens = lines({"T", "3", "2", "Trapezoidal", "X-location", "0", "10 20",
                                    "Y-location", "0 10", "with geometric factor", "ignored"}) +
                             data;
  for (const std::string& text : {by_line, tokens}) {
    const InversionResult r = decode3(text);
    EXPECT_EQ(r.header.ArrayCode, 11);
    ASSERT_EQ(r.data.size(), 1u);
    EXPECT_EQ(r.data[0].X[3], 30);
    EXPECT_EQ(r.data[0].Value, 100);
  }
}

TEST(InversionResultFile, Res3dinvArrayLinesAndPointElectrodes) {
  // A caption line "TYPE ..." before the measurement type; "1" means resistances.
  InversionResult r = decode3(res3d_grid() + lines({"11", "0",
                                                    "Type of data (0=apparent "
                                                    "resistivity,1=resistance)",
                                                    "1", "1", "2 5 6 7 8 0.5"}));
  EXPECT_TRUE(r.header.MeasuresResistance);
  EXPECT_EQ(r.data[0].SurveyType, 5);
  EXPECT_EQ(r.data[0].Y[1], 8);

  // A standard array code: its own layout, and the code as measurement type.
  r = decode3(res3d_grid() + lines({"6", "1", "1 2 3 4 5 6 42"}));
  EXPECT_EQ(r.header.SubArrayType, 6);
  EXPECT_FALSE(r.header.MeasuresResistance);
  EXPECT_EQ(r.data[0].NumElectrodes, 3);
  EXPECT_EQ(r.data[0].SurveyType, 2);
  EXPECT_EQ(r.data[0].Value, 42);

  // Point electrodes, compressed (m lines) and long form (3m lines), with buried ones.
  const std::string head = res3d_grid() + lines({"11", "0", "Type", "0"});
  const std::string compressed =
      head + lines({"Point electrodes present", "Number of point electrodes", "2",
                    "Subsurface point electrodes present", "Compressed format used", "1 0 0 -5",
                    "2 10 0 -5", "1", "4 0 0 -5 10 0 -5 20 0 0 30 0 0 77"});
  const std::string long_form =
      head + lines({"Point electrodes present", "Number of point electrodes", "2",
                    "Subsurface point electrodes present", "1", "0 0", "-5", "2", "10 0", "-5", "1",
                    "4 0 0 -5 10 0 -5 20 0 0 30 0 0 77"});
  for (const std::string& text : {compressed, long_form}) {
    r = decode3(text);
    EXPECT_TRUE(r.header.SubsurfaceElectrodes);
    ASSERT_EQ(r.data.size(), 1u);
    EXPECT_EQ(r.data[0].Z[1], -5);
    EXPECT_EQ(r.data[0].X[3], 30);
    EXPECT_EQ(r.data[0].Value, 77);
  }
}

TEST(InversionResultFile, Res3dinvCalculatedBlocksAndPositions) {
  // The second datum has no IP: it takes no token of the calculated IP block. Missing
  // "IP present" would have left the first data line to be read again.
  const std::string text = res3d_general(
      {"4 0 0 10 0 20 0 30 0 100 5", "4 0 5 10 5 20 5 30 5 200 999", "2 0 9 10 9 300 6"}, true,
      lines({"Iteration 3", "CALCULATED APPARENT RESISTIVITY", "101 201", "301",
             "CALCULATED CHARGEABILITY", "5.5 6.5", "Error distribution", "a", "b",
             "4 1 1 11 1 21 1 31 1", "4 2 2 12 2 22 2 32 2", "2 3 3 13 3"}));
  InversionResult r = decode3(text, {.tx_infinite = true, .fixed_tx_electrode = 0});
  ASSERT_EQ(r.data.size(), 3u);
  EXPECT_EQ(r.header.NullIpCount, 1);
  EXPECT_EQ(r.data[0].ValueModel, 101);
  EXPECT_EQ(r.data[2].ValueModel, 301);
  EXPECT_EQ(r.data[0].IpModel, 5.5);
  EXPECT_EQ(r.data[1].IpModel, -999);
  EXPECT_EQ(r.data[2].IpModel, 6.5);
  // The fixed C2 made pole-dipole data; the position block gives back all electrodes.
  EXPECT_EQ(r.data[0].SurveyType, 2);
  EXPECT_EQ(r.data[0].NumElectrodes, 4);
  EXPECT_EQ(r.data[0].X[3], 31);
  EXPECT_EQ(r.data[1].Y[0], 2);
}

TEST(InversionResultFile, FixedElectrodesAtInfinity) {
  struct Case {
    FixedElectrodes fixed;
    int32_t electrodes, survey_type;
    std::vector<double> x;
  };
  const std::vector<Case> cases{
      {{.tx_infinite = true, .fixed_tx_electrode = 0}, 3, 2, {1, 3, 4}},  // C2 fixed
      {{.tx_infinite = true, .fixed_tx_electrode = 1}, 3, 2, {2, 3, 4}},  // C1 fixed
      {{.rx_infinite = true, .fixed_rx_electrode = 0}, 3, 2, {1, 2, 3}},  // P2 fixed
      {{.rx_infinite = true, .fixed_rx_electrode = 1}, 3, 2, {1, 2, 4}},  // P1 fixed
      {{}, 4, 1, {1, 2, 3, 4}},
  };
  const std::string text = res3d_general({"4 1 0 2 0 3 0 4 0 100"}, false, "");
  for (const Case& c : cases) {
    const InversionResult r = decode3(text, c.fixed);
    const InversionResultDatum& d = r.data.at(0);
    EXPECT_EQ(d.NumElectrodes, c.electrodes);
    EXPECT_EQ(d.SurveyType, c.survey_type);
    EXPECT_EQ(std::vector<double>(d.X.begin(), d.X.begin() + d.NumElectrodes), c.x);
  }
}

TEST(InversionResultFile, ListingLine) {
  InversionResultDatum d;
  d.NumElectrodes = 2;
  d.X = {250, 260, 0, 0};
  d.Y = {-100, -100.004, 0, 0};
  d.Value = 12.346;
  d.ValueModel = 13;
  d.Ip = 4.5;
  d.IpModel = 4.25;
  EXPECT_EQ(inversion_listing_line(d, true, false),
            "    250.00   -100.00    260.00   -100.00     12.35     13.00      4.50      4.25");
  EXPECT_EQ(inversion_listing_line(d, false, true).substr(0, 20), "   -100.00    250.00");
  d.Ip = 999;
  EXPECT_THAT(inversion_listing_line(d, true, false), ::testing::EndsWith("         *         *"));
  // A map coordinate as wide as its column, or wider, stands whole after a blank.
  d.X = {6543210.125, -12345678.5, 0, 0};
  EXPECT_TRUE(inversion_listing_line(d, true, false)
                  .starts_with(" 6543210.13   -100.00 -12345678.50   -100.00"));
}

class InversionResultReaderTest : public InversionReaderTest {};

TEST_F(InversionResultReaderTest, HeaderRefusalsListNothing) {
  const std::string bad_x =
      "You have supplied an invalid resinv3d file as the number of X cells is invalid";
  const std::string bad_y =
      "You have supplied an invalid resinv3d file as the number of Y cells is invalid";
  const std::string bad = "You have supplied an valid resinv3d file";
  const std::vector<std::pair<std::string, std::string>> cases{
      {res3d_grid("0"), bad_x},
      {res3d_grid("cells"), bad_x},
      {res3d_grid("3", "-1"), bad_y},
      {res3d_grid("3", "2", "Uniform"), bad},
      {res3d_grid() + lines({"Array", "0"}), bad},
      {res3d_grid() + lines({"11", "0", "Type of measurement", ""}), bad},
  };
  for (const auto& [text, message] : cases) {
    prompt_->clear();
    import_window_state().text_pane.clear();
    const ReaderCall call = read(107, text);
    EXPECT_EQ(call.status, -1);
    EXPECT_EQ(call.reading_counter, 55);
    EXPECT_EQ(pane(), "");
    ASSERT_EQ(prompt_->shown().size(), 1u) << message;
    EXPECT_EQ(prompt_->shown()[0].text, message);
  }
}

// An array code or sub-array type no 32-bit whole number holds (1e13, 1e40 are seen) is
// refused as any other code the reader cannot take; so is a count of point electrodes
// beyond every file.
TEST_F(InversionResultReaderTest, CodesBeyondAWholeNumberAreRefused) {
  const std::string bad3 = "You have supplied an valid resinv3d file";
  const std::string bad2 = "You have supplied an valid resinv2d file";
  const std::string general3 = lines({"Type of measurement", "0", "1", "4 0 0 10 0 20 0 30 0 100"});
  const std::string general2 = lines({"Type of measurement (0=app. resistivity,1=resistance)", "0",
                                      "1", "4 0 0 10 0 20 0 30 0 100"});
  const struct {
    int32_t type;
    std::string text;
    std::string message;
  } cases[] = {
      {107, res3d_grid() + lines({"1e13", "0"}) + general3, bad3},
      {107, res3d_grid() + lines({"1e40", "0"}) + general3, bad3},
      {107, res3d_grid() + lines({"inf", "0"}) + general3, bad3},
      {107, res3d_grid() + lines({"11", "1e40"}) + general3, bad3},
      {107, res3d_grid() + lines({"11", "-1e13"}) + general3, bad3},
      {106, lines({"Test line", "1.0", "1e13", "0"}) + general2, bad2},
      {106, lines({"Test line", "1.0", "11", "1e40"}) + general2, bad2},
      {107,
       res3d_grid() + lines({"11", "0", "Type", "0", "Point electrodes present",
                             "Number of point electrodes", "1e300", "Compressed format used"}),
       "The number of point electrodes is not valid: 1e300"},
  };
  for (const auto& c : cases) {
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    const ReaderCall call = read(c.type, c.text);
    EXPECT_EQ(call.status, -1) << c.text;
    ASSERT_EQ(prompt_->shown().size(), 1u) << c.text;
    EXPECT_THAT(prompt_->shown()[0].text, HasSubstr(c.message)) << c.text;
  }
}

TEST_F(InversionResultReaderTest, StandardArrayRes2dinvIsRefusedAtOnce) {
  // Standard layouts: x, a, n and the value per line, no "Type of measurement" line; a
  // general-array file without one cannot say what its values are.
  std::string data;
  for (int i = 0; i < 40; ++i) data += std::to_string(i) + ".0 1.0 1 100.5\r\n";
  const struct {
    std::string header;
    std::string says;
  } cases[] = {
      {lines({"anomalies", "1.0", "3", "40", "1", "0"}),
       "dipole-dipole data in the standard-array layout (array code 3)"},
      {lines({"pp", "1.0", "2", "Remote electrodes included", "C2 remote electrode X, Y and Z",
              "-25.000,10.000,0.0", "40", "1", "0"}),
       "pole-pole data with remote electrodes in the standard-array layout (array code 2)"},
      {lines({"odd", "1.0", "9", "40", "1", "0"}),
       "its data in the standard-array layout (array "
       "code 9)"},
      {lines({"general", "1.0", "11", "0", "40", "1", "0"}),
       "general-array file reaches its data without a \"Type of measurement\""},
  };
  for (const auto& c : cases) {
    prompt_->clear();
    const ReaderCall call = read(106, c.header + data);
    EXPECT_EQ(call.status, -1) << c.says;
    ASSERT_EQ(prompt_->shown().size(), 1u) << c.says;
    EXPECT_THAT(prompt_->shown()[0].text, HasSubstr(c.says));
    EXPECT_THAT(prompt_->shown()[0].text, ::testing::Not(HasSubstr("resinv3d")));
    EXPECT_EQ(pane(), "");
  }
}

// The general-array header as multi-gradient files write it ("Type of data", sub-array
// 15), and without its sub-array line.
TEST(InversionResultFile, GeneralArrayHeaderForms) {
  const std::string data = lines({"4 -80 0 64 0 -64 0 -48 0 107.25", "0", "0"});
  const struct {
    std::string header;
    int32_t sub_array;
    bool resistance;
  } cases[] = {
      {lines({"MG", "2.0", "11", "15", "Type of data(0=apparent resistivity,1=resistance)", "0",
              "1", "2", "0"}),
       15, false},
      {lines({"MG", "2.0", "11", "Type of measurement (0=app. resistivity,1=resistance)", "1", "1",
              "2", "0"}),
       0, true},
  };
  for (const auto& c : cases) {
    const InversionResult r = decode2(c.header + data);
    EXPECT_EQ(r.header.ArrayCode, 11);
    EXPECT_EQ(r.header.SubArrayType, c.sub_array);
    EXPECT_EQ(r.header.MeasuresResistance, c.resistance);
    ASSERT_EQ(r.data.size(), 1u);
    EXPECT_EQ(r.data[0].NumElectrodes, 4);
    EXPECT_EQ(r.data[0].X[0], -80);
    EXPECT_EQ(r.data[0].X[3], -48);
    EXPECT_EQ(r.data[0].Value, 107.25);
  }
}

TEST_F(InversionResultReaderTest, ScanListsEveryDatumAndCountsThem) {
  const ReaderCall call = read(106, res2d_result());
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 3);
  EXPECT_EQ(prompt_->shown().size(), 0u);
  EXPECT_EQ(pane(),
            "      0.00      0.00     10.00      0.00     50.50     51.50         *         *\r\n"
            "      0.00      0.00     10.00      0.00     20.00      0.00     60.50     61.50      "
            "7.50      7.60\r\n"
            "      0.00      0.00     10.00      0.00     20.00      0.00     30.00      0.00     "
            "70.50     71.50      8.50      8.60\r\n");
  EXPECT_EQ(import_state().import_pane_buffer, "");
  EXPECT_EQ(import_options().import_data_type_name, "Time Domain");

  const ReaderCall empty = read(107, res3d_general({}, false, ""));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.reading_counter, 0);
}

TEST_F(InversionResultReaderTest, NullIpQuestionInRes3dinvResults) {
  const std::string text = res3d_general({"4 0 0 10 0 20 0 30 0 100 999"}, true,
                                         lines({"CALCULATED APPARENT RESISTIVITY", "101"}));
  prompt_->queue_answer(Answer::No);
  ReaderCall call = read(107, text);
  EXPECT_EQ(call.status, -1);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].buttons, Buttons::YesNo);
  EXPECT_EQ(prompt_->shown()[0].text,
            "The import of Brask inversion data with null IP values may not work correctly for "
            "older versions of resinv3d.\rSelect Yes if you wish to continue as res values will "
            "be correct.");
  EXPECT_EQ(pane(), "");

  prompt_->queue_answer(Answer::Yes);
  call = read(107, text);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_THAT(pane(), HasSubstr("    100.00    101.00         *         *\r\n"));
}

TEST_F(InversionResultReaderTest, UndecodableDataEndTheRead) {
  struct Case {
    std::string data_line;
    std::string says;
  };
  const std::vector<Case> cases{
      {"5 0 0 10 0 20 0 30 0 40 0 100",
       "Datum 2 on line 17 gives an electrode count of 5; a datum has 2 to 4 electrodes"},
      // Fewer than two electrodes would take the value for a position.
      {"1 0 0 13.301", "Datum 2 on line 17 gives an electrode count of 1"},
      {"4 0 0 10 0 20 0 30 0 abc", "not a number"},
      // A position of nan or inf is refused where the file is read, with its line.
      {"4 0 nan 10 0 20 0 30 0 100", "Field 3 of datum 2 on line 17 is not a finite number: nan"},
      {"4 0 0 10 0 20 0 30 inf 100", "Field 9 of datum 2 on line 17 is not a finite number: inf"},
      {"4 -infinity 0 10 0 20 0 30 0 100",
       "Field 2 of datum 2 on line 17 is not a finite number: -infinity"},
      {"nan 0 0 10 0 20 0 30 0 100", "Field 1 of datum 2 on line 17 is not a finite number: nan"},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    const ReaderCall call =
        read(107, res3d_general({"4 0 0 10 0 20 0 30 0 100", c.data_line}, false, ""));
    EXPECT_EQ(call.status, -1);
    ASSERT_EQ(prompt_->shown().size(), 1u);
    EXPECT_EQ(prompt_->shown()[0].title, "An error occurred decoding line 7");
    EXPECT_EQ(prompt_->shown()[0].buttons, Buttons::OkCancel);
    EXPECT_THAT(prompt_->shown()[0].text, HasSubstr(c.says));
  }
  // A file that stops before its data does.
  prompt_->clear();
  prompt_->queue_answer(Answer::Ok);
  std::string cut = res3d_general({"4 0 0 10 0 20 0 30 0 100"}, false, "");
  cut.replace(cut.find("\r\n1\r\n"), 5, "\r\n3\r\n");
  EXPECT_EQ(read(107, cut).status, -1);
  EXPECT_THAT(prompt_->shown().at(0).text, HasSubstr("1 of 3 data lines"));
}

TEST_F(InversionResultReaderTest, PaneTakesTheListingInBlocks) {
  const std::string line(100, 'x');
  for (int i = 0; i < 40; ++i) append_to_pane_buffer(line);
  EXPECT_EQ(pane(), "");
  append_to_pane_buffer(line);  // 41 x 102 characters: over 4096
  EXPECT_EQ(pane().size(), 41u * 102u);
  EXPECT_EQ(import_state().import_pane_buffer, "");
  append_to_pane_buffer("last");
  flush_pane_buffer();
  EXPECT_THAT(pane(), ::testing::EndsWith("last\r\n"));
}

}  // namespace
}  // namespace orvex::import::testing
