// The EM import run over a survey database: the order of its checks, the line and
// station of each file shape and axis, the stored rows with their window set and file,
// the component nodes, files that cannot be registered, and its closing messages.
#include "em_import_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/store/reading_blobs.h"

#include <gtest/gtest.h>

namespace orvex::mainwin::testing {
namespace {

const char* const kColumns =
    "LINE STATION EAST NORTH RL COMPONENT EVENT NODEGAIN RAMP STACKS CURRENT FLAGS CH1 CH2 CH3";

std::string two_readings() {
  return em_file("UNITS:nT/s", kColumns,
                 {"1200N 100 5000 700 300 Z 3 8 250 64 12.5 0000 10.5 5.25 *",
                  "1200N 150.004 5050 701 301 Z 4 8 250 64 12.5 0001 9.5 4.25 1.0"});
}

class EmImportRunTest : public EmImportTest {};

TEST_F(EmImportRunTest, ChecksStopTheRunInOrderWithNothingStored) {
  write_prc("a.prc", two_readings());
  struct Case {
    const char* what;
    void (*change)(EmImportDialog&);
    const char* message;
  } cases[] = {
      {"delay text", [](EmImportDialog& d) { d.loop.delay = "x"; }, "The Tx delay is not valid"},
      {"negative delay", [](EmImportDialog& d) { d.loop.delay = "-1"; },
       "The Tx delay is not valid"},
      {"side X", [](EmImportDialog& d) { d.loop.side_x = "-0.1"; }, "The Tx side X is not valid"},
      {"side Y", [](EmImportDialog& d) { d.loop.side_y = ""; }, "The Tx side Y is not valid"},
      {"centre X", [](EmImportDialog& d) { d.loop.centre_x = "1,5"; },
       "The Tx X centre is not valid"},
      {"centre Y", [](EmImportDialog& d) { d.loop.centre_y = "n"; },
       "The Tx Y centre is not valid"},
      {"frequency 0", [](EmImportDialog& d) { d.loop.frequency = "0"; },
       "The Tx frequency is not valid"},
      {"turns", [](EmImportDialog& d) { d.loop.turns = "0"; }, "The Tx turns is not valid"},
      {"side X before frequency",
       [](EmImportDialog& d) {
         d.loop.frequency = "0";
         d.loop.side_x = "a";
       },
       "The Tx side X is not valid"},
      {"line direction", [](EmImportDialog& d) { d.line_direction = -1; },
       "You need to specify the line direction"},
      {"component",
       [](EmImportDialog& d) {
         d.known_component_count = 2;
         d.import_all_components = false;
       },
       "You have not selected which component to import"},
      {"no files", [](EmImportDialog& d) { d.files.clear(); }, "There are no files to import"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog_ = EmImportDialog{};
    dialog_.line_direction = 0;
    preview("a.prc");
    prompt_->clear();
    c.change(dialog_);
    dialog_.import_files(EmImportDialog::kImportAllFiles);
    EXPECT_EQ(texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(row_count("Readings Data Table"), 0);
    EXPECT_EQ(node_dialogs_, 0);
  }
}

TEST_F(EmImportRunTest, ImportDataFileNeedsASuccessfulPreview) {
  write_prc("a.prc", two_readings());
  write_prc("bad.prc", em_file("LINE:1", "STATION EAST", {"1 2"}));
  preview("a.prc");
  preview("bad.prc");
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(texts(), std::vector<std::string>{"There are no files to import"});
  EXPECT_EQ(row_count("Readings Data Table"), 0);
}

TEST_F(EmImportRunTest, CancellingTheNodeChoiceEndsSilently) {
  write_prc("a.prc", two_readings());
  preview("a.prc");
  prompt_->clear();
  cancel_node_choice_ = true;
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(node_dialogs_, 1);
  EXPECT_EQ(row_count("Readings Data Table"), 0);
  EXPECT_EQ(row_count("Survey Data Files"), 0);
}

TEST_F(EmImportRunTest, LineLabels) {
  struct Case {
    double value;
    int32_t axis;
    const char* label;
  } cases[] = {{1200, 1, "1200N"}, {-350.5, 1, "350.50S"}, {25.25, 2, "25.25E"},
               {-7, 2, "7W"},      {0, 1, "0N"},           {0.004, 2, "0E"}};
  for (const Case& c : cases) EXPECT_EQ(em_line_label(c.value, c.axis), c.label) << c.value;
}

TEST_F(EmImportRunTest, LineAndStationOfEachFileShapeAndAxis) {
  struct Case {
    const char* what;
    std::string header, columns;
    std::vector<std::string> rows;
    int32_t direction;  // the combo's index
    std::vector<std::string> lines;
    std::vector<double> line_numbers, stations;
  } cases[] = {
      // First: without an easting column the easting is the one of the line read before.
      {"header line only",
       "LINE:300",
       "STATION CH1 CH2 CH3",
       {"10 1 2 3", "20 1 2 3"},
       0,
       {"300N", "300N"},
       {300, 300},
       {0, 0}},
      {"header position, axis 1",
       "EAST:5000 NORTH:1200",
       "STATION EAST NORTH CH1 CH2 CH3",
       {"10 40 50 1 2 3", "20 41 51 1 2 3"},
       0,
       {"1200N", "1200N"},
       {1200, 1200},
       {5000, 5000}},
      {"header position, axis 2",
       "EAST:5000 NORTH:1200",
       "STATION CH1 CH2 CH3",
       {"10 1 2 3", "20 1 2 3"},
       1,
       {"5000E", "5000E"},
       {5000, 5000},
       {1200, 1200}},
      {"line and station columns, axis 1",
       "UNITS:x",
       "LINE STATION CH1 CH2 CH3",
       {"350.5S 25.25 1 2 3", "350.5S 30 1 2 3"},
       0,
       {"350.50S", "350.50S"},
       {-350.5, -350.5},
       {25.25, 30}},
      {"line and station columns, axis 2",
       "UNITS:x",
       "LINE STATION CH1 CH2 CH3",
       {"350.5S 25.25 1 2 3", "351 30 1 2 3"},
       1,
       {"25.25E", "30E"},
       {25.25, 30},
       {-350.5, 351}},
      {"easting and northing columns, axis 1",
       "UNITS:x",
       "EAST NORTH CH1 CH2 CH3",
       {"5000 700 1 2 3", "5010 705 1 2 3"},
       0,
       {"700N", "705N"},
       {700, 705},
       {5000, 5010}},
      {"easting and northing columns, axis 2",
       "UNITS:x",
       "EAST NORTH CH1 CH2 CH3",
       {"5000 700 1 2 3", "5010 705 1 2 3"},
       1,
       {"5000E", "5010E"},
       {5000, 5010},
       {700, 705}},
  };
  int32_t file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    const std::string name = "f" + std::to_string(++file) + ".prc";
    write_prc(name, em_file(c.header, c.columns, c.rows));
    dialog_.line_direction = c.direction;
    preview(name);
    prompt_->clear();
    dialog_.import_files(EmImportDialog::kImportFile);
    EXPECT_EQ(texts(), std::vector<std::string>{"Total number of data points imported: 2"});
    EXPECT_EQ(texts_of("TxLine"), c.lines);
    EXPECT_EQ(texts_of("RxLine"), c.lines);
    EXPECT_EQ(numbers_of("TxLineNumber"), c.line_numbers);
    EXPECT_EQ(numbers_of("C1"), c.stations);
    EXPECT_EQ(numbers_of("P2"), c.stations);
    EXPECT_EQ(import::import_options().import_line_direction, c.direction + 1);
  }
}

TEST_F(EmImportRunTest, StoredRowsCarryTheFileTheLoopAndTheWindows) {
  // A set of other windows first: the readings must not keep whatever set the reading
  // before them named.
  db().Execute(
      "INSERT INTO [Output Time Windows] (Name, NumWindows, FirstDelay) VALUES ('IP', 2, 0)");
  db::ReadingWithTexts& stale = db::current_reading();
  stale.TimeWindows = 1;
  stale.C1electrodeID = 77;
  stale.DownholeDataType = 3;
  stale.MxStart = 5;
  stale.C1Depth = 12;
  import::import_state().import_tx_dipole.ElectrodeA.Depth = 30;

  write_prc("a.prc", two_readings());
  preview("a.prc");
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(texts(), std::vector<std::string>{"Total number of data points imported: 2"});
  ASSERT_EQ(row_count("Readings Data Table"), 2);

  const std::vector<std::pair<const char*, std::vector<double>>> expected = {
      {"SurveyType", {4, 4}},     {"DataType", {1, 1}},
      {"Merged", {0, 0}},         {"Gain", {8, 8}},
      {"ReadingChannel", {3, 4}}, {"RampWidth", {0.25, 0.25}},
      {"RepeatCount", {64, 64}},  {"TransmitterCurrent", {12.5, 12.5}},
      {"NumSamples", {3, 3}},     {"SamplesPerSecond", {0, 0}},
      {"TxXSide", {100, 100}},    {"TxYSide", {200, 200}},
      {"TxXCentre", {10, 10}},    {"TxYCentre", {20, 20}},
      {"TxTurns", {2, 2}},        {"TxFreq", {25, 25}},
      {"TxDelay", {0.5, 0.5}},    {"PlotPoint", {100, 150}},
      {"UseIP", {-1, 0}},         {"UseReading", {-1, -1}},
      {"UseRes", {-1, -1}},       {"DownholeDataType", {0, 0}},
      {"MxStart", {0, 0}},        {"C1Depth", {0, 0}},
  };
  for (const auto& [name, values] : expected) {
    const std::vector<double> got = numbers_of(name);
    ASSERT_EQ(got.size(), values.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], values[i], 1e-4) << name;
  }
  for (const Value& v : column("C1electrodeID"))
    EXPECT_TRUE(v.is_null() || v.as_double() == 0) << "an earlier reading's electrode";
  EXPECT_EQ(texts_of("Component"), (std::vector<std::string>{" ", " "}));
  EXPECT_EQ(texts_of("Units"), (std::vector<std::string>{"nT/s", "nT/s"}));

  // The file, its line node under the chosen node and the window set of its windows.
  auto file = db().OpenRecordset("SELECT ID, SurveyFile, Instrument FROM [Survey Data Files]");
  ASSERT_FALSE(file.IsEOF());
  EXPECT_EQ(file.Fields(1).value().as_text(), "a.prc");
  EXPECT_EQ(file.Fields(2).value().as_text(), "Gilvane File");
  for (double id : numbers_of("SurveyFileID")) EXPECT_EQ(id, file.Fields(0).value().as_long());
  const int32_t line = node_id("Line 1200N", target_);
  ASSERT_GT(line, 0);
  for (double owner : numbers_of("Owner")) EXPECT_EQ(owner, line);

  const std::vector<double> windows = numbers_of("TimeWindows");
  ASSERT_EQ(windows[0], windows[1]);
  EXPECT_NE(windows[0], 1);
  auto set =
      db().OpenRecordset("SELECT NumWindows, FirstDelay FROM [Output Time Windows] WHERE ID = ?",
                         {Value(static_cast<int32_t>(windows[0]))});
  ASSERT_FALSE(set.IsEOF());
  EXPECT_EQ(set.Fields(0).value().as_long(), 3);
  EXPECT_NEAR(set.Fields(1).value().as_double(), 0.5, 1e-6);

  // Decay rows 1 and 2 are the windows, rows 3 to 6 the value (missing -1e32).
  const std::vector<Value> blobs = column("ReadingData");
  const db::DecayMatrix decay = import::decode_decay_blob(blobs[0].as_bytes(), 3);
  const float centres[] = {0.05f, 0.1f, 0.2f}, values[] = {10.5f, 5.25f, -1e32f};
  for (int32_t w = 1; w <= 3; ++w) {
    EXPECT_NEAR(decay.at(1, w), centres[w - 1], 1e-6);
    EXPECT_NEAR(decay.at(2, w), 0.02f, 1e-6);
    for (int v = 3; v <= 6; ++v) EXPECT_EQ(decay.at(v, w), values[w - 1]) << v << " " << w;
  }

  // The same windows again find the same set.
  const long sets = row_count("Output Time Windows");
  write_prc("b.prc", two_readings());
  preview("b.prc");
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(row_count("Output Time Windows"), sets);
  EXPECT_EQ(numbers_of("TimeWindows").back(), windows[0]);
}

TEST_F(EmImportRunTest, SkippedReadingsAreLeftOutWhenAsked) {
  write_prc("a.prc", two_readings());
  preview("a.prc");
  dialog_.skip_flagged_readings = true;
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(texts(), std::vector<std::string>{"Total number of data points imported: 1"});
  EXPECT_EQ(numbers_of("ReadingChannel"), std::vector<double>{3});
  EXPECT_EQ(dialog_.imported_total, 1);
}

TEST_F(EmImportRunTest, AFileThatCannotBeRegisteredStoresNothing) {
  write_prc("a.prc", two_readings());
  write_prc("b.prc", two_readings());
  write_prc("c.prc", two_readings());
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse_b BEFORE INSERT ON [Survey Data Files] WHEN "
                           "NEW.SurveyFile = 'b.prc' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  dialog_.set_folder(path("prc"));
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportAllFiles);
  const std::vector<std::string> shown = texts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Total number of data points imported: 4");
  bool reported = false;
  for (const std::string& t : shown)
    reported = reported || t == "The data file b.prc could not be registered in the database; "
                                "its readings were not imported";
  EXPECT_TRUE(reported);
  // Every reading is filed under its own file.
  auto files = db().OpenRecordset(
      "SELECT f.SurveyFile, COUNT(*) FROM [Readings Data Table] r INNER JOIN "
      "[Survey Data Files] f ON r.SurveyFileID = f.ID GROUP BY f.SurveyFile ORDER BY "
      "f.SurveyFile");
  std::vector<std::pair<std::string, long>> per_file;
  for (; !files.IsEOF(); files.MoveNext())
    per_file.emplace_back(files.Fields(0).value().as_text(), files.Fields(1).value().as_long());
  EXPECT_EQ(per_file, (std::vector<std::pair<std::string, long>>{{"a.prc", 2}, {"c.prc", 2}}));
}

TEST_F(EmImportRunTest, AllComponentsGoToTheirOwnNodes) {
  write_prc("a.prc",
            em_file("LINE:100", "STATION COMPONENT CH1 CH2 CH3",
                    {"10 Z 1 2 3", "10 X 1 2 3", "10 Y 1 2 3", "20 z 1 2 3", "20 x 1 2 3"}));
  preview("a.prc");
  EXPECT_EQ(dialog_.component_items, (std::vector<std::string>{"Z", "X", "Y"}));
  EXPECT_EQ(dialog_.known_component_count, 3);
  // One of them exists already and is found again.
  const int32_t x_node = add_node("X", target_);
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(texts(), std::vector<std::string>{"Total number of data points imported: 5"});
  const int32_t z_node = node_id("Z", target_), y_node = node_id("Y", target_);
  ASSERT_GT(z_node, 0);
  ASSERT_GT(y_node, 0);
  EXPECT_EQ(node_id("X", target_), x_node);
  auto described = db().OpenRecordset(
      "SELECT COUNT(*) FROM [Survey Structure] WHERE Description = 'TEM component' AND Owner = ?",
      {Value(target_)});
  EXPECT_EQ(described.Fields(0).value().as_long(), 2);
  EXPECT_EQ(texts_of("Component"), (std::vector<std::string>{"Z", "X", "Y", "Z", "X"}));
  // Each reading sits on the line node under its component's node.
  const int32_t z_line = node_id("Line 100N", z_node), x_line = node_id("Line 100N", x_node),
                y_line = node_id("Line 100N", y_node);
  EXPECT_EQ(numbers_of("Owner"),
            (std::vector<double>{static_cast<double>(z_line), static_cast<double>(x_line),
                                 static_cast<double>(y_line), static_cast<double>(z_line),
                                 static_cast<double>(x_line)}));
}

TEST_F(EmImportRunTest, OneComponentMakesNoNodes) {
  write_prc("a.prc",
            em_file("LINE:100", "STATION COMPONENT CH1 CH2 CH3", {"10 Z 1 2 3", "20 z 1 2 3"}));
  preview("a.prc");
  const long nodes = row_count("Survey Structure");
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(row_count("Survey Structure"), nodes + 1);  // the line node only
  EXPECT_EQ(texts_of("Component"), (std::vector<std::string>{" ", " "}));
}

TEST_F(EmImportRunTest, ASingleChosenComponentNamesEveryReading) {
  write_prc("a.prc",
            em_file("LINE:100", "STATION COMPONENT CH1 CH2 CH3", {"10 Z 1 2 3", "20 X 1 2 3"}));
  preview("a.prc");
  dialog_.import_all_components = false;
  dialog_.component_choice = 1;
  dialog_.import_files(EmImportDialog::kImportAllFiles);
  EXPECT_EQ(import::tem_import_state().component_filter, "X");
  // Read again under the filter: only the X reading.
  EXPECT_EQ(texts_of("Component"), (std::vector<std::string>{"X"}));
  EXPECT_EQ(node_id("X", target_), 0);
}

TEST_F(EmImportRunTest, LoadChannelsListsTheComponentsOfEveryFile) {
  write_prc("a.prc", em_file("LINE:100", "STATION COMPONENT CH1 CH2 CH3", {"10 Z 1 2 3"}));
  write_prc("b.prc",
            em_file("LINE:100", "STATION COMPONENT CH1 CH2 CH3", {"10 X 1 2 3", "10 z 1 2 3"}));
  dialog_.set_folder(path("prc"));
  dialog_.line_direction = -1;  // not needed to count components
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kLoadChannels);
  EXPECT_EQ(texts(), std::vector<std::string>{"Total number of Component found: 2"});
  EXPECT_EQ(dialog_.component_items, (std::vector<std::string>{"Z", "X"}));
  EXPECT_EQ(dialog_.component_choice, -1);
  EXPECT_EQ(dialog_.known_component_count, 2);
  EXPECT_EQ(dialog_.file_index, 1);  // the last file stays previewed
  EXPECT_EQ(row_count("Readings Data Table"), 0);
}

