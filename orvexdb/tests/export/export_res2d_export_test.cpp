// The Res2dinv export end to end over a survey database: the data file's name and the
// checks on a typed name, the file of a surface line, the records it writes, the values
// of the collection, the drillhole form, and the batch files of a run of every line.
#include "twod_file_export_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "db/readings/geometric_factor.h"
#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"
#include "export/output_numbers.h"
#include "export/twod/res2d/res2d_export.h"
#include "processing/decay/decay_matrix.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"

#include "support/file_bytes.h"
#include "support/small_disk.h"
#include "support/test_data.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;
using twod_testing::TwoDColumns;
using twod_testing::words;
using Res2dLines = std::vector<std::string>;

const char* const kRes2dAsk = "Enter the output file name";
const char* const kRes2dEntry = " Rx: 100N Tx: 100N";
// A one-line run into `out` that was answered and completed.
Res2dLines res2d_written(const std::filesystem::path& out) {
  return {kRes2dAsk, data_output_done_in(out)};
}

class Res2dExportTest : public twod_testing::TwoDFileExportTest {
 protected:
  void SetUp() override {
    TwoDFileExportTest::SetUp();
    writer = TwoDWriterKind::Res2d;
    helpers.save_inversion_parameters =
        [this](const std::string& p, const DefinitionWindowValues&) { saved.push_back(p); };
  }
  // One line, answering the name question with `answer` (the offered name when none).
  Res2dLines run_one(std::optional<std::optional<std::string>> answer = std::nullopt) {
    inputs = {answer ? *answer : std::optional<std::string>("Line_100N.dat")};
    return run(kRes2dEntry, OutputLinePair{"100N", 100, "100N", 100});
  }
  std::vector<std::string> saved;
};

TEST_F(Res2dExportTest, OneLineAsksForItsFileName) {
  for (double c1 : {0.0, 25.0}) line_reading(c1);
  EXPECT_EQ(run_one(), res2d_written(out_));
  ASSERT_EQ(prompt_->shown().size(), 2u);
  const kestrine::prompt::PromptRecord& asked = prompt_->shown()[0];
  EXPECT_EQ(asked.text, "Enter the output file name");
  EXPECT_EQ(asked.title, "Output File Name");
  EXPECT_EQ(asked.default_value, "Line_100N.dat");
  EXPECT_TRUE(fs::exists(out_ / "Line_100N.dat"));
  EXPECT_TRUE(saved.empty());

  // EM-corrected data offer their own name; another answer is taken in the folder.
  test_options().output_emc = 1;
  EXPECT_EQ(run_one(std::string("other.dat")), res2d_written(out_));
  EXPECT_EQ(prompt_->shown()[0].default_value, "Line_100N_emc.dat");
  EXPECT_TRUE(fs::exists(out_ / "other.dat"));
  test_options().output_emc = 0;

  // Cancel, or nothing typed: nothing written, no message.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>("  ")}) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    EXPECT_EQ(run_one(answer), Res2dLines{"Enter the output file name"});
    EXPECT_EQ(status, OutputStatus::Stopped);
    EXPECT_TRUE(written().empty());
  }
}

TEST_F(Res2dExportTest, ATypedNameStaysAFileOfTheOutputFolder) {
  line_reading(0);
  const std::string database = db::survey_database().path;
  fs::copy_file(database, out_ / "copy.mdb");
  // A folder, "..", or the open database itself is refused, and the question asked again.
  inputs = {std::string("../up.dat"), std::string("sub/x.dat"), std::string(".."),
            std::string("kept.dat")};
  const Res2dLines shown = run(kRes2dEntry, OutputLinePair{"100N", 100, "100N", 100});
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[1], "\"../up.dat\" is not a file name in the output folder");
  EXPECT_EQ(shown[7], data_output_done_in(out_));
  EXPECT_TRUE(fs::exists(out_ / "kept.dat"));
  EXPECT_FALSE(fs::exists(out_.parent_path() / "up.dat"));

  // The output folder holding the open database: its name is refused.
  const OutputLinePair pair{"100N", 100, "100N", 100};
  prompt_->clear();
  prompt_->queue_input(fs::path(database).filename().string());
  prompt_->queue_input(std::optional<std::string>());
  OutputRequest request;
  request.options = test_options();
  request.selection = test_choices();
  request.output_folder = fs::path(database).parent_path();
  request.line_entry = kRes2dEntry;
  request.line_pair = pair;
  request.helpers = helpers;
  EXPECT_EQ(output_res2d(request), OutputStatus::Stopped);
  ASSERT_EQ(prompt_->texts().size(), 3u);
  EXPECT_EQ(prompt_->texts()[1].rfind("The file ", 0), 0u);
  EXPECT_TRUE(fs::exists(database));
  EXPECT_GT(fs::file_size(database), 0u);
}

