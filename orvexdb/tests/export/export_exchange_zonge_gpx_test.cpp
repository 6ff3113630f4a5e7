// The Zonge AVG and GPX writers of the exchange export: the lines of a reading in time
// and frequency domain, the AVG header of a line, the GPX positions, tokens, frequency
// and window fields with the transmitter number, the survey types GPX refuses, and whole
// files through the export.
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/output_writer_table.h"
#include "export/exchange/gpx_files.h"
#include "export/exchange/zonge_avg_files.h"
#include "export/output_dispatch.h"

#include "db/readings/array_types.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

LineEntry avg_reading(int32_t windows) {
  LineEntry e;
  e.C1 = 100, e.C2 = 75, e.P1 = 125, e.P2 = 150;
  e.NLevel = 1;
  e.TransmitterCurrent = 1500;
  e.FormedResistivity = 123.4;
  e.Mx = -9999;
  e.window_table = WindowTable(windows);
  return e;
}

processing::TimeWindowSet avg_windows(std::vector<float> centres, std::vector<float> widths,
                                      float first_delay) {
  processing::TimeWindowSet w;
  processing::set_windows(w, std::move(centres), std::move(widths));
  w.FirstDelay = first_delay;
  return w;
}

const std::string kAvgPrefix = " 2     100.00    125.00    112.50   1.0";

TEST(ExchangeZongeLines, TimeDomainLinesRunFromTheFirstDelay) {
  LineEntry e = avg_reading(3);
  e.Mx = 12.34, e.SD = 1.25, e.PrimaryVoltage = 55.5;
  e.window_table(1, 1) = 1.5f, e.window_table(2, 1) = -9999, e.window_table(3, 1) = 0.375f;
  const std::vector<std::string> lines =
      avg_time_lines(e, avg_windows({130, 150, 180}, {20, 20, 40}, 120));
  // The reading's own metal factor (1000 Mx / resistivity), deviation and voltage.
  const std::string head =
      kAvgPrefix + " 0.000 1.500    1.2340e+2     12.34      100.00   1.25  55.500";
  // A window without a value is missing, as Zonge files mark it.
  EXPECT_EQ(lines,
            (std::vector<std::string>{head + "    120.0      1.5", head + "    140.0        *",
                                      head + "    170.0      0.4"}));
}

// What a reading lacks is "*": its IP when only the IP is rejected (the finished entry
// holds the missing markers), its voltage, its resistivity and the metal factor of
// either; the current keeps every digit.
TEST(ExchangeZongeLines, MissingValuesAndSmallCurrents) {
  struct Case {
    const char* name;
    double rho, mx, vp, sd;
    float milliamperes;
    const char* values;  // from the current to the voltage
    const char* decay;
  };
  const Case cases[] = {
      {"ip_rejected", 123.4, -99999, 55.5, 1.25, 5,
       " 0.005    1.2340e+2         *           *   1.25  55.500", "        *"},
      {"no_voltage", -99999, 8, -9999, -9999, 41.906f,
       " 0.041906            *      8.00           *      *       *", "      2.0"},
      {"many_amperes", 250, 5, 1000, 0.5, 12345.5f,
       " 12.3455    2.5000e+2      5.00       20.00   0.50 1000.00", "      2.0"},
  };
  for (const Case& c : cases) {
    LineEntry e = avg_reading(1);
    e.FormedResistivity = c.rho, e.Mx = c.mx, e.PrimaryVoltage = c.vp, e.SD = c.sd;
    e.TransmitterCurrent = c.milliamperes;
    e.window_table(1, 1) = c.mx > -9999 ? 2.0f : -9999.0f;
    const std::vector<std::string> lines = avg_time_lines(e, avg_windows({130}, {20}, 130));
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0], kAvgPrefix + " 0.000" + c.values + "    130.0" + c.decay) << c.name;
  }
}

