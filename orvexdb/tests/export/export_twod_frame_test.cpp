// The line loop of the 2-D writers: the pairs it passes to a writer's body, the one
// message a run ends with, the crosshole check, the line folders and the busy flag
// that keeps a second export out while a run yields to window events.
#include "twod_export_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/output_file.h"
#include "export/twod/line_collection.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"

#include "base/number_format.h"
#include "dao/layer_state.h"
#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using twod_testing::TwoDColumns;
using twod_testing::TwoDExportTest;

// What the body saw of one pair.
struct TwoDSeenPair {
  std::string tx, rx, base, folder, sql;
  double rx_number = 0, min_dipole = 0;
  int32_t records = 0;
  int32_t crosshole_inversion = 0;  // as the run hands its options to the body
};

class TwoDFrameTest : public TwoDExportTest {
 protected:
  void SetUp() override {
    TwoDExportTest::SetUp();
    out_ = path("out");
    std::filesystem::create_directories(out_);
    body_.write_pair = [this](TwoDPairContext& p) { write_pair(p); };
    body_.end_run = [this](TwoDRunContext& run) {
      ends.push_back(run.all_lines);
      if (run.run_all_batch) run.run_all_batch->write_line("rem all lines");
    };
  }

  // The body as the writers will have it: the collection, then one file listing the
  // records in electrode order.
  void write_pair(TwoDPairContext& p) {
    TwoDSeenPair seen;
    seen.sql = kestrine::dao::layer_state().current_sql;
    TwoDLineState& line = p.run->line;
    seen.min_dipole = line.min_dipole;
    seen.base = p.base_file_name;
    seen.folder = std::filesystem::relative(p.folder, out_).string();
    seen.rx_number = p.pair.rx_line_number;
    seen.crosshole_inversion = p.run->options.crosshole_inversion;
    OutputSelectionState& records = p.run->selection;
    collect_line_readings(records, line, *p.readings, p.pair.tx_line, p.pair.rx_line,
                          p.pair.rx_line_number, p.run->choices, p.run->options);
    count_passed_rows(p.run->left_out, line, records);
    seen.tx = p.pair.tx_line;
    seen.rx = p.pair.rx_line;
    seen.records = records.output_reading_count;
    pairs.push_back(seen);
    if (!line_has_data(records, line, false)) return;
    average_line_records(records, line, p.run->options);
    OutputFile file(p.folder /
                    ((p.base_file_name.empty() ? "section" : p.base_file_name) + ".txt"));
    for (int32_t i = 1; i <= records.output_reading_count; ++i)
      file.write_line(
          kestrine::base::fixed_text(output_record(records, line.output_order[i]).C1, 3));
    file.finish();
    p.wrote = true;
  }

  std::vector<std::string> run(TwoDWriterKind writer, const std::string& entry,
                               std::optional<OutputLinePair> pair = {}) {
    prompt_->clear();
    pairs.clear();
    OutputRequest request;
    request.options = test_options();
    request.selection = test_choices();
    request.output_folder = out_;
    request.line_entry = entry;
    request.line_pair = std::move(pair);
    last_status = run_twod_export(writer, body_, request);
    return prompt_->texts();
  }
  std::string file_text(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The body every writer of the run is handed.
  TwoDWriterBody body_;
  std::filesystem::path out_;
  std::vector<TwoDSeenPair> pairs;
  std::vector<bool> ends;
  OutputStatus last_status = OutputStatus::Stopped;
};

using TwoDMessages = std::vector<std::string>;

TEST_F(TwoDFrameTest, ARunEndsWithOneMessage) {
  reading(0);
  reading(25);
  reading(0, {{"TxLine", Value("200N")},
              {"RxLine", Value("200N")},
              {"RxDipole", Value(50.0)},
              {"TxLineNumber", Value(200.0)},
              {"RxLineNumber", Value(200.0)}});
  test_options().rx_dipole = 25;

  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{data_output_done_in(out_)});
  EXPECT_EQ(last_status, OutputStatus::Written);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].base, "Line_100N");
  EXPECT_EQ(pairs[0].folder, ".");
  EXPECT_EQ(pairs[0].records, 2);
  EXPECT_EQ(pairs[0].rx_number, 100);
  EXPECT_TRUE(std::filesystem::exists(out_ / "Line_100N.txt"));

  // One line whose readings are all left out by the dipole: the message says so.
  const std::string other_dipole =
      "\n\nLeft out of the selection:\n1 reading of another receiver dipole";
  EXPECT_EQ(
      run(TwoDWriterKind::Davo2z, " Rx: 200N Tx: 200N"),
      TwoDMessages{"There is no data to output" + chosen_readings_text(1, 0, 0) + other_dipole});
  EXPECT_TRUE(pairs.empty());

  // All lines: the last pair is empty and the run still does its end and completes.
  test_options().line_folders = 1;
  ends.clear();
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, "All Lines"),
            TwoDMessages{data_output_done_in(out_) + chosen_readings_text(3, 2, 2) + other_dipole});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].folder, "Line_100N");
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_TRUE(std::filesystem::exists(out_ / "Line_100N" / "Line_100N.txt"));
  EXPECT_EQ(file_text(out_ / "run_all.bat"), "rem all lines\r\n");

  // A failure: the description, files already made stay, the partial one is removed.
  body_.write_pair = [](TwoDPairContext& p) {
    OutputFile partial(p.folder / "partial.txt");
    partial.write_line("half");
    throw std::runtime_error("disk full");
  };
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{"An error occurred while exporting the data: disk full"});
  EXPECT_EQ(last_status, OutputStatus::Failed);
  EXPECT_FALSE(std::filesystem::exists(out_ / "partial.txt"));
  EXPECT_TRUE(std::filesystem::exists(out_ / "Line_100N.txt"));
}