TEST_F(Res2dExportTest, ASurfaceLinesFile) {
  for (double c1 : {0.0, 25.0, 50.0}) line_reading(c1);
  // A record with IP and no resistivity is not written, nor counted in the data count;
  // the end message counts it.
  line_reading(75, "100N", 100, {{"UseRes", Value(false)}});
  ASSERT_EQ(run_one(), (Res2dLines{kRes2dAsk, data_output_done_in(out_) +
                                                  "\n\nLeft out of the files:\n1 datum "
                                                  "whose resistivity is set off"}));
  const Res2dLines file = lines_of("Line_100N.dat");
  ASSERT_EQ(file.size(), 15u + 3 + 1);
  const std::string date = "19/12/2026";
  EXPECT_EQ(file[0],
            "Res2DInv data file: " + fs::path(db::survey_database().path).filename().string() +
                " (Orvexdb  V5.08) " + date + " Mx start = 15 Mx end = 25");
  EXPECT_EQ(Res2dLines(file.begin() + 1, file.begin() + 15),
            (Res2dLines{"25.00", "11", "3", "Type of measurement (0=app. resistivity,1=resistance)",
                        "0", "3", "1", "1", "Chargeability", "mV/V", "0.015,0.010",
                        "Error estimate for data present",
                        "Type of error estimate (0=same unit as data)", "0"}));
  // The voltage-rule error, 6 mV per A, as a resistivity: over the geometric term.
  const double f = (1.0 / 75 - 1.0 / 50 - 1.0 / 50 + 1.0 / 25) / (2 * 3.14159265358979);
  EXPECT_EQ(words(file[15]),
            (Res2dLines{"4", "0.00", "0.00", "25.00", "0.00", "50.00", "0.00", "75.00", "0.00",
                        "1.0000e+2", number_text(0.006 / f, "0.0000e+0"), "10.00", "1.5000e+0"}))
      << file[15];
  EXPECT_EQ(file.back(), "0,0,0,0");

  // The same layout as a general-array file Res2dinv reads (another program's file).
  std::ifstream real(kestrine::testing::testdata("resipy-examples/res2dinv-ipgeneral.dat"));
  std::vector<std::string> theirs;
  for (std::string line; std::getline(real, line) && theirs.size() < 13;) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    theirs.push_back(line);
  }
  ASSERT_EQ(theirs.size(), 13u);
  for (std::size_t i : {2u, 4u, 7u, 8u, 9u, 10u}) EXPECT_EQ(words(file[i]), words(theirs[i])) << i;
  EXPECT_EQ(words(theirs[12]).size(), 1 + 4 * 2 + 2u);
  EXPECT_EQ(words(file[15]).size(), 1 + 4 * 2 + 4u);
}

TEST_F(Res2dExportTest, MapCoordinatesAndOnlyResistivity) {
  for (double c1 : {0.0, 25.0}) line_reading(c1);
  test_options().coordinate_mode = 1;
  test_choices().resistivity_only = true;
  ASSERT_EQ(run_one(), res2d_written(out_));
  const Res2dLines file = lines_of("Line_100N.dat");
  EXPECT_EQ(file[8], "0");
  EXPECT_EQ(file[9], "Error estimate for data present");
  EXPECT_EQ(words(file[12]).size(), 1 + 4 * 2 + 2u);
  const Res2dLines tail(file.end() - 11, file.end());
  EXPECT_EQ(Res2dLines(tail.begin(), tail.begin() + 5),
            (Res2dLines{"0", "Global Coordinates Present", "Number of Coordinates", "5",
                        "Local Easting Northing"}));
  EXPECT_EQ(tail[5], "       0.0     5000.0     7000.0");
  EXPECT_EQ(tail.back(), "0,0,0,0");
}

TEST_F(Res2dExportTest, ACellSplitOfNoNumberEndsTheRun) {
  line_reading(0);
  window_choices.cell_split = "0";
  const Res2dLines shown = run_one();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            "An error occurred while exporting the data: The specified the dipole cell split value "
            "is not valid");
  EXPECT_FALSE(fs::exists(out_ / "Line_100N.dat"));
  window_choices.cell_split = "2";
  ASSERT_EQ(run_one(), res2d_written(out_));
  EXPECT_EQ(lines_of("Line_100N.dat")[1], "12.50");
}

