// The Res2dinv files piece by piece: the data lines and their columns, the array lines
// of each export, the drillhole depth lists, and the batch and collation files.
#include "twod_file_export_test_support.h"

#include "export/selection/output_selection_state.h"
#include "export/twod/res2d/res2d_batch_files.h"
#include "export/output_numbers.h"
#include "export/twod/res2d/res2d_data_file.h"
#include "export/twod/res2d/res2d_window_members.h"
#include "export/window/output_window.h"
#include "util/util_state.h"

#include "../support/scripted_file_dialogs.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using Res2dFilesTest = twod_testing::TwoDFileExportTest;
using Res2dTexts = std::vector<std::string>;

// A pair's form as the press's choices leave it, surface or crosshole.
Res2dPair res2d_line_form(bool crosshole) {
  Res2dPair pair;
  pair.crosshole = crosshole;
  pair.survey_type = test_choices().condition.current_survey_type;
  pair.resistivity_only = test_choices().resistivity_only;
  return pair;
}

OutputReadingRecord res2d_record(int32_t survey_type, double c1, double c2, double p1, double p2) {
  OutputReadingRecord r;
  r.SurveyType = survey_type;
  r.C1 = c1, r.C2 = c2, r.P1 = p1, r.P2 = p2;
  r.UseReading = r.UseRes = -1;
  return r;
}

std::vector<std::string> res2d_words(const std::string& line) { return twod_testing::words(line); }

// ---- Data lines -----------------------------------------------------------------------

// A file's lines keep their stations' texts from line to line: each line reads as it
// reads alone, also for stations that differ below the written decimals or only in sign.
TEST_F(Res2dFilesTest, DataLinesKeepingTheirTextsReadAsEachLineAlone) {
  const double stations[][4] = {{10, 20, 40, 50},         {10, 20, 40, 50},
                                {10.004, 20.005, 40, 50}, {10.005, 19.995, -0.0, 0.0},
                                {0.0, -0.0, 1e-9, -1e-9}, {-25.125, 99999.995, 40, 50}};
  NumberTexts kept_stations, kept_heights;
  for (const auto& at : stations) {
    OutputReadingRecord r = res2d_record(1, at[0], at[1], at[2], at[3]);
    r.Resistivity = 100;
    r.ResError = 5;
    EXPECT_EQ(
        res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options(),
                        kept_stations, kept_heights),
        res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options()))
        << at[0] << " " << at[1] << " " << at[2] << " " << at[3];
  }
}

TEST_F(Res2dFilesTest, DataLinesKeepTheirColumns) {
  OutputReadingRecord r = res2d_record(1, 10, 20, 40, 50);
  r.Resistivity = 123.456;
  r.ResError = 6.1728;
  r.Mx = 12.346;
  r.MxError = 1.0;
  r.IPCount = 1;
  const std::string line =
      res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options());
  EXPECT_EQ(line,
            "4      10.00 0.00      20.00 0.00      40.00 0.00      50.00 0.00   1.2346e+2   "
            "6.1728e+0      12.35  1.0000e+0");
  EXPECT_EQ(line.size(), 111u);

  // A pole-dipole datum of three electrodes without a valid IP value.
  OutputReadingRecord pd = res2d_record(2, 0, 0, 30, 40);
  pd.Resistivity = 0.0123;
  pd.ResError = 0.0005;
  pd.Mx = -9999;
  EXPECT_EQ(
      res2d_data_line(records_.output_elevations, pd, res2d_line_form(false), 3, test_options()),
      "3       0.00 0.00      30.00 0.00      40.00 0.00   1.2300e-2   5.0000e-4        999  "
      "       999");
  // Pole-pole: C1 and P1; between drillholes no error column and one IP column.
  OutputReadingRecord pp = res2d_record(5, 0, 0, 30, 30);
  pp.Mx = 5;
  pp.IPCount = 1;
  EXPECT_EQ(res2d_words(res2d_data_line(records_.output_elevations, pp, res2d_line_form(false), 2,
                                        test_options())),
            (Res2dTexts{"2", "0.00", "0.00", "30.00", "0.00", "0.0000e+0", "0.0000e+0", "5.00",
                        "0.0000e+0"}));
  EXPECT_EQ(res2d_words(res2d_data_line(records_.output_elevations, r, res2d_line_form(true), 4,
                                        test_options())),
            (Res2dTexts{"4", "10.00", "0.00", "20.00", "0.00", "40.00", "0.00", "50.00", "0.00",
                        "1.2346e+2", "12.35"}));
  // Only resistivity: the line ends after the error.
  test_choices().resistivity_only = true;
  EXPECT_EQ(
      res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options())
          .size(),
      89u);
}