TEST_F(TwoDFrameTest, ANullCurrentBesideAVoltageEndsTheRunWithTheErrorReport) {
  reading(0);
  reading(25, {{"TransmitterCurrent", Value()}});
  const TwoDMessages shown = run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("An error occurred while exporting the data: ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("TransmitterCurrent"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out_ / "Line_100N.txt"));
}

TEST_F(TwoDFrameTest, KeptEntriesSelectNamesWithBlanksAndColons) {
  reading(
      0, {{"TxLine", Value("Tx: A 1")}, {"RxLine", Value("Rx B:2")}, {"RxLineNumber", Value(2.0)}});
  OutputLinePair pair{"Rx B:2", 2, "Tx: A 1", 1};
  EXPECT_EQ(run(TwoDWriterKind::Res2d, " Rx: Rx B:2 Tx: Tx: A 1", pair),
            TwoDMessages{data_output_done_in(out_)});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].records, 1);
  EXPECT_EQ(pairs[0].base, "RxRx B_2_TxTx_ A 1");
  EXPECT_EQ(pairs[0].sql.rfind("SELECT * FROM [Readings Data Table] WHERE TxLine = ? AND "
                               "RxLine = ? AND DataType = 1",
                               0),
            0u)
      << pairs[0].sql;
  // Read back from the text alone, such names select another pair.
  EXPECT_EQ(run(TwoDWriterKind::Res2d, " Rx: Rx B:2 Tx: Tx: A 1"),
            TwoDMessages{"There is no data to output"});
}

// A label with a NUL or quotes in it is a value of the pair's query: "All Lines" takes
// every pair, each with its own readings.
TEST_F(TwoDFrameTest, AllLinesTakeLabelsWithNulsAndQuotes) {
  const std::string nul("100N\0x", 6);
  for (const std::string& label : {nul, std::string("O'Hare"), std::string("'; DROP")})
    reading(0, {{"TxLine", Value(label)}, {"RxLine", Value(label)}});
  reading(25);
  test_options().line_folders = 1;
  for (const TwoDWriterKind writer : {TwoDWriterKind::Davo2z, TwoDWriterKind::Res2d}) {
    EXPECT_EQ(run(writer, "All Lines"), TwoDMessages{data_output_done_in(out_)});
    ASSERT_EQ(pairs.size(), 4u);
    for (const TwoDSeenPair& p : pairs) EXPECT_EQ(p.records, 1) << p.rx;
  }
}

TEST_F(TwoDFrameTest, LineFoldersOfHostileNamesStayInsideTheOutputFolder) {
  reading(0, {{"TxLine", Value("../up")}, {"RxLine", Value("../up")}});
  test_options().line_folders = 1;
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, "All Lines"), TwoDMessages{data_output_done_in(out_)});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].base, "___up");
  EXPECT_TRUE(std::filesystem::exists(out_ / "___up" / "___up.txt"));
  EXPECT_FALSE(std::filesystem::exists(path("up")));
}

TEST_F(TwoDFrameTest, PolePoleStartsTheDipoleAt5000WhenP1IsC2) {
  test_choices().condition.current_survey_type = 5;
  reading(0, {{"SurveyType", Value(5)}, {"P1", Value(25.0)}});
  run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N");
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].min_dipole, 5000);
}