// Each run writes by the choices of its own request, whatever run came before it: the
// pole-dipole code (a pole transmitter when fixed electrodes are ignored) and the unit
// spacing over the cell split.
TEST_F(Res2dExportTest, EachRunWritesByItsOwnRequestsChoices) {
  test_choices().condition.current_survey_type = 2;
  for (const double c1 : {0.0, 25.0}) line_reading(c1, "100N", 100, {{"SurveyType", Value(2)}});
  const struct {
    int16_t ignore_fixed;
    const char* cell_split;
    const char* spacing;
    const char* array;
  } runs[] = {{-1, "2", "12.50", "6"}, {0, "1", "25.00", "3"}, {-1, "1", "25.00", "6"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(std::string(r.cell_split) + (r.ignore_fixed != 0 ? " ignored" : ""));
    test_choices().ignore_fixed_electrodes = r.ignore_fixed;
    window_choices.cell_split = r.cell_split;
    ASSERT_EQ(run_one(), res2d_written(out_));
    const Res2dLines file = lines_of("Line_100N.dat");
    ASSERT_GT(file.size(), 3u);
    EXPECT_EQ(file[1], r.spacing);
    EXPECT_EQ(file[3], r.array);
    fs::remove(out_ / "Line_100N.dat");
  }
}

// One line over an older ASEG GDF pair of its name: the question names the definition,
// which goes with the older data file; No keeps both.
TEST_F(Res2dExportTest, OneLineOverAnAsegGdfPairLeavesNoDefinitionOfTheOlderFile) {
  for (double c1 : {0.0, 25.0}) line_reading(c1);
  const std::string question = replace_question("Line_100N.dat", 0, "Line_100N.dfn", 0);
  for (const auto answer : {kestrine::prompt::Answer::No, kestrine::prompt::Answer::Yes}) {
    const bool yes = answer == kestrine::prompt::Answer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    std::ofstream(out_ / "Line_100N.dat") << "old";
    std::ofstream(out_ / "Line_100N.dfn") << "old";
    answers = {answer};
    const Res2dLines shown = run_one();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], question);
    EXPECT_EQ(fs::exists(out_ / "Line_100N.dfn"), !yes);
    EXPECT_EQ(read_file("out/Line_100N.dat") == "old", !yes);
  }
}

