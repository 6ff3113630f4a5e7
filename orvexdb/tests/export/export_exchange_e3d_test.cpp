// The E3D CSEM file set: its folders and file names, the E3D data file of a line (the
// header with its transmitter block count, one block per transmitter and frequency,
// the receiver lines with their null fields), the component and AVG files, the closing
// of the set, the failures of a run and every line's own data file.
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/e3d_csem_files.h"
#include "export/exchange/zonge_avg_files.h"
#include "export/output_dispatch.h"

#include "util/math/sorted_search.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

TEST(ExchangeE3dFields, PositionsFieldsAndReceiverLines) {
  EXPECT_EQ(e3d_position_text(500, -12.26, 310.5), "     500.0    -12.26     310.5");
  // A wide value loses decimals, never digits; one whose whole part does not fit is
  // missing, and the fields never join.
  EXPECT_EQ(e3d_position_text(123456789.25, 12345678901.0, -1234567.5),
            " 123456789         *  -1234568");
  const std::string field = e3d_component_field(0.113f * 50 / 1e9, -0.02028f * 50 / 1e9);
  EXPECT_EQ(field, "  5.6500E-09   5.650E-10  -1.0140E-09   1.014E-10");
  EXPECT_EQ(field.size(), 49u);
  EXPECT_EQ(kE3dNullField.size(), 48u);
  const std::string null_field(kE3dNullField);
  EXPECT_EQ(e3d_receiver_line(e3d_position_text(1, 2, 3), {field, null_field, null_field}),
            "       1.0       2.0       3.0 " + field + " " + null_field + " " + null_field +
                "   * * * *   * * * *  * * * *");
}

// CSEM spectra exported to E3D CSEM files, without elevations.
class ExchangeCsemTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    test_choices().condition.current_survey_type = 10;
    test_choices().condition.current_data_type = 2;
    test_options().format_code = code_number(Code::E3dCsem);
    test_options().use_elevations = 0;
  }
};

// A line of CSEM entries in the line data matrix, written through the file set.
class ExchangeE3dTest : public ExchangeCsemTest {
 protected:
  void SetUp() override {
    ExchangeCsemTest::SetUp();
    test_options().coordinate_mode = 1;
    processing::TimeWindowSet& set = processing::current_window_set();
    processing::set_windows(set, {1, 2, 4, 8}, {0, 0, 0, 0});
    set.FirstDelay = 1;
    run.code = Code::E3dCsem;
    run.survey_type = 10;
    run.data_type = 2;
    run.database_path = file_;
    run.today = kExportDay;
    run.output_folder = out;
    run.lines_written = 1;
    run.csem_components = {"Ex", "Ey"};
    line.run = &run;
    line.n_levels = &levels;
    line.matrix = &matrix;
    line.Rxch = line.Txch = line.RxLine = line.TxLine = "100N";
    line.line_dipole = 100;
    line.fpath = out / "Line_100N";
    line.fbasename = "Line_100N";
    fs::create_directories(line.fpath);
    prepare_line_matrix(matrix, 8, 4);
  }

  // An entry of transmitter (c1, c2) at receiver (p1, p1 + 10) of N-level `level`;
  // frequency i holds the parts i / 10 and -i / 100.
  LineEntry& entry(double c1, double c2, double p1, double level, const std::string& component) {
    LineEntry& e = insert_line_entry(matrix, matrix.line_entry_count + 1);
    e.C1 = c1, e.C2 = c2, e.P1 = p1, e.P2 = p1 + 10;
    e.C1X = c1, e.C2X = c2, e.P1X = p1, e.P2X = p1 + 10;
    e.C1Y = e.C2Y = e.P1Y = e.P2Y = 100;
    e.NLevel = level;
    e.Component = component;
    e.TransmitterCurrent = 5000;
    e.TxLine = e.RxLine = "100N";
    for (int32_t i = 1; i <= 4; ++i) {
      e.window_table(i, 1) = static_cast<float>(i) / 10;
      e.window_table(i, 2) = -static_cast<float>(i) / 100;
      e.window_table(i, 3) = 50.0f * static_cast<float>(i);
    }
    util::add_unique_sorted_value(false, levels.n_level_count, levels.n_level_values,
                                  levels.n_level_occurrences, level);
    return e;
  }