TEST(ExchangeZongeLines, FrequencyLinesWithAmplitudeAndPhase) {
  LineEntry e = avg_reading(2);
  e.window_table(1, 1) = 0.002f, e.window_table(1, 2) = -0.0001f, e.window_table(1, 3) = 150.5f;
  e.window_table(2, 1) = -0.002f, e.window_table(2, 2) = -0.0001f, e.window_table(2, 3) = -9999;
  e.Component = "Ey";
  const processing::TimeWindowSet w = avg_windows({0.125f, 1024}, {0, 0}, 0.125f);
  EXPECT_EQ(
      avg_frequency_line(e, w, 1, false),
      kAvgPrefix +
          " 0.125   Ex 1.500   2.0025E+00     -50.0   2.0000E+00  -1.0000E-01    0.01    0.1");
  // With both parts negative the phase is a whole turn on; a frequency wider than its
  // cell loses its decimals, not its digits.
  EXPECT_EQ(
      avg_frequency_line(e, w, 2, false),
      kAvgPrefix +
          "  1024   Ex 1.500   2.0025E+00    3191.6  -2.0000E+00  -1.0000E-01    0.01    0.1");
  // The CSEM variant: the reading's component and the frequency's apparent resistivity.
  EXPECT_EQ(avg_frequency_line(e, w, 1, true),
            kAvgPrefix +
                " 0.125   Ey 1.500   150.500   2.0025E+00     -50.0   2.0000E+00  -1.0000E-01    "
                "0.01    0.1");
  // A frequency without a value has its four values missing, never the marker's.
  e.window_table(1, 1) = e.window_table(1, 2) = -9999;
  EXPECT_EQ(
      avg_frequency_line(e, w, 1, false),
      kAvgPrefix +
          " 0.125   Ex 1.500            *         *            *            *    0.01    0.1");
  EXPECT_EQ(avg_frequency_line(e, w, 2, true).substr(kAvgPrefix.size() + 17, 10), "         *");
  EXPECT_EQ(avg_frequency_lines(e, w, 2, true).size(), 1u);
  EXPECT_EQ(avg_frequency_lines(e, w, 1, false).size(), 2u);
}

TEST(ExchangeZongeLines, HeadingsAndWideValues) {
  EXPECT_EQ(avg_spacing_line(25), "$ ASPACE=25.0m");
  EXPECT_EQ(avg_heading_line(1, 1).substr(0, 40), "skp       Tx        Rx     PltPt   NSp  ");
  EXPECT_NE(avg_heading_line(2, 10).find("Curr    AppRho    Amplitude"), std::string::npos);
  EXPECT_NE(avg_heading_line(2, 1).find("Curr    Amplitude"), std::string::npos);
  LineEntry e = avg_reading(1);
  e.C1 = 1234567.891;
  EXPECT_EQ(avg_reading_prefix(e).substr(0, 13), " 2  1234567.9");
}

// ---- GPX lines -----------------------------------------------------------------------

LineEntry gpx_reading(double c1, double c2, double p1, double p2, int32_t windows = 10) {
  LineEntry e;
  e.C1 = c1, e.C2 = c2, e.P1 = p1, e.P2 = p2;
  e.RxLineNumber = 1200;
  e.NLevel = 2;
  e.SelfPotential = 1.5, e.PrimaryVoltage = 100, e.Mx = 5, e.FormedResistivity = 123.456,
  e.SD = 0.25;
  e.TxFreq = 0.125f, e.TransmitterCurrent = 1500, e.RxDipole = 25;
  e.TxLine = "1200N";
  e.window_table = WindowTable(windows);
  for (int32_t i = 1; i <= windows; ++i) e.window_table(i, 1) = static_cast<float>(i);
  return e;
}

std::string gpx_line(const LineEntry& e, int32_t type, int32_t windows = 10) {
  GpxTransmitters t;
  return gpx_reading_line(e, type, windows, t);
}