TEST_F(Res2dFilesTest, IpValuesThatAreNotThereAreWritten999) {
  struct Case {
    double mx;
    int32_t count, positive_only;
    bool missing;
  };
  const Case cases[] = {{12, 1, 0, false}, {-999, 1, 0, true}, {-5, 1, 0, false},
                        {-5, 1, 1, true},  {0, 1, 1, true},    {12, 0, 0, true}};
  for (const Case& c : cases) {
    OutputReadingRecord r = res2d_record(1, 0, 10, 20, 30);
    r.Mx = c.mx;
    r.IPCount = c.count;
    test_options().positive_mx_only = c.positive_only;
    const std::vector<std::string> w = res2d_words(
        res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options()));
    EXPECT_EQ(w.at(w.size() - 2) == "999", c.missing)
        << c.mx << " " << c.count << " " << c.positive_only;
  }
}

TEST_F(Res2dFilesTest, WideStationsAreWrittenWhole) {
  OutputReadingRecord r = res2d_record(1, -1234567.89, 20, 40, 123456789.5);
  r.C1Z = r.C2Z = r.P1Z = r.P2Z = 1234.5;
  test_options().use_elevations = 1;
  records_.output_elevations.count = 1;
  const std::vector<std::string> w = res2d_words(
      res2d_data_line(records_.output_elevations, r, res2d_line_form(false), 4, test_options()));
  EXPECT_EQ(w.at(1), "-1234567.89");
  EXPECT_EQ(w.at(2), "1234.50");
  EXPECT_EQ(w.at(7), "123456789.50");
  // Between drillholes the elevations are depths, positive downwards.
  EXPECT_EQ(res2d_words(res2d_data_line(records_.output_elevations, r, res2d_line_form(true), 4,
                                        test_options()))
                .at(2),
            "-1234.50");
}

// ---- Array lines -----------------------------------------------------------------------

TEST_F(Res2dFilesTest, ArrayLinesByExport) {
  struct Case {
    int32_t survey_type;
    bool lines_differ;
    int16_t ignore_fixed;
    double c2;  // of the one record
    Res2dTexts lines;
    int32_t electrodes;
  };
  const Case cases[] = {
      {3, true, 0, 10, {"11", "0", "50.0"}, 4}, {2, true, 0, 10, {"11", "10", "50.0"}, 3},
      {5, false, 0, 0, {"11", "2"}, 2},         {2, false, 0, 10, {"11", "3"}, 4},
      {2, false, 0, 0, {"11", "6"}, 3},         {2, false, -1, 10, {"11", "6"}, 3},
      {11, false, 0, 10, {"11", "7"}, 4},       {1, false, 0, 10, {"11", "3"}, 4},
      {0, false, 0, 10, {"11", "0"}, 4},
  };
  for (const Case& c : cases) {
    OutputSelectionState& s = records_;
    s.output_readings = {res2d_record(c.survey_type, 0, c.c2, 20, 30)};
    s.output_reading_count = 1;
    Res2dPair pair = res2d_line_form(false);
    pair.survey_type = c.survey_type;
    pair.lines_differ = c.lines_differ;
    pair.ignore_fixed_electrodes = c.ignore_fixed != 0;
    pair.tx_line_number = 150;
    pair.rx_line_number = 100;
    int32_t electrodes = 0;
    EXPECT_EQ(res2d_array_lines(s, pair, electrodes), c.lines) << c.survey_type;
    EXPECT_EQ(electrodes, c.electrodes) << c.survey_type;
  }
}