// An older file of the line is replaced only by a whole new one: a run that fails
// before its file is finished leaves it; a finished run that has nothing for the line
// says so and takes it away, so it cannot pass for this run's output.
TEST_F(Res2dExportTest, AnOlderFileGoesOnlyWhenTheRunHasFinished) {
  const std::string no_data = "There is no data to output\n\nLeft out of the files:\n1 ";
  const std::string replace = replace_question("Line_100N.dat");
  struct Case {
    const char* name;
    std::function<void()> set;
    bool older_stays;
    std::optional<Res2dLines> shown;  // none: the run's error report
  };
  const Case cases[] = {
      {"the new file fails half-way", [this] { window_choices.cell_split = "0"; }, true, {}},
      {"no resistivity to write",
       [this] {
         db().Execute("UPDATE [Readings Data Table] SET UseRes = 0");
         test_choices().resistivity_only = true;
       },
       false, Res2dLines{kRes2dAsk, replace, no_data + "datum whose resistivity is set off"}},
      {"no reading taken",
       [this] { db().Execute("UPDATE [Readings Data Table] SET TransmitterCurrent = 0"); }, false,
       Res2dLines{kRes2dAsk, replace,
                  "There is no data to output" + chosen_readings_text(1, 0, 0) +
                      "\n\nLeft out of the files:\n1 reading with a current of 0 or less"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_choices.cell_split = "1";
    test_choices().resistivity_only = false;
    db().Execute("DELETE FROM [Readings Data Table]");
    line_reading(0);
    test_options().use_elevations = 1;
    for (const char* name : {"Line_100N.dat", "Line_100N_topo.dat", "Line_100N.stn"})
      std::ofstream(out_ / name) << "old";
    c.set();
    answers = {kestrine::prompt::Answer::Yes};  // the older file may go
    const Res2dLines shown = run_one();
    if (c.shown) {
      EXPECT_EQ(shown, *c.shown);
      EXPECT_EQ(status, OutputStatus::Stopped);
    } else {
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[2].rfind("An error occurred while exporting the data: ", 0), 0u);
    }
    for (const char* name : {"Line_100N.dat", "Line_100N_topo.dat", "Line_100N.stn"})
      EXPECT_EQ(fs::exists(out_ / name), c.older_stays) << name;
    if (c.older_stays) {
      EXPECT_EQ(read_file("out/Line_100N.dat"), "old");
    }
  }
}

// All lines into line folders: a line without data leaves no folder of its own behind
// and none of its older files; a run with no data on any line writes nothing at all.
TEST_F(Res2dExportTest, LinesWithoutDataLeaveNoFolderAndNoOlderFile) {
  line_reading(0);
  line_reading(0, "200N", 200, {{"TransmitterCurrent", Value(0.0)}});
  line_reading(0, "300N", 300, {{"TransmitterCurrent", Value(0.0)}});
  test_options().line_folders = 1;
  test_options().res2d_batch = -1;
  fs::create_directories(out_ / "Line_300N");
  std::ofstream(out_ / "Line_300N" / "Line_300N.dat") << "old";
  std::ofstream(out_ / "Line_300N" / "Line_300N_output.inp") << "old";
  answers = {kestrine::prompt::Answer::Yes};
  EXPECT_EQ(run("All Lines"),
            (Res2dLines{replace_question("Line_300N/Line_300N.dat"),
                        data_output_done_in(out_) + chosen_readings_text(3, 1, 1) +
                            "\n\nLeft out of the files:\n2 readings with a current of 0 or less"}));
  EXPECT_FALSE(fs::exists(out_ / "Line_200N"));
  EXPECT_TRUE(fs::is_directory(out_ / "Line_300N"));  // there before the run
  EXPECT_EQ(written(),
            (std::set<std::string>{"Line_100N/Line_100N.dat", "Line_100N/Line_100N.stn",
                                   "res2d_batch.bat", "res2d.bth", "collate_2d_3d.txt"}));

  fs::remove_all(out_);
  fs::create_directories(out_);
  db().Execute("UPDATE [Readings Data Table] SET TransmitterCurrent = 0");
  EXPECT_EQ(run("All Lines"),
            Res2dLines{"There is no data to output" + chosen_readings_text(3, 0, 0) +
                       "\n\nLeft out of the files:\n3 readings with a current of 0 or less"});
  EXPECT_EQ(status, OutputStatus::Stopped);
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(Res2dExportTest, AllArrayTypesPutTheLargerTypeFirst) {
  test_choices().condition.current_survey_type = 0;
  line_reading(0);
  line_reading(0, "100N", 100,
               {{"SurveyType", Value(2)}, {"C2", Value(-99999.0)}, {"C2X", Value(-99999.0)}});
  ASSERT_EQ(run_one(), res2d_written(out_));
  const Res2dLines file = lines_of("Line_100N.dat");
  EXPECT_EQ(file[2], "11");
  EXPECT_EQ(file[3], "0");
  EXPECT_EQ(words(file[15]).at(0), "3");  // the pole-dipole datum first, as C1, P1, P2
  EXPECT_EQ(words(file[16]).at(0), "4");
}

TEST_F(Res2dExportTest, SecondaryVoltagesGiveResistances) {
  line_reading(0);
  test_options().output_secondary = 1;
  ASSERT_EQ(run_one(), res2d_written(out_));
  const Res2dLines file = lines_of("Line_100N.dat");
  EXPECT_EQ(file[5], "1");
  const double g = 1.0 / 75 - 1.0 / 50 - 1.0 / 50 + 1.0 / 25;
  EXPECT_EQ(words(file[15]).at(9), number_text(g / (2 * 3.14159265358979) * 100, "0.0000e+0"));
}

// Four frequencies whose phase (the third row) is `phase` mrad.
kestrine::dao::Bytes res2d_phase_decay(float phase) {
  processing::DecayMatrix m;
  m.resize(4);
  for (int32_t i = 1; i <= 4; ++i) {
    m.at(1, i) = 0.125f * static_cast<float>(1 << i);
    m.at(2, i) = 1;
    m.at(3, i) = phase;
    for (int32_t c : {4, 5, 6}) m.at(c, i) = 100;
  }
  return processing::encode_decay(m);
}

TEST_F(Res2dExportTest, AFrequencyDecayThatCannotBeProcessedIsNoIpValue) {
  test_choices().condition.current_data_type = 2;
  test_options().fundamental_cr_data = 1;
  line_reading(0, "100N", 100,
               {{"DataType", Value(2)}, {"ReadingData", Value(kestrine::dao::Bytes{1, 2, 3})}});
  line_reading(25, "100N", 100,
               {{"DataType", Value(2)},
                {"ReadingData", Value(res2d_phase_decay(10))},
                {"NumSamples", Value(4)}});
  ASSERT_EQ(run_one(), (Res2dLines{kRes2dAsk, data_output_done_in(out_) +
                                                  "\n\nWritten as missing:\n1 IP datum without "
                                                  "a usable chargeability"}));
  const Res2dLines file = lines_of("Line_100N.dat");
  ASSERT_EQ(file.size(), 15u + 2 + 1);
  EXPECT_EQ(words(file[15]).at(11), "999");
  // A processed decay changes sign for frequency-domain data.
  EXPECT_EQ(words(file[16]).at(11), "-10.00");
}

TEST_F(Res2dExportTest, RepeatsAndThePolePoleDipole) {
  for (int i = 0; i < 3; ++i) reading(0, {{"PrimaryVoltage", Value(100.0 + i)}});
  for (int32_t average : {0, 1}) {
    test_options().output_average = average;
    collect(res2d_collection);
    ASSERT_EQ(record_count(), average == 1 ? 1 : 3);
    if (average == 0) {
      EXPECT_EQ((std::vector<double>{placed(1).Vp, placed(2).Vp, placed(3).Vp}),
                (std::vector<double>{101, 102, 100}));
    } else {
      EXPECT_EQ(placed(1).VpCount, 3);
    }
  }
  // Pole-pole: a later row whose P1 lies on its C2 brings the dipole to 0.
  db().Execute("DELETE FROM [Readings Data Table]");
  test_choices().condition.current_survey_type = 5;
  reading(0, {{"SurveyType", Value(5)}, {"P1", Value(25.0)}, {"C2", Value(25.0)}});
  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
  EXPECT_EQ(starting_min_dipole(rs, 5), 5000);
  line_.min_dipole = 5000;
  std::string tx = "100N", rx = "100N";
  collect_line_readings(records_, line_, rs, tx, rx, 100, test_choices(), test_options(),
                        res2d_collection);
  EXPECT_EQ(line_.min_dipole, 0);
}

// ---- Pole electrodes, read back -------------------------------------------------------

// A general-array datum as Res2dinv reads it: the electrode count, then x and z of each
// electrode present (2: C1 P1; 3: C1 P1 P2; 4: C1 C2 P1 P2), the value and its error.
struct GeneralArrayDatum {
  std::vector<double> x;
  double value = 0;
};

// The data lines of a surface general-array file with IP, read from the format's own
// layout: the count on line 7 and the data after the error-type lines.
std::vector<GeneralArrayDatum> read_general_array(const Res2dLines& file) {
  EXPECT_EQ(file.at(2), "11");
  EXPECT_EQ(file.at(4), "Type of measurement (0=app. resistivity,1=resistance)");
  const int count = std::stoi(file.at(6));
  std::size_t at = 8;
  if (file.at(at++) == "1") at += 3;  // "Chargeability", the unit and the window
  EXPECT_EQ(file.at(at), "Error estimate for data present");
  at += 3;
  std::vector<GeneralArrayDatum> data;
  for (int i = 0; i < count; ++i) {
    std::istringstream in(file.at(at + static_cast<std::size_t>(i)));
    int electrodes = 0;
    in >> electrodes;
    GeneralArrayDatum d;
    for (int e = 0; e < electrodes; ++e) {
      double x = 0, z = 0;
      in >> x >> z;
      d.x.push_back(x);
    }
    in >> d.value;
    EXPECT_FALSE(in.fail()) << file.at(at + static_cast<std::size_t>(i));
    data.push_back(d);
  }
  return data;
}

// 2 pi over the geometric term of electrodes on a line, the absent ones (NaN) left out;
// A, B, M, N as the format orders its electrodes.
double general_array_factor(double a, double b, double m, double n) {
  const auto term = [](double p, double q) {
    return std::isnan(p) || std::isnan(q) ? 0.0 : 1.0 / std::abs(p - q);
  };
  return 2 * 3.14159265358979 / (term(a, m) - term(b, m) - term(a, n) + term(b, n));
}

double factor_of(const GeneralArrayDatum& d) {
  const double none = std::nan("");
  const std::vector<double>& x = d.x;
  if (x.size() == 2) return general_array_factor(x[0], none, x[1], none);
  if (x.size() == 3) return general_array_factor(x[0], none, x[1], x[2]);
  return general_array_factor(x[0], x[1], x[2], x[3]);
}

// Every pole array, alone and all together: the file lists each datum with the
// electrodes it has, never the remote one at -99999, and its geometry reads back as
// the reading's own.
TEST_F(Res2dExportTest, PoleElectrodesAreLeftOutOfTheGeneralArray) {
  const double none = std::nan("");
  struct Array {
    int32_t type;
    bool c2_remote, p2_remote;
    std::size_t electrodes;
  };
  const Array arrays[] = {
      {1, false, false, 4}, {2, true, false, 3}, {8, false, true, 3}, {5, true, true, 2}};
  struct Case {
    const char* name;
    int32_t export_type;  // 0 "All IP Data"
  };
  const Case cases[] = {
      {"all IP data", 0}, {"pole-dipole", 2}, {"dipole-pole", 8}, {"pole-pole", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    fs::remove(out_ / "Line_100N.dat");
    test_choices().condition.current_survey_type = c.export_type;
    std::size_t readings = 0;
    for (const Array& a : arrays) {
      if (c.export_type != 0 && a.type != c.export_type) continue;
      TwoDColumns columns{{"SurveyType", Value(a.type)},
                          {"ApparentResistivity", Value(100.0 + a.type)}};
      if (a.c2_remote) columns["C2"] = columns["C2X"] = Value(-99999.0);
      if (a.p2_remote) columns["P2"] = columns["P2X"] = Value(-99999.0);
      line_reading(0, "100N", 100, columns);
      ++readings;
    }
    ASSERT_EQ(run_one(), res2d_written(out_));
    const std::vector<GeneralArrayDatum> data = read_general_array(lines_of("Line_100N.dat"));
    ASSERT_EQ(data.size(), readings);
    for (const GeneralArrayDatum& d : data) {
      // Which reading: its resistivity is 100 + its survey type.
      const int32_t type = static_cast<int32_t>(std::lround(d.value - 100));
      const auto a = std::find_if(std::begin(arrays), std::end(arrays),
                                  [type](const Array& x) { return x.type == type; });
      ASSERT_NE(a, std::end(arrays)) << d.value;
      SCOPED_TRACE(type);
      EXPECT_EQ(d.x.size(), a->electrodes);
      for (const double x : d.x) EXPECT_GT(x, -9999);
      EXPECT_NEAR(factor_of(d),
                  general_array_factor(0, a->c2_remote ? none : 25, 50, a->p2_remote ? none : 75),
                  1e-9);
    }
  }
}

// ---- Every line, with the batch files -------------------------------------------------

TEST_F(Res2dExportTest, AllLinesWriteEachPairInItsFolderAndTheBatch) {
  for (double c1 : {0.0, 25.0}) {
    line_reading(c1);
    line_reading(c1, "200e", 200);
  }
  test_options().line_folders = 1;
  test_options().res2d_batch = -1;
  test_options().res2d_parameter_file = "/par/std.ivp";
  EXPECT_EQ(run("All Lines"), Res2dLines{data_output_done_in(out_)});
  const std::string folder = out_.string() + "/";
  EXPECT_EQ(saved, (Res2dLines{folder + "Line_100N/Line_100N_output.inp",
                               folder + "Line_200e/Line_200e_output.inp"}));
  const std::set<std::string> expected{"Line_100N/Line_100N.dat", "Line_100N/Line_100N.stn",
                                       "Line_200e/Line_200e.dat", "Line_200e/Line_200e.stn",
                                       "res2d_batch.bat",         "res2d.bth",
                                       "collate_2d_3d.txt"};
  EXPECT_EQ(written(), expected);
  const Res2dLines work = lines_of("res2d.bth");
  ASSERT_EQ(work.size(), 2u + 8);
  EXPECT_EQ(work[3], folder + "Line_100N/Line_100N.dat");
  EXPECT_EQ(work[8], folder + "Line_200e/Line_200e.inv");
  const Res2dLines collate = lines_of("collate_2d_3d.txt");
  EXPECT_EQ(collate[7], "100.0 , 0.0");  // a north line: its number is X
  EXPECT_EQ(collate[9], "1");
  EXPECT_EQ(collate[16], "0.0 , 200.0");  // an east line: its number is Y
  EXPECT_EQ(collate[18], "0");

  // Without the batch option no batch files; a second run starts its list afresh.
  fs::remove_all(out_);
  fs::create_directories(out_);
  test_options().res2d_batch = 0;
  EXPECT_EQ(run("All Lines"), Res2dLines{data_output_done_in(out_)});
  EXPECT_FALSE(fs::exists(out_ / "res2d.bth"));
  test_options().res2d_batch = -1;
  // The run before wrote the pairs' files there: asked about, and replaced.
  answers = {kestrine::prompt::Answer::Yes};
  EXPECT_EQ(run("All Lines"), (Res2dLines{replace_question("Line_100N/Line_100N.dat", 1),
                                          data_output_done_in(out_)}));
  EXPECT_EQ(lines_of("res2d.bth")[0], "2");
}

// A run of every line whose files cannot all be written leaves none of them: no station
// or definitions file without its data file, and every older file as it was. The disk
// fills, or a failure comes in the second line's files after the first line's.
TEST_F(Res2dExportTest, AllLinesWriteEveryFileOrNone) {
  for (double c1 : {0.0, 25.0}) {
    line_reading(c1);
    line_reading(c1, "200e", 200);
  }
  test_options().line_folders = 1;
  test_options().res2d_batch = -1;
  kestrine::testing::SmallDisk disk(1 << 20);
  if (disk.mounted()) out_ = disk.path();
  // The definitions written as the window's helper writes them, which reports its own
  // failure and goes on; or failing the second line's.
  std::string fail_at;
  helpers.save_inversion_parameters = [&fail_at](const std::string& p,
                                                 const DefinitionWindowValues&) {
    if (!fail_at.empty() && p.ends_with(fail_at)) throw std::runtime_error("the disk is full");
    try {
      OutputFile file(p);
      file.write_line("the definitions");
      file.finish();
    } catch (const OutputError&) {
    }
  };
  const auto contents = [this] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(out_))
      if (e.is_regular_file() && e.path().filename() != ".filler")
        files[fs::relative(e.path(), out_).generic_string()] =
            kestrine::testing::file_bytes(e.path());
    return files;
  };
  ASSERT_EQ(run("All Lines"), Res2dLines{data_output_done_in(out_)});
  const std::map<std::string, std::string> older = contents();
  ASSERT_EQ(older.size(), 9u);  // two lines' .dat, .stn and _output.inp, and the batch
  line_reading(50);             // the new run writes another first line

  struct Case {
    const char* name;
    bool full_disk;
    const char* fail_at;
    const char* message_start;
  };
  const Case cases[] = {
      {"a failure in the second line", false, "Line_200e_output.inp",
       "An error occurred while exporting the data: the disk is full"},
      {"a full disk", true, "",
       "An error occurred while exporting the data: Cannot write the file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.full_disk) {
      if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
      ASSERT_TRUE(disk.fill(8 << 10));
    }
    fail_at = c.fail_at;
    answers = {kestrine::prompt::Answer::Yes};  // the first run's files
    const Res2dLines shown = run("All Lines");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind(c.message_start, 0), 0u) << shown.back();
    EXPECT_EQ(status, OutputStatus::Failed);
    EXPECT_EQ(contents(), older);
    disk.unfill();
  }
}