  void write_line_set() {
    OutputFile data(out / "Line_100N" / "Line_100N.dat");
    line.channels.line = &data;
    open_CSEM_files(line);
    write_e3d_csem_line(line);
    EXPECT_TRUE(close_CSEM_files(line).empty());
    data.finish();
  }
  std::vector<std::string> set_lines(const std::string& name) const {
    return file_lines(out / "Line_100N" / name);
  }

  ExchangeRunValues run;
  NLevelList levels;
  LineDataMatrix matrix;
  ExchangeLine line;
};

TEST_F(ExchangeE3dTest, TheFileSetOfALine) {
  entry(0, 100, 200, 1, "Ex");
  entry(0, 100, 300, 2, "Ex");
  write_line_set();
  EXPECT_EQ(written(),
            sorted({"Line_100N/Ex/Line_100N_Ex.dat", "Line_100N/Ex/N_1/Line_100N_Ex_Rx_1.avg",
                    "Line_100N/Ex/N_2/Line_100N_Ex_Rx_2.avg", "Line_100N/Ey/Line_100N_Ey.dat",
                    "Line_100N/Ey/N_1/Line_100N_Ey_Rx_1.avg",
                    "Line_100N/Ey/N_2/Line_100N_Ey_Rx_2.avg", "Line_100N/Line_100N.dat",
                    "Line_100N/Line_100N_Rx_1_all.avg", "Line_100N/Line_100N_Rx_2_all.avg"}));
  EXPECT_TRUE(line.file_set.empty());
}

TEST_F(ExchangeE3dTest, OneTransmitterThreeReceiversFourFrequencies) {
  for (double p1 : {200.0, 300.0, 400.0}) {
    entry(0, 100, p1, p1 / 100 - 1, "Ex");
    entry(0, 100, p1, p1 / 100 - 1, "Ey");
  }
  write_line_set();
  const std::vector<std::string> d = set_lines("Line_100N.dat");
  // Three blocks (frequencies 2, 4 and 8) of eight lines and three receivers each.
  ASSERT_EQ(d.size(), 3u + 3u * (8u + 3u));
  EXPECT_EQ(d[0], "!DATATYPE FIELDS_RI");
  EXPECT_EQ(d[1], "IGNORE *");
  EXPECT_EQ(d[2], "N_TRX 3");
  const std::vector<std::string> block(d.begin() + 3, d.begin() + 11);
  EXPECT_EQ(
      block,
      (std::vector<std::string>{
          "", "DATATYPE FIELDS_RI", "TRX_ORIG", "2", "       0.0     100.0       0.0",
          "     100.0     100.0       0.0", "FREQUENCY 2.00                       % frequency",
          "N_RECV 3                          % number of receivers for the transmitter"}));
  const std::string null_field(kE3dNullField);
  auto fields = [&](int32_t i) {
    const std::string f = e3d_component_field(static_cast<float>(i) / 10 * 50 / 1e9,
                                              -static_cast<float>(i) / 100 * 50 / 1e9);
    return f + " " + f + " " + null_field;
  };
  EXPECT_EQ(d[11], "     200.0     100.0       0.0 " + fields(2) + "   * * * *   * * * *  * * * *");
  EXPECT_EQ(d[13].substr(0, 30), "     400.0     100.0       0.0");
  EXPECT_EQ(d[20], "FREQUENCY 4.00                       % frequency");
  EXPECT_EQ(d[33].substr(31), fields(4) + "   * * * *   * * * *  * * * *");

  // Each reading once in its component's file, after the title, line header and name line.
  const std::vector<std::string> ex = set_lines("Ex/Line_100N_Ex.dat");
  ASSERT_EQ(ex.size(), 3u + 3u);
  EXPECT_EQ(ex[0], title());
  EXPECT_EQ(
      ex[1].rfind(
          "LINE: 100N ARRAY:DPPL DIPOLE:100.0  UNITS:M BASEFREQ:1.0 FREQUENCIES=2.0,4.0,8.0", 0),
      0u);
  EXPECT_NE(ex[2].find("Cmp"), std::string::npos);
  EXPECT_EQ(set_lines("Ey/Line_100N_Ey.dat").size(), 6u);
  // Each reading once per frequency after the first in its receiver's AVG files.
  const std::vector<std::string> avg = set_lines("Line_100N_Rx_2_all.avg");
  ASSERT_EQ(avg.size(), 4u + 2u * 3u);
  EXPECT_EQ(avg[0], "\\ " + title());
  EXPECT_EQ(avg[1].rfind("\\ LINE: 100N ARRAY:DPPL", 0), 0u);
  EXPECT_EQ(avg[2], "$ ASPACE=100.0m");
  EXPECT_EQ(avg[3], avg_heading_line(2, 10));
  EXPECT_NE(avg[4].find(" 2.000   Ex 5.000 "), std::string::npos) << avg[4];
  const std::vector<std::string> pair = set_lines("Ey/N_3/Line_100N_Ey_Rx_3.avg");
  ASSERT_EQ(pair.size(), 4u + 3u);
  EXPECT_NE(pair[4].find(" 2.000   Ey"), std::string::npos) << pair[4];
}