TEST_F(EmImportRunTest, GeographicReadingsShareTheMeanPosition) {
  write_prc("a.prc", em_file("LINE:100", "STATION EAST NORTH RL CH1 CH2 CH3",
                             {"10 500 700 30 1 2 3", "20 520 760 50 1 2 3"}));
  preview("a.prc");
  // As read under "Coordinates are Geographic": the positions are already projected.
  import::tem_import_state().tem_geographic_coords = 1;
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(numbers_of("C1X"), (std::vector<double>{510, 510}));
  EXPECT_EQ(numbers_of("P2Y"), (std::vector<double>{730, 730}));
  EXPECT_EQ(numbers_of("C1Z"), (std::vector<double>{40, 40}));
  // The stations still come from each reading (no line column: the easting).
  EXPECT_EQ(numbers_of("C1"), (std::vector<double>{500, 520}));
}

TEST_F(EmImportRunTest, NoValidDataIsReported) {
  write_prc("a.prc", two_readings());
  preview("a.prc");
  dialog_.skip_flagged_readings = true;
  for (import::TemReading& r : import::tem_import_state().tem_readings) r.use_flag = 0;
  prompt_->clear();
  dialog_.import_files(EmImportDialog::kImportFile);
  EXPECT_EQ(texts(), std::vector<std::string>{"There was no valid data read from this file"});
}

}  // namespace
}  // namespace orvex::mainwin::testing