// ---- Between drillholes ---------------------------------------------------------------

class Res2dCrossholeTest : public Res2dExportTest {
 protected:
  void SetUp() override {
    Res2dExportTest::SetUp();
    dbmaint::create_drillhole_collars_table();
    for (const char* row : {"('1', 1, 0, 0, 100)", "('2', 2, 23, 0, 100)"})
      db().Execute(
          std::string("INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) VALUES ") +
          row);
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
    test_options().crosshole_inversion = 1;
    test_options().use_elevations = 1;
  }
  // A reading from hole 1 (C1 at 10, C2 at 20 down it) into hole `rx`.
  void hole_reading(const std::string& rx, double p1, double p2) {
    TwoDColumns c = with_ip(10.0f);
    c["TxLine"] = Value("1");
    c["RxLine"] = Value(rx);
    const std::pair<const char*, double> electrodes[] = {
        {"C1", 10}, {"C2", 20}, {"P1", p1}, {"P2", p2}};
    const double hole[] = {1, 1, rx == "1" ? 1.0 : 2.0, rx == "1" ? 1.0 : 2.0};
    for (int i = 0; i < 4; ++i) {
      const std::string n = electrodes[i].first;
      c[n] = Value(electrodes[i].second);
      c[n + "Y"] = Value(hole[i]);
      c[n + "Z"] = Value(-electrodes[i].second);
    }
    reading(0, c);
  }
};