TEST_F(ExchangeE3dTest, AReceiverWithOnlyExWritesNullEyAndEz) {
  entry(0, 100, 200, 1, "Ex");
  entry(0, 100, 200, 1, "Ey");
  entry(0, 100, 300, 2, "Ex");
  // A second transmitter: a group of its own.
  entry(50, 150, 300, 2, "Ey");
  write_line_set();
  const std::vector<std::string> d = set_lines("Line_100N.dat");
  EXPECT_EQ(d[2], "N_TRX 6");
  const std::string null_field(kE3dNullField);
  ASSERT_GE(d.size(), 13u);
  EXPECT_EQ(d[12].substr(31 + 50), null_field + " " + null_field + "   * * * *   * * * *  * * * *");
  EXPECT_EQ(d[10], "N_RECV 2                          % number of receivers for the transmitter");
  const std::size_t second = 3 + 3 * (8 + 2);
  EXPECT_EQ(d[second + 4], "      50.0     100.0       0.0");
  EXPECT_EQ(d[second + 8].substr(31, 49), null_field + " ");
}

// A frequency the reading has no value for (the marker -9999) is never written as a
// field value: the data file keeps the null field, the column files the null text.
TEST_F(ExchangeE3dTest, AFrequencyWithoutAValueStaysMissing) {
  LineEntry& e = entry(0, 100, 200, 1, "Ex");
  e.window_table(2, 1) = e.window_table(2, 2) = e.window_table(2, 3) = -9999;
  write_line_set();
  const std::vector<std::string> d = set_lines("Line_100N.dat");
  ASSERT_GE(d.size(), 12u);
  EXPECT_EQ(d[11].substr(31, 48), std::string(kE3dNullField));
  EXPECT_EQ(d[20].substr(31, 49), e3d_component_field(0.3f * 50 / 1e9, -0.03f * 50 / 1e9));
  const std::vector<std::string> ex = set_lines("Ex/Line_100N_Ex.dat");
  ASSERT_EQ(ex.size(), 4u);
  // Frequency 2: apparent resistivity, real and imaginary parts all missing.
  std::istringstream cells(ex[3]);
  std::vector<std::string> t;
  for (std::string c; cells >> c;) t.push_back(c);
  ASSERT_GE(t.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(t.end() - 9, t.end() - 6),
            (std::vector<std::string>{"*", "*", "*"}));
  EXPECT_EQ(t[t.size() - 5], "3.0000E+02");
}