// ---- Crosshole runs ---------------------------------------------------------------------

class TwoDFrameCrossholeTest : public TwoDFrameTest {
 protected:
  void SetUp() override {
    TwoDFrameTest::SetUp();
    dbmaint::create_drillhole_collars_table();
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
  }
  void add_holes() {
    for (const char* row : {"('1', 1, 0, 0, 100)", "('2', 2, 23, 0, 100)"})
      db().Execute(std::string("INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL) "
                               "VALUES ") +
                   row);
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
  }
};

TEST_F(TwoDFrameCrossholeTest, ACrossholeRunNeedsDrillholes) {
  reading(0);
  test_options().crosshole_inversion = 1;
  for (TwoDWriterKind writer : {TwoDWriterKind::Davo2z, TwoDWriterKind::Res2d}) {
    EXPECT_EQ(
        run(writer, " Rx: 100N Tx: 100N"),
        TwoDMessages{"There are not enough drillholes defines to generate the required output"});
    EXPECT_TRUE(pairs.empty());
  }
  test_options().crosshole_inversion = 0;
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{data_output_done_in(out_)});
}

TEST_F(TwoDFrameCrossholeTest, TheR2WriterTakesEveryLineInOnePass) {
  add_holes();
  const double stations[] = {10, 20, 10, 20};
  TwoDColumns hole_columns{{"TxLine", Value("1")}, {"RxLine", Value("2")}};
  const char* names[] = {"C1", "C2", "P1", "P2"};
  for (int i = 0; i < 4; ++i)
    hole_columns[names[i]] = hole_columns[std::string(names[i]) + "Depth"] = Value(stations[i]);
  reading(0, hole_columns);
  hole_columns["RxLine"] = Value("1");
  hole_columns["P1"] = hole_columns["P1Depth"] = Value(30.0);
  hole_columns["P2"] = hole_columns["P2Depth"] = Value(40.0);
  reading(0, hole_columns);
  test_options().line_folders = 1;
  EXPECT_EQ(run(TwoDWriterKind::Ondrel, "All Lines"), TwoDMessages{data_output_done_in(out_)});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].crosshole_inversion, 1);
  EXPECT_EQ(pairs[0].records, 2);
  EXPECT_EQ(pairs[0].sql.find("TxLine ="), std::string::npos) << pairs[0].sql;
  EXPECT_EQ(pairs[0].base, "");
}

// ---- The busy flag -----------------------------------------------------------------------

TEST_F(TwoDFrameTest, TheLineWalkLetsTheWindowRunOnAClockNotForEveryRow) {
  constexpr int kReadings = 40;
  for (int i = 0; i < kReadings; ++i) reading(25.0 * i);
  int yields = 0;
  util::install_event_pump([&] { ++yields; });
  // Every pass due: the walk yields at each row.
  util::set_paced_yield_interval(std::chrono::milliseconds(0));
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{data_output_done_in(out_)});
  EXPECT_GE(yields, kReadings);
  // A line walked well within one interval: it yields as it starts, not at each row.
  yields = 0;
  util::set_paced_yield_interval(std::chrono::hours(1));
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{data_output_done_in(out_)});
  EXPECT_GE(yields, 1);
  EXPECT_LE(yields, 2);
  util::reset_event_pump();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].records, kReadings);
}

TEST_F(TwoDFrameTest, OutputDataPressedMidRunStartsNothing) {
  for (int i = 0; i < 5; ++i) reading(25.0 * i);
  OutputWindow window;
  int presses = 0;
  bool busy_seen = true;
  util::install_event_pump([&] {
    ++presses;
    busy_seen = busy_seen && util::util_state().program_busy;
    output_data_command(window);
  });
  EXPECT_EQ(run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N"),
            TwoDMessages{data_output_done_in(out_)});
  EXPECT_GT(presses, 0);
  EXPECT_TRUE(busy_seen);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(file_text(out_ / "Line_100N.txt"),
            "0.000\r\n25.000\r\n50.000\r\n75.000\r\n100.000\r\n");
  EXPECT_FALSE(util::util_state().program_busy);

  // A failing run puts the flag back too.
  body_.write_pair = [](TwoDPairContext&) { throw std::runtime_error("stop"); };
  run(TwoDWriterKind::Davo2z, " Rx: 100N Tx: 100N");
  EXPECT_FALSE(util::util_state().program_busy);
}

}  // namespace
}  // namespace orvex::output