TEST_F(Res2dCrossholeTest, TheBoreholeFormListsTheSurfaceAndEveryHolesDepths) {
  hole_reading("2", 10, 20);
  inputs = {std::string("Rx2_Tx1.dat")};
  const Res2dLines shown = run(" Rx: 2 Tx: 1", OutputLinePair{"2", 2, "1", 1});
  ASSERT_EQ(prompt_->shown().size(), 2u);
  EXPECT_EQ(shown.back(), data_output_done_in(out_));
  EXPECT_EQ(prompt_->shown()[0].default_value, "Rx2_Tx1.dat");
  const Res2dLines file = lines_of("Rx2_Tx1.dat");
  EXPECT_EQ(Res2dLines(file.begin() + 1, file.begin() + 10),
            (Res2dLines{"1.00", "12", "1", "2", "1", "Chargeability", "mV/V", "0.015,0.010",
                        "Surface Electrodes"}));
  // Holes 25 apart: -10 to 35 every 5.
  EXPECT_EQ(file[10], "10");
  EXPECT_EQ(file[11], "    -10.00   0");
  EXPECT_EQ(file[20], "     35.00   0");
  EXPECT_EQ(Res2dLines(file.begin() + 21, file.begin() + 31),
            (Res2dLines{"Borehole 1", "2", "        0.00        10.00", "        0.00        20.00",
                        "Borehole 2", "2", "       25.00        10.00", "       25.00        20.00",
                        "Measured Data", file[30]}));
  EXPECT_EQ(words(file[30]), (Res2dLines{"4", "0.00", "10.00", "0.00", "20.00", "25.00", "10.00",
                                         "25.00", "20.00", words(file[30]).at(9), "10.00"}));
  EXPECT_EQ(file.back(), "0,0,0,0");

  // The resistivity comes from the voltage and current over the geometric term, in
  // ohm-m with the voltage in mV and the current in mA; so does the voltage-rule error.
  // The one record is the first in electrode order.
  ASSERT_EQ(records_.output_reading_count, 1);
  const OutputReadingRecord& r = output_record(records_, 1);
  const double t = db::stored_geometric_factor(1.0 / 25, false);
  EXPECT_NEAR(r.Resistivity, 0.1 / t, 1e-9);
  EXPECT_NEAR(r.ResError, 0.006 / t, 1e-9);
}