TEST_F(ExchangeE3dTest, ClosingTheSetNeverFails) {
  entry(0, 100, 200, 1, "Ex");
  OutputFile data(out / "Line_100N" / "Line_100N.dat");
  line.channels.line = &data;
  open_CSEM_files(line);
  write_e3d_csem_line(line);
  // A component folder lost before the set is closed: that file cannot be put in place.
  fs::remove_all(out / "Line_100N" / "Ey");
  std::vector<std::string> failures;
  EXPECT_NO_THROW(failures = close_CSEM_files(line));
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_TRUE(line.file_set.empty());
  EXPECT_TRUE(fs::exists(out / "Line_100N" / "Ex" / "Line_100N_Ex.dat"));
  EXPECT_TRUE(fs::exists(out / "Line_100N" / "Line_100N_Rx_1_all.avg"));
  // The format's closing slot reports what failed.
  open_CSEM_files(line);
  fs::remove_all(out / "Line_100N" / "Ex");
  EXPECT_THROW(close_e3d_line_files(line), OutputError);
  data.finish();
}

// ---- Runs of the export --------------------------------------------------------------

class ExchangeE3dRunTest : public ExchangeCsemTest {
 protected:
  int32_t csem(const std::string& line, double c1, const std::string& component) {
    return reading(
        line, line, c1,
        {{"SurveyType", Value(10)}, {"DataType", Value(2)}, {"Component", Value(component)}});
  }
};

TEST_F(ExchangeE3dRunTest, EveryLineOfAnAllLinesRunHasItsOwnDataFile) {
  csem("100N", 0, "Ex");
  csem("200N", 0, "Ex");
  prompt_->queue_input((out / (database_base() + "_all.dat")).string());
  ASSERT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table()),
            OutputStatus::Written);
  EXPECT_EQ(prompt_->texts().back(), data_output_done_in(out, database_base() + "_all.dat"));
  for (const char* name : {"Line_100N.dat", "Line_200N.dat"}) {
    const std::vector<std::string> d = file_lines(out / name);
    ASSERT_GE(d.size(), 3u) << name;
    EXPECT_EQ(d[2], "N_TRX 2") << name;
    EXPECT_EQ(d.size(), 3u + 2u * (8u + 1u)) << name;
  }
  EXPECT_TRUE(fs::exists(out / "Ex" / "Line_200N_Ex.dat"));
  EXPECT_TRUE(fs::exists(out / "Ex" / "N_1" / "Line_200N_Ex_Rx_1.avg"));
  EXPECT_TRUE(fs::exists(out / "Line_200N_Rx_1_all.avg"));
}

TEST_F(ExchangeE3dRunTest, FailuresOfARun) {
  csem("100N", 0, "Ex");
  // One frequency: no frequency after the first to write.
  processing::current_window_set().NumWindows = 1;
  prompt_->queue_input("e3d.dat");
  EXPECT_EQ(
      run_exchange_export(request_for(std::make_pair("100N", "100N")), exchange_writer_table()),
      OutputStatus::Failed);
  EXPECT_EQ(prompt_->texts().back(),
            "An error occurred while exporting the data at stage 13: An E3D data file needs "
            "at least two frequencies; the window set has 1");
  // Readings other than CSEM are refused before any file.
  fs::remove_all(out);
  fs::create_directories(out);
  prompt_->clear();
  test_choices().condition.current_survey_type = 1;
  OutputRequest r = request_for(std::make_pair("100N", "100N"));
  EXPECT_EQ(dispatch_output(Code::E3dCsem, r), OutputStatus::Failed);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred while outputting the data: " +
                                     e3d_refusal(1, 3)});
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace orvex::output