TEST_F(Res2dFilesTest, AllArrayTypesWriteEachPoleDipoleWithItsThreeElectrodes) {
  test_choices().condition.current_survey_type = 0;
  EXPECT_EQ(
      res2d_words(res2d_data_line(records_.output_elevations, res2d_record(2, 0, -99999, 30, 40),
                                  res2d_line_form(false), 4, test_options()))
          .at(0),
      "3");
  EXPECT_EQ(res2d_words(res2d_data_line(records_.output_elevations, res2d_record(2, 0, 10, 30, 40),
                                        res2d_line_form(false), 4, test_options()))
                .at(0),
            "4");
  EXPECT_EQ(res2d_words(res2d_data_line(records_.output_elevations, res2d_record(1, 0, 10, 30, 40),
                                        res2d_line_form(false), 4, test_options()))
                .at(0),
            "4");
}

// ---- Drillhole depths --------------------------------------------------------------------

TEST(Res2dBoreholeDepths, ElectrodesAreAddedEverySecondSpacingAboveTheFirstDepth) {
  struct Case {
    double first;
    Res2dTexts added;
  };
  const Case cases[] = {
      {23, {"10.00", "20.00"}}, {25, {"10.00", "20.00"}}, {12, {"10.00"}}, {10, {}}};
  for (const Case& c : cases) {
    const Res2dTexts lines = res2d_borehole_depth_lines(25, {c.first, c.first + 5}, 5);
    ASSERT_EQ(lines.size(), 1 + c.added.size() + 2) << c.first;
    EXPECT_EQ(lines[0], std::to_string(2 + c.added.size()));
    for (std::size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_EQ(lines[1 + i].size(), 25u);
      EXPECT_EQ(res2d_words(lines[1 + i]), (Res2dTexts{"25.00", c.added[i]}));
    }
    EXPECT_EQ(res2d_words(lines.back()), (Res2dTexts{"25.00", number_text(c.first + 5, "0.00")}));
  }
}

// ---- Batch and collation files ----------------------------------------------------------

TEST(Res2dBatchEntries, DirectionAndFirstElectrode) {
  struct Case {
    const char* rx_form;
    int32_t direction;
  };
  for (const Case& c : {Case{"100N", 0}, Case{"100S", 0}, Case{"100n", 0}, Case{"100s", 0},
                        Case{"100E", 1}, Case{"100e", 1}, Case{"100", 1}}) {
    EXPECT_EQ(res2d_batch_entry("a.dat", c.rx_form, 100, res2d_record(1, 0, 10, 20, 30)).direction,
              c.direction)
        << c.rx_form;
  }
  struct First {
    OutputReadingRecord r;
    double first;
  };
  const First firsts[] = {
      {res2d_record(5, 40, 40, 10, 10), 10}, {res2d_record(5, 0, 0, 10, 10), 0},
      {res2d_record(2, 40, 40, 20, 10), 10}, {res2d_record(2, 40, 40, 10, 20), 10},
      {res2d_record(2, 0, 0, 10, 20), 0},    {res2d_record(1, 10, 0, 20, 30), 0},
      {res2d_record(1, 0, 10, 20, 30), 0},   {res2d_record(1, 50, 60, 30, 20), 20}};
  for (const First& f : firsts)
    EXPECT_EQ(res2d_batch_entry("a.dat", "100N", 100, f.r).first_position, f.first)
        << f.r.SurveyType << " " << f.r.C1 << " " << f.r.C2 << " " << f.r.P1 << " " << f.r.P2;
}