TEST(ExchangeGpxLines, FieldsOfADipoleDipoleReading) {
  EXPECT_EQ(gpx_line(gpx_reading(100, 75, 50, 25), 1),
            "1,100.00,25.00,0.125,1.50,25,D-D,2,1.500,100.000,5.00,123.456,0.2500,"
            "1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00,9.00,10.00,0,0,0");
  const std::string forward = gpx_line(gpx_reading(0, 25, 50, 75), 1);
  EXPECT_EQ(forward.substr(0, 13), "1,25.00,50.00");
  // Fifteen windows: every value, no padding.
  const std::string fifteen = gpx_line(gpx_reading(0, 25, 50, 75, 15), 1, 15);
  EXPECT_EQ(fifteen.substr(fifteen.size() - 24), ",12.00,13.00,14.00,15.00");
}

TEST(ExchangeGpxLines, PositionsFrequencyAndTokensByArray) {
  LineEntry e = gpx_reading(100, 75, 50, 25);
  const struct {
    int32_t type;
    const char* positions;
    const char* token;
  } arrays[] = {{2, "100.00,25.00", ",P-D,2,"},
                {8, "100.00,50.00", ",D-P,2,"},
                {5, "100.00,50.00", ",P-P,2,"},
                {7, "100.00,50.00", ",P-P,2,"}};
  for (const auto& a : arrays) {
    const std::string l = gpx_line(e, a.type);
    EXPECT_EQ(l.substr(2, 12), a.positions) << a.type;
    EXPECT_NE(l.find(a.token), std::string::npos) << a.type << " " << l;
  }
  // Forward pole arrays take the transmitter station as the near electrode.
  EXPECT_EQ(gpx_line(gpx_reading(0, 25, 50, 75), 2).substr(2, 10), "0.00,50.00");
  // Gradient: the receiver station along a north line, the line number first on an
  // east line; a fixed level.
  EXPECT_EQ(gpx_line(e, 3).substr(0, 22), "1,50.00,1200.00,0.125,");
  EXPECT_NE(gpx_line(e, 3).find(",GRD,1,"), std::string::npos);
  e.TxLine = "500E";
  EXPECT_EQ(gpx_line(e, 3).substr(0, 15), "1,1200.00,50.00");
  // No transmitter frequency: the fixed text with its blank.
  e = gpx_reading(100, 75, 50, 25);
  e.TxFreq = 0;
  EXPECT_EQ(gpx_line(e, 1).substr(0, 28), "1,100.00,25.00, 0.125,1.50,2");
  e.TxFreq = -1;
  EXPECT_EQ(gpx_line(e, 1).substr(14, 7), ", 0.125");
}

TEST(ExchangeGpxLines, TheTransmitterNumberGrowsAtEachChange) {
  GpxTransmitters t;
  std::vector<std::string> numbers;
  for (double c1 : {100.0, 100.0, 200.0, 100.0, 100.004}) {
    const std::string l = gpx_reading_line(gpx_reading(c1, c1 - 25, c1 + 25, c1 + 50), 1, 10, t);
    numbers.push_back(l.substr(0, l.find(',')));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "1", "2", "3", "4"}));
}

TEST(ExchangeGpxLines, ArraysOutsideTheLineArraysAreRefused) {
  for (int32_t type : {1, 2, 3, 5, 7, 8}) EXPECT_EQ(gpx_refusal(type, 10), "") << type;
  EXPECT_NE(gpx_refusal(12, 10).find("; survey type 12 readings cannot be written"),
            std::string::npos);
  for (int32_t type : {6, 9, 10, 11, 12}) {
    if (type < 12) {
      EXPECT_NE(gpx_refusal(type, 10).find("; " + db::array_type_name(type) +
                                           " readings cannot be written"),
                std::string::npos)
          << type;
    }
    GpxTransmitters t;
    EXPECT_THROW(gpx_reading_line(gpx_reading(0, 25, 50, 75), type, 10, t), OutputError) << type;
  }
}

// ---- Whole files ---------------------------------------------------------------------

