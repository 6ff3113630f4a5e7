// TEM text files: the source, configuration, window-time and heading lines, the fixed
// columns and channels of a data line, and the line files and the file of all lines of
// an export.
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/line_query.h"
#include "export/exchange/tem_text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

TEST(ExchangeTemHeader, SourceAndConfigurationLines) {
  const double date = util::date_value(util::day_number(2012, 4, 3), 0.5);
  EXPECT_EQ(tem_source_line("/data/ survey.mdb", date),
            "EM DATA FROM : survey.mdb (TOrvexdb  V" + std::to_string(util::program_version.major) +
                "." + (util::program_version.minor < 10 ? "0" : "") +
                std::to_string(util::program_version.minor) + ") 03/04/2012");
  EXPECT_EQ(tem_config_line({"", 0, "nT/s", "100N", 0.1f, 100}),
            "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(nT/s) LINE:100N INITDELAY:0.100 RXAREA:100");
  EXPECT_EQ(tem_config_line({"", 0, "pV/Am^2", "MULTI", 0, 0.4f}),
            "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(pV/Am^2) LINE:MULTI INITDELAY:0.000 RXAREA:0");
}

TEST(ExchangeTemHeader, WindowTimesStandAboveTheirChannels) {
  processing::TimeWindowSet w;
  std::vector<float> centres, widths;
  for (int i = 1; i <= 30; ++i) {
    centres.push_back(static_cast<float>(10 * i) + 0.5f);
    widths.push_back(1);
  }
  processing::set_windows(w, centres, widths);
  const std::vector<std::string> lines = tem_window_lines(w);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 16 + 97), "/TIMESSTART(ms)=" + std::string(97, ' '));
  EXPECT_EQ(lines[1].substr(0, 14 + 99), "/TIMESEND(ms)=" + std::string(99, ' '));
  EXPECT_EQ(lines[2].substr(0, 17 + 96), "/TIMESCENTRE(ms)=" + std::string(96, ' '));
  // Every entry starts at column 114, 11 characters and a comma, none after the last.
  EXPECT_EQ(lines[0].substr(113, 24), "     10.000,     20.000,");
  EXPECT_EQ(lines[1].substr(113, 12), "     11.000,");
  EXPECT_EQ(lines[2].substr(113, 12), "     10.500,");
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].size(), 113u + 30u * 12u - 1u) << k;
    EXPECT_NE(lines[k].back(), ',');
  }
  EXPECT_EQ(lines[3].substr(0, 113),
            "LOOP COMP      LINE       STN     EAST     NORTH       RL      CURR      RAMP        "
            "FREQ      GAIN "
            "NSTACKS   NCH");
  EXPECT_EQ(lines[3].size(), 113u + 30u * 12u);
  EXPECT_EQ(lines[3].substr(113, 12), "         CH1");
  EXPECT_EQ(lines[3].substr(lines[3].size() - 12), "        CH30");
}

LineEntry tem_reading() {
  LineEntry e;
  e.Component = " Z ";
  e.PlotPoint = 25, e.C1X = 500, e.C1Y = 100, e.C1Z = 310.5;
  e.TransmitterCurrent = 5.5f, e.RampWidth = 0.0001f, e.TxFreq = 30, e.Gain = 1, e.RepeatCount = 16;
  e.window_table = WindowTable(3);
  e.window_table(1, 1) = 0.001234f;
  e.window_table(2, 1) = -1.0e32f;
  e.window_table(3, 1) = -2.5e-7f;
  return e;
}

TEST(ExchangeTemData, TheColumnsOfAReading) {
  const std::string l = tem_data_line(tem_reading(), "100N", 3, kStarNullText);
  EXPECT_EQ(l.substr(0, 113),
            "1       Z      100N      25.0    500.0     100.0    310.5     5.500  0.000100      "
            "30.000     1.000      16     3");
  EXPECT_EQ(l.substr(113), "  1.2340E-03           * -2.5000E-07");
  LineEntry e = tem_reading();
  // No elevation: the unset marker and the null value alike.
  for (double z : {-1.0e32, -99999.0}) {
    e.C1Z = z;
    EXPECT_EQ(tem_data_line(e, "100N", 3, kStarNullText).substr(48, 9), "        *") << z;
  }
  // The frequency's decimals by its size.
  const struct {
    float f;
    const char* cell;
  } frequencies[] = {{0.125f, "     0.12500"},
                     {1, "       1.000"},
                     {99.5f, "      99.500"},
                     {100, "      100.00"},
                     {2500, "     2500.00"}};
  for (const auto& f : frequencies) {
    e.TxFreq = f.f;
    EXPECT_EQ(tem_data_line(e, "100N", 3, kStarNullText).substr(77, 12), f.cell) << f.f;
  }
  // Long texts are cut; wide numbers lose decimals, and one that cannot fit is missing.
  e.Component = "ABCDEFGH";
  e.C1X = 12345678.0;
  e.PlotPoint = 1.0e12;
  const std::string wide = tem_data_line(e, "L1234567890123", 3, kStarNullText);
  EXPECT_EQ(wide.substr(0, 29), "1   ABCDEL123456789         *");
  EXPECT_EQ(wide.substr(29, 9), " 12345678");
  EXPECT_EQ(wide.size(), 113u + 36u);
}