TEST_F(Res2dFilesTest, BatchWorkAndCollationFiles) {
  const std::string folder = out_.string() + "/";
  std::vector<Res2dBatchEntry> files{{folder + "Line_100N/Line_100N.dat", 0, 100, -25},
                                     {folder + "Line_200E/Line_200E_emc.dat", 1, 200, -25}};
  write_res2d_batch_files(out_, files, "/par/std.ivp");
  EXPECT_EQ(lines_of("res2d_batch.bat"), Res2dTexts{"res2dinv " + folder + "res2d.bth"});
  EXPECT_EQ(lines_of("res2d.bth"),
            (Res2dTexts{"2", "INVERSION PARAMETERS FILES USED", "DATA FILE 1", files[0].path,
                        folder + "Line_100N/Line_100N.inv", "/par/std.ivp", "DATA FILE 2",
                        files[1].path, folder + "Line_200E/Line_200E_emc.inv", "/par/std.ivp"}));
  const Res2dTexts collate = lines_of("collate_2d_3d.txt");
  ASSERT_EQ(collate.size(), 3u + 2 * 9 + 3);
  EXPECT_EQ(collate[0],
            "Conversion of several data files in RES2DINV format to one file in RES3DINV format");
  EXPECT_EQ(collate[2], "2");
  EXPECT_EQ(
      Res2dTexts(collate.begin() + 3, collate.begin() + 12),
      (Res2dTexts{"File 1 parameters", "Name of data file in RES2DINV format", files[0].path,
                  "X and Y location of first electrode along this line", "100.0 , -25.0",
                  "Line direction (0=X,1=Y)", "1", "Line sign (0=positive,1=negative)", "0"}));
  EXPECT_EQ(collate[12 + 4], "-25.0 , 200.0");
  EXPECT_EQ(collate[12 + 6], "0");
  EXPECT_EQ(
      Res2dTexts(collate.end() - 3, collate.end()),
      (Res2dTexts{"Name of Output file in RES3DINV format", folder + "res3d.dat", "End of file"}));
}

TEST_F(Res2dFilesTest, ABatchPathWithABlankIsQuoted) {
  const std::filesystem::path folder = out_ / "My Lines";
  std::filesystem::create_directories(folder);
  write_res2d_batch_files(folder, {{(folder / "a.dat").string(), 1, 0, 0}}, "p.ivp");
  EXPECT_EQ(lines_of("My Lines/res2d_batch.bat"),
            Res2dTexts{"res2dinv \"" + (folder / "res2d.bth").string() + "\""});
}

// ---- The parameter file ---------------------------------------------------------------

class Res2dParameterFileTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    previous_ = kestrine::desktop::install_file_dialogs(dialogs_);
    std::filesystem::create_directories(path("elsewhere"));
    dialogs_->moves_to = path("elsewhere");
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_);
    UtilTest::TearDown();
  }
  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_;
  OutputWindow window;
};

TEST_F(Res2dParameterFileTest, AChoiceIsKeptAndShownByItsName) {
  const std::filesystem::path before = std::filesystem::current_path();
  dialogs_->answer(path("params/std.ivp"));
  choose_res2d_parameter_file(window);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const kestrine::desktop::FileDialogRequest& asked = dialogs_->requests[0];
  EXPECT_EQ(asked.title, "Specify res2dinv inversion parameter file");
  ASSERT_EQ(asked.filters.size(), 2u);
  EXPECT_EQ(asked.filters[0].description, "Inversion Parameter Files (*.ivp)");
  EXPECT_EQ(asked.filters[0].pattern, "*.ivp");
  EXPECT_EQ(asked.selected_filter, 0);
  EXPECT_EQ(asked.file_name, "");
  EXPECT_EQ(window.edited_options().res2d_parameter_file, path("params/std.ivp"));
  EXPECT_EQ(window.controls.command.res2d_parameter_file, "std.ivp");
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(util::util_state().program_busy);

  // Cancel changes nothing, and the folder is put back too.
  dialogs_->answer(std::nullopt);
  choose_res2d_parameter_file(window);
  EXPECT_EQ(window.edited_options().res2d_parameter_file, path("params/std.ivp"));
  EXPECT_EQ(window.controls.command.res2d_parameter_file, "std.ivp");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace orvex::output