class ExchangeAvgGpxFilesTest : public ExchangeTest {
 protected:
  OutputStatus export_code(Code code,
                           const std::optional<std::pair<std::string, std::string>>& pair) {
    test_options().format_code = code_number(code);
    return run_exchange_export(request_for(pair), exchange_writer_table());
  }
};

TEST_F(ExchangeAvgGpxFilesTest, AZongeLineFile) {
  reading("100N", "100N", 0, {{"TransmitterCurrent", Value(5.0)}});
  reading("100N", "100N", 100, {{"UseIP", Value(false)}});
  test_options().use_elevations = 0;
  prompt_->queue_input("Line_100N.avg");
  ASSERT_EQ(export_code(Code::Zonge, std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<std::string> lines = file_lines(out / "Line_100N.avg");
  ASSERT_EQ(lines.size(), 3u + 2u * 3u);
  EXPECT_EQ(lines[0], "\\ " + title() + " Mx start = 15 Mx end = 25");
  EXPECT_EQ(lines[1], "$ ASPACE=25.0m");
  EXPECT_EQ(lines[2], avg_heading_line(1, 1));
  // The first delay of 10 ms is the first time; windows of 10 ms follow.
  EXPECT_EQ(lines[3].substr(0, 39), " 2       0.00     25.00     12.50   1.0");
  EXPECT_EQ(lines[3].substr(lines[3].size() - 17, 8), "    10.0");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 17, 8), "    30.0");
  EXPECT_EQ(lines[6].substr(0, 13), " 2     100.00");
  for (std::size_t k = 3; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), lines[3].size());
  // The fields of the lines by the heading's names: the current of 5 mA keeps its
  // value; the reading whose IP alone is rejected keeps its resistivity and has "*" for
  // its chargeability, metal factor and decay.
  const auto rows = rows_by_name(lines, 2);
  const auto& used = rows.at(0);
  const auto& rejected = rows.at(3);
  EXPECT_EQ(used.at("Amps"), "0.005");
  EXPECT_EQ(rejected.at("Amps"), "1.000");
  EXPECT_NE(used.at("Nwmnt-Chg"), "*");
  EXPECT_NE(used.at("MetalFactor"), "*");
  EXPECT_NE(used.at("Decay"), "*");
  // The resistivity is formed from Vp / I: the current of 5 mA gives 200 times that of 1 A.
  EXPECT_NEAR(number_in_file(used.at("App.Resist.")),
              200 * number_in_file(rejected.at("App.Resist.")), 1);
  EXPECT_EQ(rejected.at("Nwmnt-Chg"), "*");
  EXPECT_EQ(rejected.at("MetalFactor"), "*");
  EXPECT_EQ(rejected.at("Decay"), "*");
  EXPECT_EQ(rejected.at("%V/Vp"), "0.50");
  EXPECT_EQ(rejected.at("Vp;V/Vp"), "100.000");
}