TEST_F(Res2dCrossholeTest, SecondaryVoltagesAndDepthsNoReadingHolds) {
  hole_reading("2", 10, 20);
  // No reading's electrode Y holds a hole's number: no depths, no borehole blocks.
  db().Execute("UPDATE [Readings Data Table] SET C1Y = 0, C2Y = 0, P1Y = 0, P2Y = 0");
  test_options().output_secondary = 1;
  inputs = {std::string("x.dat")};
  ASSERT_EQ(run(" Rx: 2 Tx: 1", OutputLinePair{"2", 2, "1", 1}), res2d_written(out_));
  const Res2dLines file = lines_of("x.dat");
  EXPECT_EQ(file[2], "13");
  EXPECT_EQ(file[20], "     35.00   0");
  EXPECT_EQ(file[21], "Measured Data");
  // A resistance with the geometric term's sign: 100 mV over 1000 mA.
  EXPECT_EQ(words(file[22]).at(9), "1.0000e-1");
}

TEST_F(Res2dCrossholeTest, APairInOneHoleIsPassedOver) {
  hole_reading("1", 30, 40);
  inputs = {std::string("x.dat")};
  EXPECT_EQ(run(" Rx: 1 Tx: 1", OutputLinePair{"1", 1, "1", 1}),
            (Res2dLines{kRes2dAsk, "There is no data to output" + chosen_readings_text(1, 0, 0) +
                                       "\n\nLeft out of the files:\n1 "
                                       "reading whose electrodes give a geometric factor of 0"}));
  EXPECT_TRUE(written().empty());
}

TEST_F(Res2dCrossholeTest, ARowNamingNoHoleEndsTheRun) {
  hole_reading("7", 10, 20);
  inputs = {std::string("x.dat")};
  const Res2dLines shown = run(" Rx: 7 Tx: 1", OutputLinePair{"7", 7, "1", 1});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].rfind("An error occurred while exporting the data: ", 0), 0u) << shown[1];
}

}  // namespace
}  // namespace orvex::output