// ---- Files of an export --------------------------------------------------------------

class ExchangeTemFilesTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    test_choices().condition.current_survey_type = 4;
    test_options().use_elevations = 0;
    test_options().format_code = code_number(Code::GeosoftAmira);
  }
  void tem(const std::string& line) {
    reading(line, line, 0,
            {{"SurveyType", Value(4)},
             {"Component", Value("Z")},
             {"Units", Value("nT/s")},
             {"RxArea", Value(100.0)},
             {"RampWidth", Value(0.25)}});
  }
};

TEST_F(ExchangeTemFilesTest, AllLinesIntoOneFileHaveOneHeader) {
  tem("100N");
  tem("200N");
  prompt_->queue_input((out / (database_base() + "_all.dat")).string());
  ASSERT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table()),
            OutputStatus::Written);
  const std::vector<std::string> all = file_lines(out / (database_base() + "_all.dat"));
  ASSERT_EQ(all.size(), 6u + 2u * 2u);
  EXPECT_EQ(all[0], tem_source_line(file_, kExportDay));
  EXPECT_EQ(all[1],
            "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(nT/s) LINE:MULTI INITDELAY:0.250 RXAREA:100");
  EXPECT_EQ(all[2].rfind("/TIMESSTART(ms)=", 0), 0u);
  EXPECT_EQ(all[5].rfind("LOOP COMP", 0), 0u);
  EXPECT_EQ(all[6], "LINE:100N");
  EXPECT_EQ(all[7].substr(0, 19), "1       Z      100N");
  // The channels are the reading's working values.
  EXPECT_EQ(all[7].substr(113), "  1.0000E+01  2.0000E+01  3.0000E+01");
  EXPECT_EQ(all[8], "LINE:200N");
  EXPECT_EQ(all[9].substr(0, 19), "1       Z      200N");
  EXPECT_EQ(written(), sorted({database_base() + "_all.dat"}));
}

TEST_F(ExchangeTemFilesTest, LineFilesEachHaveTheirFullHeader) {
  tem("100N");
  tem("200N");
  test_options().separate_lines = 1;
  prompt_->queue_input((out / (database_base() + "_all.dat")).string());
  ASSERT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table()),
            OutputStatus::Written);
  EXPECT_EQ(written(), sorted({database_base() + "_all.dat", "Line_100N.tem", "Line_200N.tem"}));
  const std::vector<std::string> own = file_lines(out / "Line_200N.tem");
  ASSERT_EQ(own.size(), 7u);
  EXPECT_EQ(own[0].rfind("EM DATA FROM : ", 0), 0u);
  EXPECT_EQ(own[1],
            "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(nT/s) LINE:200N INITDELAY:0.250 RXAREA:100");
  EXPECT_EQ(own[6].substr(0, 19), "1       Z      200N");
  // The file of all lines has the header once, with each line's name before its lines.
  const std::vector<std::string> all = file_lines(out / (database_base() + "_all.dat"));
  ASSERT_EQ(all.size(), 10u);
  EXPECT_NE(all[1].find(" LINE:MULTI "), std::string::npos);
  EXPECT_EQ(all[8], "LINE:200N");
}

// An export of every line finds each line's TEM readings by their index, not by reading
// the whole table once a line.
TEST_F(ExchangeTemFilesTest, EachLineIsFoundByTheTemLineIndex) {
  tem("100N");
  tem("200N");
  prompt_->queue_input((out / (database_base() + "_all.dat")).string());
  ASSERT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table()),
            OutputStatus::Written);
  LineQueryInputs in;
  in.survey_type = 4;
  in.data_type = 1;
  in.current_tx_line = in.current_rx_line = "200N";
  const LineQuery query = build_SQL_string(in, test_options(), "");
  const std::string steps = db::testing::query_plan(file_, query.sql);
  EXPECT_NE(steps.find("USING INDEX TEM Line Index (SurveyType=? AND TxLine=? AND RxLine=?)"),
            std::string::npos)
      << steps;
}

}  // namespace
}  // namespace orvex::output