// "Resistivity Only": a time-domain line writes each reading once with its resistivity
// and "*" for its IP and decay; frequency-domain AVG lines hold no resistivity, so the
// press is refused with what to choose, before any file is made.
TEST_F(ExchangeAvgGpxFilesTest, AResistivityOnlyZongeLine) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100, {{"ApparentResistivity", Value(250.0)}});
  test_options().use_elevations = 0;
  window.controls.output_data.index = 1;  // "Resistivity Only"
  prompt_->queue_input("Line_100N.avg");
  ASSERT_EQ(export_code(Code::Zonge, std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<std::string> lines = file_lines(out / "Line_100N.avg");
  ASSERT_EQ(lines.size(), 3u + 2u);
  const auto rows = rows_by_name(lines, 2);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    EXPECT_NE(row.at("App.Resist."), "*");
    for (const char* none : {"Nwmnt-Chg", "MetalFactor", "Time", "Decay"})
      EXPECT_EQ(row.at(none), "*") << none;
    EXPECT_EQ(row.at("Vp;V/Vp"), "100.000");
  }
  EXPECT_EQ(rows[0].at("Tx"), "0.00");
  EXPECT_EQ(rows[1].at("Tx"), "100.00");
  EXPECT_EQ(lines[3].size(), lines[4].size());

  fs::remove_all(out);
  fs::create_directories(out);
  test_choices().condition.current_data_type = 2;
  db().Execute("UPDATE [Readings Data Table] SET DataType = 2");
  prompt_->clear();
  const OutputWriter& zonge = *find_output_writer(Code::Zonge);
  EXPECT_EQ(zonge.write(zonge, request_for(std::make_pair("100N", "100N"))), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{std::string(kZongeFrequencyResistivityRefusal)});
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(ExchangeAvgGpxFilesTest, AGradientAllLinesAvgFileHasOneTitle) {
  test_choices().condition.current_survey_type = 3;
  reading("100N", "100N", 0, {{"SurveyType", Value(3)}});
  reading("200N", "200N", 0, {{"SurveyType", Value(3)}});
  test_options().use_elevations = 0;
  prompt_->queue_input((out / (database_base() + "_all.avg")).string());
  ASSERT_EQ(export_code(Code::Zonge, std::nullopt), OutputStatus::Written);
  const std::vector<std::string> all = file_lines(out / (database_base() + "_all.avg"));
  ASSERT_EQ(all.size(), 1u + 2u * (2u + 3u));
  EXPECT_EQ(all[0].rfind("\\ IP DATA FROM : ", 0), 0u);
  EXPECT_EQ(all[1], "$ ASPACE=25.0m");
  EXPECT_EQ(all[6], "$ ASPACE=25.0m");
  EXPECT_EQ(all[7], avg_heading_line(1, 3));
}

// GPX has no missing value of its own: a reading whose IP alone is rejected carries the
// program's missing markers for its Mx and windows, never windows of zero.
TEST_F(ExchangeAvgGpxFilesTest, AGpxReadingWhoseIpAloneIsRejected) {
  reading("100N", "100N", 0, {{"UseIP", Value(false)}});
  prompt_->queue_input("Line_100N.tdi");
  ASSERT_EQ(export_code(Code::Gpx, std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<std::string> lines = file_lines(out / "Line_100N.tdi");
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::string> fields;
  std::istringstream in(lines[0]);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  ASSERT_EQ(fields.size(), 13u + 13u);
  EXPECT_EQ(fields[10], "-99999.00");
  // Its resistivity stays: pi n (n + 1) (n + 2) a Vp / I of a dipole-dipole reading, n 1, a 25 m.
  EXPECT_NEAR(number_in_file(fields[11]), 3.14159265358979 * 6 * 25 * 100.0 / 1000.0, 1e-9);
  for (std::size_t w = 13; w < 16; ++w) EXPECT_EQ(fields[w], "-9999.00") << w;
}

TEST_F(ExchangeAvgGpxFilesTest, AGpxLineFileAndItsRefusals) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100);
  prompt_->queue_input("Line_100N.tdi");
  ASSERT_EQ(export_code(Code::Gpx, std::make_pair("100N", "100N")), OutputStatus::Written);
  const std::vector<std::string> lines = file_lines(out / "Line_100N.tdi");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 36), "1,-25.00,25.00,0.125,1.00,25,D-D,1,1");
  EXPECT_EQ(lines[1].substr(0, 2), "2,");
  // Three windows, padded to thirteen.
  std::size_t commas = 0;
  for (char c : lines[0]) commas += c == ',';
  EXPECT_EQ(commas, 12u + 13u);

  // Readings of an array GPX cannot place are refused before any file.
  fs::remove_all(out);
  fs::create_directories(out);
  prompt_->clear();
  test_choices().condition.current_survey_type = 11;
  test_options().format_code = code_number(Code::Gpx);
  OutputRequest r = request_for(std::make_pair("100N", "100N"));
  EXPECT_EQ(dispatch_output(Code::Gpx, r), OutputStatus::Failed);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred while outputting the data: " +
                                     gpx_refusal(11, 3)});
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace orvex::output
