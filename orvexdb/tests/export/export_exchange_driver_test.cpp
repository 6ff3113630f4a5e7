// The exchange export's driver over a survey database, with recording writers in its
// format table: which lines are written and where, the file-name boxes, the files of
// each format code, the line folders with their batch definition file, the topography
// and station files, the messages and stages of a run, the progress log and the RIP
// line source.
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "../support/survey_db_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/exchange_formats.h"
#include "export/output_writer_table.h"
#include "export/exchange/exchange_line_names.h"
#include "export/exchange/ip_batch_file.h"
#include "export/exchange/line_query.h"
#include "export/exchange/e3d_csem_files.h"
#include "export/exchange/line_side_files.h"
#include "export/exchange/tem_text_files.h"
#include "export/exchange/zonge_avg_files.h"
#include "export/output_dispatch.h"
#include "export/output_file_names.h"
#include "util/runtime/program_version.h"

#include "base/temp_names.h"
#include "dao/layer_state.h"
#include "db/survey_database.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;
using Pair = std::pair<std::string, std::string>;

// What a recording writer saw of one line.
struct DriverSeenLine {
  std::string writer, Rxch, Txch, line_name;
  double line_dipole = 0;
  int32_t entries = 0, lines_written = 0;
  int16_t hasCRx = 0;
  std::vector<std::string> components;
  bool line_channel = false, all_lines = false, xy = false, tot = false;
};

class ExchangeDriverTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    table = exchange_writer_table();
    auto recording = [this](std::string name) {
      return [this, name](ExchangeLine& line) {
        const LineDataMatrix& m = line.data();
        seen.push_back({name, line.Rxch, line.Txch, line.line_name, line.line_dipole,
                        m.line_entry_count, line.run->lines_written, line.run->hasCRx,
                        line.run->csem_components, line.channels.line != nullptr,
                        line.channels.all_lines != nullptr, line.channels.xy != nullptr,
                        line.channels.tot != nullptr});
        for (OutputFile* f :
             {line.channels.line, line.channels.all_lines, line.channels.xy, line.channels.tot})
          if (f != nullptr) f->write_line(name + " " + line.Rxch);
        if (fail_writer) throw std::runtime_error("the disk is full");
      };
    };
    for (ExchangeFormat& f : table.formats) {
      f.write_line = recording("lines");
      f.write_file_header = [](OutputFile& file, const ExchangeRunValues&) {
        file.write_bytes("HDR");
      };
      f.write_definition = [](OutputFile& file, const ExchangeLine&) { file.write_line("DEFN"); };
      f.open_line_files = [this](ExchangeLine&) { file_sets.push_back("open"); };
      f.close_line_files = [this](ExchangeLine&) { file_sets.push_back("close"); };
      // The recording writers take any readings.
      f.refusal = {};
    }
    table.tem_lines = recording("tem");
    table.rip_lines = recording("rip");
  }

  OutputStatus run(Code code, const std::optional<Pair>& pair = Pair{"100N", "100N"}) {
    test_options().format_code = code_number(code);
    seen.clear();
    return run_exchange_export(request_for(pair), table, &progress_log);
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
  void answer(std::optional<std::string> entry) { prompt_->queue_input(std::move(entry)); }
  std::string all_lines_default() const { return (out / (database_base() + "_all.dat")).string(); }

  ExchangeWriterTable table;
  std::string progress_log;
  std::vector<DriverSeenLine> seen;
  std::vector<std::string> file_sets;
  bool fail_writer = false;
};

// ---- The line query ------------------------------------------------------------------

struct LineQueryCase {
  const char* name;
  int32_t survey_type;
  std::function<void(OutputOptions&, LineQueryInputs&)> change;
  std::string sql;
  std::string chnode = "";
};

class ExchangeLineQuery : public ExchangeTest,
                          public ::testing::WithParamInterface<LineQueryCase> {};

TEST_P(ExchangeLineQuery, BuildsTheStatementOfTheLine) {
  const LineQueryCase& c = GetParam();
  LineQueryInputs in;
  in.survey_type = c.survey_type;
  in.current_tx_line = in.current_rx_line = "100N";
  if (c.change) c.change(test_options(), in);
  const LineQuery q = build_SQL_string(in, test_options(), c.chnode);
  EXPECT_EQ(q.text, c.sql);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, c.sql);
  // The statement that runs holds none of the texts: each is a bound value.
  EXPECT_EQ(q.sql.find_first_of("'\""), std::string::npos) << q.sql;
  EXPECT_EQ(static_cast<std::size_t>(std::count(q.sql.begin(), q.sql.end(), '?')), q.params.size());
}

const std::string kExchangeQueryHead = "SELECT * FROM [Readings Data Table] WHERE DataType = 1";
const std::string kExchangeQueryLine = " AND TxLine ='100N' AND RxLine ='100N'";

INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeLineQuery,
    ::testing::Values(
        LineQueryCase{
            "all_ip", 0, nullptr,
            "SELECT * FROM [Readings Data Table] WHERE DataType = 1 AND SurveyType <> 4 AND "
            "TxLine ='100N' AND RxLine ='100N' ORDER BY C1"},
        LineQueryCase{
            "two_dipoles", 0,
            [](OutputOptions&, LineQueryInputs& in) {
              in.dipole_values = {25, 50};
            },
            "SELECT * FROM [Readings Data Table] WHERE DataType = 1 AND SurveyType <> 4 AND "
            "TxLine ='100N' AND RxLine ='100N' ORDER BY RxDipole,C1"},
        LineQueryCase{"one_level", 1,
                      [](OutputOptions& o, LineQueryInputs&) { o.min_n_level = o.max_n_level = 3; },
                      "SELECT * FROM [Readings Data Table] WHERE DataType = 1 AND SurveyType = 1" +
                          kExchangeQueryLine + " AND NLevel = 3 ORDER BY C1"},
        LineQueryCase{
            "levels_and_depths", 1,
            [](OutputOptions& o, LineQueryInputs&) {
              o.min_n_level = 2;
              o.min_pseudodepth = 2.5f;
              o.max_pseudodepth = 40;
            },
            kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                " AND NLevel >= 2 AND PseudoDepth >= 2.5 AND PseudoDepth <= 40 ORDER BY C1"},
        LineQueryCase{
            "rip", 9,
            [](OutputOptions& o, LineQueryInputs& in) {
              o.min_n_level = 2;
              o.rx_dipole = 25;
              in.data_sense_text = "All";
            },
            kExchangeQueryHead +
                " AND SurveyType = 9 AND TxLine ='100N' ORDER BY RxLineNumber,Component;"},
        LineQueryCase{"rip_component", 9,
                      [](OutputOptions&, LineQueryInputs& in) { in.data_sense_text = "Ex"; },
                      kExchangeQueryHead +
                          " AND SurveyType = 9 AND Component = 'Ex' AND TxLine ='100N' ORDER BY "
                          "RxLineNumber,Component;"},
        LineQueryCase{"csem", 10,
                      [](OutputOptions&, LineQueryInputs& in) { in.data_sense_text = "All"; },
                      kExchangeQueryHead +
                          " AND SurveyType = 10 AND TxLine ='100N' ORDER BY C1,P1,Component;"},
        LineQueryCase{"clip", 1,
                      [](OutputOptions& o, LineQueryInputs& in) {
                        o.clip_to_limits = -1;
                        in.clip_centre_x = 200;
                        in.clip_half_width = 100;
                        in.clip_centre_y = 50;
                        in.clip_half_height = 25;
                      },
                      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                          " AND Abs(PlotPointX - 200.0) < 100.0 And Abs(PlotPointY - 50.0) < 25.0 "
                          "ORDER BY C1"},
        LineQueryCase{"map_clip", 1,
                      [](OutputOptions& o, LineQueryInputs& in) {
                        o.clip_to_limits = -1;
                        o.coordinate_mode = 1;
                        in.clip_centre_x = 200;
                        in.clip_half_width = 100;
                      },
                      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                          " AND Abs(MapPlotPointX - 200.0) < 100.0 And Abs(MapPlotPointY - 0.0) < "
                          "0.0 ORDER BY C1"},
        // With the output transform the line data matrix clips the transformed positions.
        LineQueryCase{
            "transformed_clip", 1,
            [](OutputOptions& o, LineQueryInputs& in) {
              o.clip_to_limits = -1;
              in.use_output_transform = -1;
            },
            kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine + " ORDER BY C1"},
        LineQueryCase{"tem_merged", 4,
                      [](OutputOptions& o, LineQueryInputs&) {
                        o.output_average = 1;
                        o.min_n_level = 2;
                      },
                      kExchangeQueryHead + " AND SurveyType = 4 AND Merged = 1" +
                          kExchangeQueryLine + " ORDER BY PlotPoint"},
        LineQueryCase{"tem_gain", 4,
                      [](OutputOptions& o, LineQueryInputs&) { o.output_average = 0; },
                      kExchangeQueryHead + " AND SurveyType = 4 AND Gain > 0" + kExchangeQueryLine +
                          " ORDER BY PlotPoint,Gain"},
        LineQueryCase{"sense", 2,
                      [](OutputOptions&, LineQueryInputs& in) {
                        in.data_sense_chosen = true;
                        in.data_sense_data = -1;
                      },
                      kExchangeQueryHead + " AND SurveyType = 2 AND ReadingSense < 0" +
                          kExchangeQueryLine + " ORDER BY C1"},
        LineQueryCase{
            "sense_all", 1,
            [](OutputOptions&, LineQueryInputs& in) {
              in.data_sense_chosen = true;
              in.data_sense_data = -999;
            },
            kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine + " ORDER BY C1"},
        LineQueryCase{"window_set_component", 1,
                      [](OutputOptions& o, LineQueryInputs&) {
                        o.time_window_set_id = 7;
                        o.component = "P\"1";
                      },
                      kExchangeQueryHead +
                          " AND SurveyType = 1 AND TimeWindows = 7 AND Component = \"P\"\"1\"" +
                          kExchangeQueryLine + " ORDER BY C1"},
        LineQueryCase{"dipoles", 1,
                      [](OutputOptions& o, LineQueryInputs& in) {
                        o.rx_dipole = 25;
                        in.dipole_values = {12.5f, 25, 50};
                        in.dipole_selected = {true, false, true};
                        in.selected_dipole_count = 2;
                      },
                      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                          " AND (RxDipole = 12.5 OR RxDipole = 50) ORDER BY RxDipole,C1"},
        LineQueryCase{"one_dipole", 1, [](OutputOptions& o, LineQueryInputs&) { o.rx_dipole = 25; },
                      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                          " AND RxDipole = 25 ORDER BY C1"},
        LineQueryCase{
            "quoted_labels", 1,
            [](OutputOptions&, LineQueryInputs& in) {
              in.current_tx_line = "O'Neil";
              in.current_rx_line = "100N";
            },
            kExchangeQueryHead +
                " AND SurveyType = 1 AND TxLine ='O''Neil' AND RxLine ='100N' ORDER BY C1"},
        LineQueryCase{"nodes", 1, nullptr,
                      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine +
                          " AND Owner IN(3,7) ORDER BY C1",
                      "3,7"}),
    [](const ::testing::TestParamInfo<LineQueryCase>& p) { return std::string(p.param.name); });

// The component is bound as a text: a component named like a column selects that
// component's readings.
TEST_F(ExchangeTest, AComponentNamedLikeAColumnSelectsItsReadings) {
  const int32_t p1 = reading("100N", "100N", 0, {{"Component", Value("P1")}});
  reading("100N", "100N", 100, {{"Component", Value("Ex")}});
  test_options().component = "P1";
  LineQueryInputs in;
  in.survey_type = 1;
  in.current_tx_line = in.current_rx_line = "100N";
  auto rs = open_line_query(db(), build_SQL_string(in, test_options(), ""));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), p1);
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
}

// ---- Labels, names and dipole lengths ------------------------------------------------

TEST(ExchangeLineNames, NamesFromTheTrimmedLabels) {
  struct Case {
    const char* rx;
    const char* tx;
    int32_t survey_type;
    const char* name;
  };
  const Case cases[] = {
      {"100N", "100N", 1, "Line_100N"},
      {"100N", "200N", 1, "Rx100N_Tx200N"},
      {"100N", "100N", 3, "Rx100N_Tx100N"},
      {"100.00N", "100.00N", 1, "Line_100N"},
      {"1200.50E", "A12", 1, "Rx1200.5E_TxA12"},
      // Labels come from imported files: none leads out of the output folder.
      {"../../x", "../../x", 1, "Line_______x"},
      {"a/b", "c:d", 1, "Rxa_b_Txc_d"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exchange_line_name(c.rx, c.tx, c.survey_type), c.name) << c.rx;
  EXPECT_EQ(line_file_form("100.00N"), "100N");
  EXPECT_EQ(line_file_form("1200.50E"), "1200.5E");
  EXPECT_EQ(line_file_form("A12"), "A12");
}

TEST_F(ExchangeTest, TheLineDipoleComesFromTheFirstReading) {
  struct Case {
    const char* name;
    int32_t survey_type;
    ExchangeColumns columns;
    double dipole;
  };
  const Case cases[] = {
      {"electrodes", 1, {}, 25},
      {"rx_dipole", 1, {{"P2", Value(0.0)}, {"P1", Value(0.0)}, {"RxDipole", Value(-40.0)}}, 40},
      {"tx_dipole",
       1,
       {{"P2", Value(0.0)}, {"P1", Value(0.0)}, {"RxDipole", Value()}, {"TxDipole", Value(30.0)}},
       30},
      {"dipole",
       1,
       {{"P2", Value(0.0)},
        {"P1", Value(0.0)},
        {"RxDipole", Value()},
        {"TxDipole", Value()},
        {"Dipole", Value(20.0)}},
       20},
      {"default",
       1,
       {{"P2", Value(0.0)},
        {"P1", Value(0.0)},
        {"RxDipole", Value(0.0)},
        {"TxDipole", Value(0.0)},
        {"Dipole", Value()}},
       100},
      {"csem", 10, {{"TxDipole", Value(150.0)}}, 300},
  };
  for (const Case& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    reading("100N", "100N", 0, c.columns);
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    EXPECT_DOUBLE_EQ(line_dipole_length(rs, c.survey_type), c.dipole) << c.name;
  }
}

// ---- Files of one line and of all lines ----------------------------------------------

TEST_F(ExchangeDriverTest, OneLineIsWrittenUnderTheNameTheUserGives) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 100);
  answer("mine.dat");
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Written);
  ASSERT_EQ(prompt_->shown().size(), 2u);
  const kestrine::prompt::PromptRecord& box = prompt_->shown()[0];
  EXPECT_EQ(box.text, "Enter the output file name");
  EXPECT_EQ(box.title, "Output File Name");
  EXPECT_EQ(box.default_value, "Line_100N.dat");
  EXPECT_EQ(prompt_->shown()[1].text, data_output_done_in(out));
  EXPECT_EQ(file_lines(out / "mine.dat"), std::vector<std::string>{"lines 100N"});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].entries, 2);
  EXPECT_EQ(seen[0].lines_written, 1);
  EXPECT_DOUBLE_EQ(seen[0].line_dipole, 25);
  EXPECT_TRUE(seen[0].line_channel);
  EXPECT_FALSE(seen[0].all_lines);
  // The topography file of the electrodes and no station file (none in the lookup table).
  EXPECT_EQ(written(), sorted({"Line_100N_topo.xyz", "mine.dat"}));
}

TEST_F(ExchangeDriverTest, AnEmptyAnswerWritesNothingAndSaysNothing) {
  reading("100N", "100N", 0);
  for (std::optional<std::string> entry :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    prompt_->clear();
    answer(entry);
    EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Stopped);
    EXPECT_EQ(shown(), std::vector<std::string>{"Enter the output file name"});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(seen.empty());
  }
  prompt_->clear();
  answer(std::nullopt);
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Stopped);
  EXPECT_TRUE(written().empty());
}

TEST_F(ExchangeDriverTest, DataFileNamesFollowTheFormatCode) {
  reading("100N", "100N", 0);
  struct Case {
    Code code;
    int32_t survey_type;
    int32_t emc;
    const char* file;
  };
  const Case cases[] = {
      {Code::GeosoftAmira, 1, 0, "Line_100N.dat"}, {Code::Zonge, 1, 0, "Line_100N.avg"},
      {Code::Gpx, 1, 0, "Line_100N.tdi"},          {Code::ElrecBinary, 1, 0, "Line_100N.bin"},
      {Code::AsegGdf, 1, 0, "Line_100N.dat"},      {Code::E3dCsem, 1, 0, "Line_100N.dat"},
      {Code::AsegEsf, 1, 0, "Line_100N.esf"},      {Code::GeosoftAmira, 1, 1, "Line_100N_emc.dat"},
      {Code::Zonge, 4, 0, "Line_100N.tem"},        {Code::GeosoftAmira, 4, 1, "Line_100N.tem"},
  };
  for (const Case& c : cases) {
    db().Execute("UPDATE [Readings Data Table] SET SurveyType = ?, Merged = 1",
                 {Value(c.survey_type)});
    test_choices().condition.current_survey_type = c.survey_type;
    test_options().output_emc = c.emc;
    prompt_->clear();
    answer(std::nullopt);
    run(c.code);
    ASSERT_EQ(prompt_->shown().size(), 1u);
    EXPECT_EQ(prompt_->shown()[0].default_value, c.file) << code_number(c.code);
  }
}

TEST_F(ExchangeDriverTest, EachCodeOpensItsFiles) {
  reading("100N", "100N", 0);
  answer("line.gdf.dat");
  run(Code::AsegGdf);
  // The definition file beside the data file, then the data file.
  EXPECT_EQ(file_lines(out / "line.gdf.dfn"), std::vector<std::string>{"DEFN"});
  EXPECT_EQ(file_lines(out / "line.gdf.dat"), std::vector<std::string>{"lines 100N"});
  answer("line.bin");
  run(Code::ElrecBinary);
  EXPECT_EQ(read_file("out/line.bin"), "HDRlines 100N\r\n");
  answer("csem.dat");
  run(Code::E3dCsem);
  EXPECT_EQ(file_sets, (std::vector<std::string>{"open", "close"}));
}

TEST_F(ExchangeDriverTest, TheAllLinesBoxIsAskedForEveryCodeButGdfAndEsf) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0);
  test_options().separate_lines = 0;
  answer(std::nullopt);
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Stopped);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].default_value, all_lines_default());
  prompt_->clear();
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_EQ(file_lines(all_lines_default()),
            (std::vector<std::string>{"lines 100N", "lines 200N"}));
  // Every line into the all-lines file: no file of its own.
  EXPECT_EQ(written(),
            sorted({database_base() + "_all.dat", "Line_100N_topo.xyz", "Line_200N_topo.xyz"}));
  for (const auto& [code, ending] :
       {std::pair{Code::AsegEsf, "_all.esf"}, std::pair{Code::AsegGdf, "_all.dat"}}) {
    prompt_->clear();
    // The Geosoft/AMIRA file of all lines has the name the ASEG GDF one takes: asked first.
    const bool asked = code == Code::AsegGdf;
    if (asked) prompt_->queue_answer(kestrine::prompt::Answer::Yes);
    EXPECT_EQ(run(code, std::nullopt), OutputStatus::Written);
    std::vector<std::string> expected{data_output_done_in(out, database_base() + ending)};
    if (asked) expected.insert(expected.begin(), replace_question(database_base() + ending));
    EXPECT_EQ(shown(), expected);
  }
  EXPECT_EQ(file_lines(out / (database_base() + "_all.esf")),
            (std::vector<std::string>{"lines 100N", "lines 200N"}));
  // One definition file beside the all-lines file, written on the first line.
  EXPECT_EQ(file_lines(out / (database_base() + "_all.dfn")), std::vector<std::string>{"DEFN"});
  EXPECT_EQ(file_lines(out / (database_base() + "_all.dat")),
            (std::vector<std::string>{"lines 100N", "lines 200N"}));
}

TEST_F(ExchangeDriverTest, LineFoldersAndTheirBatchFile) {
  for (const char* line : {"100N", "200N", "300N"}) reading(line, line, 0);
  test_options().separate_lines = 1;
  test_options().line_folders = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  const std::string batch = database_base() + "_all.ipb";
  EXPECT_EQ(written(), sorted({batch, database_base() + "_all.dat", "Line_100N/Line_100N.dat",
                               "Line_100N/Line_100N_topo.xyz", "Line_200N/Line_200N.dat",
                               "Line_200N/Line_200N_topo.xyz", "Line_300N/Line_300N.dat",
                               "Line_300N/Line_300N_topo.xyz"}));
  // Each line goes to its own file and to the all-lines file.
  EXPECT_EQ(file_lines(out / "Line_200N/Line_200N.dat"), std::vector<std::string>{"lines 200N"});
  EXPECT_EQ(file_lines(all_lines_default()),
            (std::vector<std::string>{"lines 100N", "lines 200N", "lines 300N"}));
  const std::vector<std::string> b = file_lines(out / batch);
  ASSERT_EQ(b.size(), 121u);
  EXPECT_EQ(b[0], "[IP batch defintions] Version 4.55");
  EXPECT_EQ(b[1], " 3 ");
  EXPECT_EQ(b[6], " 0 ");
  EXPECT_EQ(b[7], (out / "Line_100N/Line_100N.dat").string());
  EXPECT_EQ(b[8], " 1  1 ");
  EXPECT_EQ(b[7 + 38], (out / "Line_200N/Line_200N.dat").string());
  EXPECT_EQ(b[7 + 2 * 38 + 22], "300N");
}

// A line folder the run made goes again when the run fails or writes nothing into it; a
// folder that was there before the run stays, empty or not.
TEST_F(ExchangeDriverTest, LineFoldersTheRunMadeAndLeftEmptyGo) {
  for (const char* line : {"100N", "200N"}) reading(line, line, 0);
  test_options().separate_lines = 1;
  test_options().line_folders = 1;
  fs::create_directories(out / "Line_200N");
  fail_writer = true;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Failed);
  EXPECT_FALSE(fs::exists(out / "Line_100N"));
  EXPECT_TRUE(fs::is_directory(out / "Line_200N"));
  EXPECT_EQ(written(), std::vector<std::string>{});

  fail_writer = false;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_TRUE(fs::exists(out / "Line_100N/Line_100N.dat"));
  EXPECT_TRUE(fs::exists(out / "Line_200N/Line_200N.dat"));
}

// The new files of a killed run go at the next run, in the output folder and in every
// line folder it writes, the folder of a line without data this time included; a file
// of a run still going stays.
TEST_F(ExchangeDriverTest, NewFilesAKilledRunLeftGoFromEveryFolderOfTheNextRun) {
  for (const char* line : {"100N", "200N"}) reading(line, line, 0);
  test_options().separate_lines = 1;
  test_options().line_folders = 1;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string killed =
      ".writing-" + kestrine::base::host_name() + "-" + std::to_string(child) + "-a1b2c3.tmp";
  const std::string running = ".writing-" + kestrine::base::maker_tag() + "d4e5f6.tmp";
  const fs::path folders[] = {out, out / "Line_100N", out / "Line_200N", out / "Line_300N"};
  for (const fs::path& folder : folders) {
    fs::create_directories(folder);
    std::ofstream(folder / killed) << "half a file";
    std::ofstream(folder / running) << "being written";
  }
  answer(all_lines_default());
  test_options().format_code = code_number(Code::GeosoftAmira);
  EXPECT_EQ(dispatch_output(Code::GeosoftAmira, request_for(std::nullopt)), OutputStatus::Written);
  for (const fs::path& folder : folders) {
    EXPECT_FALSE(fs::exists(folder / killed)) << folder;
    EXPECT_TRUE(fs::exists(folder / running)) << folder;
  }
}

TEST_F(ExchangeDriverTest, TemLinesGetNoBatchRecord) {
  reading("100N", "100N", 0, {{"SurveyType", Value(4)}, {"Gain", Value(1.0)}});
  test_choices().condition.current_survey_type = 4;
  test_options().output_average = 0;
  test_options().separate_lines = test_options().line_folders = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].writer, "tem");
  EXPECT_TRUE(fs::exists(out / "Line_100N/Line_100N.tem"));
  EXPECT_FALSE(fs::exists(out / (database_base() + "_all.ipb")));
}

TEST_F(ExchangeDriverTest, ALineOfTwoLabelsAndAGradientLine) {
  reading("100N", "200N", 0);
  reading("300N", "300N", 0, {{"SurveyType", Value(3)}});
  test_options().separate_lines = 1;
  test_options().output_emc = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_TRUE(fs::exists(out / "Rx100N_Tx200N_emc.dat"));
  test_choices().condition.current_survey_type = 3;
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go

  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_TRUE(fs::exists(out / "Rx300N_Tx300N_emc.dat"));
}

// The old data file of a line goes only when the line has data to replace it.
TEST_F(ExchangeDriverTest, AnOldDataFileIsDeletedOnlyWhenItsLineHasData) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0, {{"TransmitterCurrent", Value(0.0)}});
  test_options().separate_lines = 1;
  write_file("out/Line_100N.dat", "old\r\n");
  write_file("out/Line_200N.dat", "old\r\n");
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_EQ(shown().at(1), replace_question("Line_100N.dat", 1));
  EXPECT_EQ(read_file("out/Line_100N.dat"), "lines 100N\r\n");
  EXPECT_EQ(read_file("out/Line_200N.dat"), "old\r\n");
  ASSERT_EQ(seen.size(), 1u);
  // Into the all-lines file only: no line file replaces it, so it stays.
  test_options().separate_lines = 0;
  write_file("out/Line_100N.dat", "old\r\n");
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_EQ(read_file("out/Line_100N.dat"), "old\r\n");
}

// An older ASEG GDF pair where one line goes: a format without definitions that writes the
// .dat names the .dfn in its question and removes it; one that writes another name leaves
// the pair alone; ASEG GDF itself writes both again.
TEST_F(ExchangeDriverTest, OneLineOverAnAsegGdfPair) {
  reading("100N", "100N", 0);
  struct Case {
    const char* what;
    Code code;
    std::string answer;
    std::string question;  // empty: none asked
    bool definition_stays;
  } cases[] = {
      {"Geosoft/AMIRA", Code::GeosoftAmira, "Line_100N.dat",
       replace_question("Line_100N.dat", 0, "Line_100N.dfn", 0), false},
      {"Geosoft/AMIRA under another name", Code::GeosoftAmira, "other.dat", "", true},
      {"Zonge, its own extension", Code::Zonge, "Line_100N.avg", "", true},
      {"ASEG GDF", Code::AsegGdf, "Line_100N.dat", replace_question("Line_100N.dat", 1), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    write_file("out/Line_100N.dat", "older data\r\n");
    write_file("out/Line_100N.dfn", "older definition\r\n");
    prompt_->clear();
    answer(k.answer);
    if (!k.question.empty()) prompt_->queue_answer(kestrine::prompt::Answer::Yes);
    EXPECT_EQ(run(k.code), OutputStatus::Written);
    const std::vector<std::string> texts = shown();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), k.question), k.question.empty() ? 0 : 1)
        << ::testing::PrintToString(texts);
    EXPECT_EQ(fs::exists(out / "Line_100N.dfn"), k.definition_stays)
        << ::testing::PrintToString(written());
    if (k.definition_stays && k.code != Code::AsegGdf) {
      EXPECT_EQ(read_file("out/Line_100N.dfn"), "older definition\r\n");
    }
  }
}

// A line with nothing worth writing: its older file of its own goes at the run's end, and
// an ASEG GDF run's older definition of it with it.
TEST_F(ExchangeDriverTest, TheOlderDefinitionOfADroppedLineGoesWithIt) {
  reading("100N", "100N", 0);
  // A voltage without a resistivity and no IP: data, but nothing worth writing.
  reading("200N", "200N", 0, {{"ApparentResistivity", Value(-9999.0)}, {"UseIP", Value(false)}});
  test_options().separate_lines = 1;
  for (const Code code : {Code::AsegGdf, Code::GeosoftAmira}) {
    SCOPED_TRACE(code_number(code));
    write_file("out/Line_200N.dat", "older data\r\n");
    write_file("out/Line_200N.dfn", "older definition\r\n");
    prompt_->clear();
    if (code == Code::GeosoftAmira) answer(all_lines_default());
    prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go
    EXPECT_EQ(run(code, std::nullopt), OutputStatus::Written);
    EXPECT_TRUE(fs::exists(out / "Line_100N.dat"));
    EXPECT_FALSE(fs::exists(out / "Line_200N.dat"));
    EXPECT_FALSE(fs::exists(out / "Line_200N.dfn"));
    // The line written keeps its own definition (ASEG GDF), or has none left (Geosoft/AMIRA).
    EXPECT_EQ(fs::exists(out / "Line_100N.dfn"), code == Code::AsegGdf);
  }
}

// ---- The batch definition file -------------------------------------------------------

TEST(ExchangeBatchRecords, CaptionsOfALine) {
  struct Case {
    const char* name;
    IPBatchLine line;
    IPBatchRecord record;
  };
  const std::string version = "Orvexdb V" + std::to_string(util::program_version.major) + "." +
                              (util::program_version.minor < 10 ? "0" : "") +
                              std::to_string(util::program_version.minor);
  const Case cases[] = {
      {"dipole_dipole",
       {"/o/Line_100N.dat", "Dipole-Dipole", "100N", "100N", "100N", 1, true, 1, 25, 0},
       {"/o/Line_100N.dat", "Dipole-Dipole", "Current Electrode to Left", 1, "25m", "25m", "",
        version, "100N", ""}},
      {"offset",
       {"/o/x.dat", "Dipole-Pole", "100N", "200N", "200N", 8, true, -1, 50.4, 0},
       {"/o/x.dat", "Offset Dipole-Pole", "Current Electrode to Right", 1, "50m", "50m", "",
        version, "100N", "Tx Line 200N Current Electrode to Right"}},
      {"pole_dipole_east",
       {"/o/y.dat", "Pole-Dipole", "1000E", "1000E", "1000E", 2, false, 0, 25, 500},
       {"/o/y.dat", "Pole-Dipole", "", 0, "", "25m", "1000E,500N", version, "1000E", ""}},
      {"pole_dipole_north",
       {"/o/y.dat", "Pole-Dipole", "2000N", "2000N", "2000N", 2, true, 0, 25, 500},
       {"/o/y.dat", "Pole-Dipole", "Tx and Rx Electrodes overlap", 0, "", "25m", "500E,2000N",
        version, "2000N", ""}},
      {"gradient_offset",
       {"/o/z.dat", "Gradient", "100N", "200N", "200N", 3, true, -999, 10, 0},
       {"/o/z.dat", "Gradient", "", 0, "", "10m", "", version, "100N", "Tx Line 200N"}},
  };
  for (const Case& c : cases) {
    const IPBatchRecord r = ip_batch_record(c.line);
    EXPECT_EQ(r.data_file, c.record.data_file) << c.name;
    EXPECT_EQ(r.array_caption, c.record.array_caption) << c.name;
    EXPECT_EQ(r.sense_caption, c.record.sense_caption) << c.name;
    EXPECT_EQ(r.spacing_flag, c.record.spacing_flag) << c.name;
    EXPECT_EQ(r.first_spacing_caption, c.record.first_spacing_caption) << c.name;
    EXPECT_EQ(r.spacing_caption, c.record.spacing_caption) << c.name;
    EXPECT_EQ(r.remote_caption, c.record.remote_caption) << c.name;
    EXPECT_EQ(r.version_caption, c.record.version_caption) << c.name;
    EXPECT_EQ(r.line_caption, c.record.line_caption) << c.name;
    EXPECT_EQ(r.tx_line_caption, c.record.tx_line_caption) << c.name;
  }
}

TEST_F(ExchangeTest, ABatchFileOfThirtyThreeRecordsListsThemAll) {
  IPBatchList list;
  for (int i = 1; i <= 33; ++i) {
    IPBatchRecord r;
    r.data_file = "line" + std::to_string(i) + ".dat";
    r.spacing_flag = i % 2;
    r.line_caption = std::to_string(i) + "N";
    list.records.push_back(r);
  }
  write_ip_batch_file(out / "run.ipb", list);
  const std::vector<std::string> b = file_lines(out / "run.ipb");
  ASSERT_EQ(b.size(), 7u + 33u * 38u);
  EXPECT_EQ(b[1], " 33 ");
  EXPECT_EQ(b[7 + 32 * 38], "line33.dat");
  EXPECT_EQ(b[7 + 32 * 38 + 6], " 1  0 ");
  EXPECT_EQ(b[7 + 31 * 38 + 6], " 0  0 ");
  EXPECT_EQ(b[7 + 32 * 38 + 19], "[EOD]");
  EXPECT_EQ(b[7 + 32 * 38 + 22], "33N");
  // Every line ends with CR LF.
  const std::string bytes = read_file("out/run.ipb");
  EXPECT_EQ(bytes.substr(0, 36), "[IP batch defintions] Version 4.55\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
}

// ---- Side files ----------------------------------------------------------------------

TEST_F(ExchangeTest, TopographyAndStationFilesOfALine) {
  OutputElevationList points;
  points.rows = {{100, 50, 12.25}, {-1234567.84, 6100050, 1e9}};
  points.count = 2;
  write_line_topography_file(out / "t_topo.xyz", points);
  EXPECT_EQ(file_lines(out / "t_topo.xyz"),
            (std::vector<std::string>{"X,Y,Z", "     100.0,       50.0,      12.25",
                                      // A value wider than its field loses decimals, never digits.
                                      "-1234567.8,  6100050.0, 1000000000"}));
  for (const auto& [line, station, x, z] :
       std::vector<std::tuple<std::string, double, double, double>>{{"O'Neil", 100, 500100, 312.5},
                                                                    {"O'Neil", 50, 500050, 311},
                                                                    {"O'Neil", 75, 500075, -1e32},
                                                                    {"100N", 0, 1, 1}})
    db().Execute(
        "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES "
        "(?, ?, ?, "
        "6100050, ?)",
        {Value(line), Value(station), Value(x), Value(z)});
  EXPECT_TRUE(write_line_station_file(out / "t.stn", "O'Neil"));
  EXPECT_EQ(file_lines(out / "t.stn"),
            (std::vector<std::string>{"\\Stn GridE GridN Elev",
                                      "      50.0   500050.0  6100050.0      311.0",
                                      "     100.0   500100.0  6100050.0      312.5"}));
  EXPECT_FALSE(write_line_station_file(out / "none.stn", "999N"));
  EXPECT_FALSE(fs::exists(out / "none.stn"));
}

// The numbers of a written line, parted by blanks and commas, read back in the C locale.
std::vector<double> numbers_of(const std::string& line) {
  std::vector<double> values;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == ',') {
      ++at;
      continue;
    }
    double v = 0;
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), v);
    if (error != std::errc()) {
      ADD_FAILURE() << "not a number at " << at << " of \"" << line << "\"";
      return values;
    }
    values.push_back(v);
    at = static_cast<std::size_t>(end - line.data());
  }
  return values;
}

// A line of 0.25 m electrodes: every position its side files and the fixed layouts of
// the Zonge, TEM and E3D files write reads back as stored, where the old layouts' widths
// give it room; positions of whole tenths keep the text they always had.
TEST_F(ExchangeTest, EveryWrittenPositionOfAQuarterMetreLineReadsBackAsStored) {
  OutputElevationList points;
  for (int i = 0; i < 8; ++i)
    points.rows.push_back({0.25 * i, 6100050.75 - 0.25 * i, 312.125 + 0.25 * i});
  points.count = static_cast<int32_t>(points.rows.size());
  write_line_topography_file(out / "q_topo.xyz", points);
  const std::vector<std::string> topo = file_lines(out / "q_topo.xyz");
  ASSERT_EQ(topo.size(), points.rows.size() + 1);
  for (std::size_t i = 0; i < points.rows.size(); ++i) {
    const auto& [x, y, z] = points.rows[i];
    EXPECT_EQ(numbers_of(topo[i + 1]), (std::vector<double>{x, y, z})) << topo[i + 1];
  }
  EXPECT_EQ(topo[1], "       0.0, 6100050.75,    312.125");

  for (int i = 0; i < 8; ++i)
    db().Execute(
        "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES "
        "('Q', ?, ?, 6100050.75, ?)",
        {Value(0.25 * i), Value(500000.25 + 0.25 * i), Value(312.125 + 0.25 * i)});
  ASSERT_TRUE(write_line_station_file(out / "q.stn", "Q"));
  const std::vector<std::string> stn = file_lines(out / "q.stn");
  ASSERT_EQ(stn.size(), 9u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(numbers_of(stn[static_cast<std::size_t>(i) + 1]),
              (std::vector<double>{0.25 * i, 500000.25 + 0.25 * i, 6100050.75, 312.125 + 0.25 * i}))
        << stn[static_cast<std::size_t>(i) + 1];

  for (int i = 0; i < 8; ++i) {
    LineEntry e;
    e.C1 = 0.25 * i, e.C2 = e.C1 + 0.25, e.P1 = e.C1 + 0.5, e.P2 = e.C1 + 0.75;
    e.PlotPoint = e.C1 + 0.375, e.C1X = 1000.25 + e.C1, e.C1Y = 200.75, e.C1Z = 12.125;
    const std::string tem = tem_data_line(e, "Q", 0, kStarNullText);
    const std::vector<double> tem_numbers = numbers_of(tem.substr(19, 38));
    EXPECT_EQ(tem_numbers, (std::vector<double>{e.PlotPoint, e.C1X, e.C1Y, e.C1Z})) << tem;
    // The columns keep the widths the layout's heading stands over.
    EXPECT_EQ(tem.size(), 113u) << tem;
    const std::vector<double> prefix = numbers_of(avg_reading_prefix(e));
    ASSERT_EQ(prefix.size(), 5u);
    EXPECT_EQ(prefix[1], e.C1);
    EXPECT_EQ(prefix[2], e.P1);
    EXPECT_EQ(prefix[3], (e.C1 + e.C2 + e.P1 + e.P2) / 4);
    EXPECT_EQ(numbers_of(e3d_position_text(e.C1X, e.C1Y, e.C1Z)),
              (std::vector<double>{e.C1X, e.C1Y, e.C1Z}));
  }
  EXPECT_EQ(avg_spacing_line(0.25), "$ ASPACE=0.25m");
  EXPECT_EQ(avg_spacing_line(25), "$ ASPACE=25.0m");
}

TEST_F(ExchangeDriverTest, SideFilesOnlyWithElevationsOfMoreThanOnePoint) {
  db().Execute(
      "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES "
      "('100N', 0, 500000, 6100050, 312.5)");
  reading("100N", "100N", 0);
  answer("a.dat");
  run(Code::GeosoftAmira);
  EXPECT_EQ(file_lines(out / "Line_100N_topo.xyz")[1], "     -25.0,      100.0,      97.50");
  EXPECT_EQ(file_lines(out / "Line_100N.stn"),
            (std::vector<std::string>{"\\Stn GridE GridN Elev",
                                      "       0.0   500000.0  6100050.0      312.5"}));
  fs::remove_all(out);
  fs::create_directories(out);
  test_options().use_elevations = 0;
  answer("a.dat");
  run(Code::GeosoftAmira);
  EXPECT_EQ(written(), std::vector<std::string>{"a.dat"});
  // One elevation point only: every electrode at one place.
  test_options().use_elevations = 1;
  db().Execute(
      "UPDATE [Readings Data Table] SET C1X = 0, C2X = 0, P1X = 0, P2X = 0, C1Z = 5, C2Z = 5, P1Z "
      "= 5, P2Z = 5");
  answer("b.dat");
  run(Code::GeosoftAmira);
  EXPECT_EQ(written(), (std::vector<std::string>{"a.dat", "b.dat"}));
}

// A run of all lines reads the stations once, yet writes each line's station file as the
// line's own read writes it: by station, stations alike in the order they were stored,
// lines told apart as the table's column does (either case of a letter is one line).
TEST_F(ExchangeDriverTest, AllLinesWriteEachStationFileAsItsOwnReadFromOneRead) {
  for (const auto& [line, station, x] :
       std::vector<std::tuple<std::string, double, double>>{{"200N", 50, 1},
                                                            {"100N", 25, 2},
                                                            {"200n", 25, 3},
                                                            {"300N", 0, 4},
                                                            {"200N", 50, 5},
                                                            {"100N", 25, 6},
                                                            {"200N", -10, 7},
                                                            {"100N", 75, 8},
                                                            {"200N", 25, 9}})
    db().Execute(
        "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES "
        "(?, ?, ?, 6100050, 300)",
        {Value(line), Value(station), Value(x)});
  // No elevation: on no line's file.
  db().Execute(
      "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES "
      "('100N', 50, 9, 6100050, -1e32)");
  const std::vector<std::string> lines{"100N", "200N", "300N"};
  std::map<std::string, std::vector<std::string>> own;
  for (const std::string& line : lines) {
    ASSERT_TRUE(write_line_station_file(out / "own.stn", line));
    own[line] = file_lines(out / "own.stn");
    fs::remove(out / "own.stn");
  }
  EXPECT_EQ(own["200N"], (std::vector<std::string>{"\\Stn GridE GridN Elev",
                                                   "     -10.0        7.0  6100050.0      300.0",
                                                   "      25.0        3.0  6100050.0      300.0",
                                                   "      25.0        9.0  6100050.0      300.0",
                                                   "      50.0        1.0  6100050.0      300.0",
                                                   "      50.0        5.0  6100050.0      300.0"}));
  EXPECT_EQ(own["100N"][1], "      25.0        2.0  6100050.0      300.0");
  EXPECT_EQ(own["100N"].size(), 4u);

  for (const std::string& line : lines) reading(line, line, 0);
  // Once the first line's files are written the table loses its rows: the later lines'
  // station files can come only from the run's one read.
  for (ExchangeFormat& f : table.formats)
    f.write_line = [this, inner = f.write_line](ExchangeLine& line) {
      inner(line);
      if (line.run->lines_written == 2) db().Execute("DELETE * FROM [Location Lookup Table]");
    };
  test_options().separate_lines = 0;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  for (const std::string& line : lines)
    EXPECT_EQ(file_lines(out / ("Line_" + line + ".stn")), own[line]) << line;
}

// An export of every line finds each line's readings by an index it makes; an export of
// one line leaves the file as it was.
TEST_F(ExchangeDriverTest, AnExportOfAllLinesFindsEachLineByTheLineIndex) {
  for (const char* line : {"100N", "200N"}) reading(line, line, 0);
  LineQueryInputs in;
  in.data_type = 1;
  in.current_tx_line = in.current_rx_line = "200N";
  const std::string sql = build_SQL_string(in, test_options(), "").sql;
  answer("a.dat");
  ASSERT_EQ(run(Code::GeosoftAmira), OutputStatus::Written);
  EXPECT_EQ(db::testing::query_plan(file_, sql).find("Readings Line Index"), std::string::npos);
  test_options().separate_lines = 0;
  answer(all_lines_default());
  ASSERT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  const std::string steps = db::testing::query_plan(file_, sql);
  EXPECT_NE(steps.find("USING INDEX Readings Line Index (TxLine=? AND RxLine=?)"),
            std::string::npos)
      << steps;
}

// ---- Messages, stages and the progress log -------------------------------------------

TEST_F(ExchangeDriverTest, OneLineWithoutReadingsHasNoDataToOutput) {
  reading("200N", "200N", 0);
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Stopped);
  EXPECT_EQ(shown(), std::vector<std::string>{"There is no data to output"});
  EXPECT_TRUE(written().empty());
}

// No line query row: the ordinary no-data case, asking and writing nothing.
TEST_F(ExchangeDriverTest, AllLinesWithoutReadingsHasNoDataToOutput) {
  window.site_map.tree = nullptr;
  write_file("out/" + database_base() + "_all.dat", "kept\r\n");
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Stopped);
  EXPECT_EQ(shown(), std::vector<std::string>{"There is no data to output"});
  EXPECT_EQ(read_file("out/" + database_base() + "_all.dat"), "kept\r\n");
  const processing::testing::FakeTree tree({{1, 0, true}, {2, 1, false}});
  window.site_map.tree = &tree;
  reading("100N", "100N", 0, {{"Owner", Value(2)}});
  prompt_->clear();
  test_choices().condition.current_survey_type = 9;
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Stopped);
  EXPECT_EQ(shown(), std::vector<std::string>{"There is no data to output"});
  EXPECT_EQ(written(), std::vector<std::string>{database_base() + "_all.dat"});
}

TEST_F(ExchangeDriverTest, ANullElectrodeOfTheFirstReadingEndsTheRunAtStage7) {
  reading("100N", "100N", 0);
  const int32_t null_p1 = reading("200N", "200N", 0, {{"P1", Value()}});
  test_options().separate_lines = test_options().line_folders = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Failed);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{
                "Enter the output file name",
                "An error occurred while exporting the data at stage 7: Reading " +
                    std::to_string(null_p1) + " (Rx line 200N, Tx line 200N) has no value in P1"}));
  // The first line's files are complete; the all-lines file and the batch file are not left.
  EXPECT_EQ(written(),
            (std::vector<std::string>{"Line_100N/Line_100N.dat", "Line_100N/Line_100N_topo.xyz"}));
}

TEST_F(ExchangeDriverTest, AWriterFailureIsReportedAtItsStage) {
  reading("100N", "100N", 0);
  fail_writer = true;
  answer("a.dat");
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Failed);
  EXPECT_EQ(shown().back(),
            "An error occurred while exporting the data at stage 12: the disk is full");
  EXPECT_TRUE(written().empty());
  EXPECT_FALSE(util::util_state().program_busy);
}

TEST_F(ExchangeDriverTest, TemReadingsLeftOutAreReportedOnceBeforeTheEnd) {
  test_choices().condition.current_survey_type = 4;
  test_options().output_average = 0;
  for (double c1 : {0.0, 100.0, 200.0})
    reading(
        "100N", "100N", c1,
        {{"SurveyType", Value(4)}, {"Gain", Value(1.0)}, {"NumSamples", Value(c1 > 0 ? 9 : 3)}});
  answer("a.tem");
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Written);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Enter the output file name",
                                      tem_readings_left_out_message(2), data_output_done_in(out)}));
}

TEST_F(ExchangeDriverTest, TheProgressLogOfAGeosoftRun) {
  const processing::testing::FakeTree tree({{1, 0, true}, {5, 1, true}});
  window.site_map.tree = &tree;
  reading("100N", "100N", 0);
  answer(all_lines_default());
  test_options().separate_lines = 0;
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  const std::string query =
      "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table] ORDER BY "
      "RxLineNumber,TxLineNumber";
  const std::string selection =
      kExchangeQueryHead + " AND SurveyType = 1" + kExchangeQueryLine + " ORDER BY C1";
  const std::string all = all_lines_default();
  EXPECT_EQ(progress_log,
            "\rsetup_selected_nodes: 1,5\rdata selection: " + query + "\routput data file: " + all +
                "\ruser speciified output data file: " + all +
                "\routput data file opened\rTx/Rx 100N 100N" + "\rSelection string " + selection +
                "\rNumber of data selected 1\rFile name " + (out / "Line_100N.dat").string() +
                "\rOpen the file " + (out / "Line_100N.dat").string() +
                "\rClose the data file\rOutput the topo file " +
                (out / "Line_100N_topo.xyz").string() + "\rData output complete");
  // Other codes keep no log.
  progress_log.clear();
  run(Code::AsegEsf, std::nullopt);
  EXPECT_EQ(progress_log, "");
}

TEST_F(ExchangeDriverTest, CheckedNodesNarrowTheLinesAndContactResistancesCountOverTheTable) {
  const int32_t node = add_node("L200");
  db().Execute("UPDATE [Survey Structure] SET UseData = -1, UseRes = -1, UseIP = -1 WHERE ID = ?",
               {Value(node)});
  reading("100N", "100N", 0, {{"ContactResistance", Value(1.5)}});
  reading("200N", "200N", 0, {{"Owner", Value(node)}});
  const processing::testing::FakeTree tree({{1, 0, true}, {node, 1, true}, {99, 1, false}});
  window.site_map.tree = &tree;
  test_options().separate_lines = 0;
  answer(all_lines_default());
  run(Code::GeosoftAmira, std::nullopt);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].hasCRx, -1);
  db().Execute("UPDATE [Readings Data Table] SET Owner = 99 WHERE RxLine = '100N'");
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go

  run(Code::GeosoftAmira, std::nullopt);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Rxch, "200N");
  // The line with the contact resistance is left out, its count still holds.
  EXPECT_EQ(seen[0].hasCRx, -1);
}

TEST_F(ExchangeDriverTest, CsemComponentsOfTheRun) {
  test_choices().condition.current_survey_type = 10;
  window.controls.data_sense = {{{"All", -999}, {"Ex", 0}}, 0};
  for (int i = 0; i < 3; ++i)
    reading("100N", "100N", 100.0 * i,
            {{"SurveyType", Value(10)}, {"Component", Value(i == 2 ? "Ex" : "Hz")}});
  answer("a.dat");
  run(Code::GeosoftAmira);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].components, (std::vector<std::string>{"Ex", "Hz"}));
  window.controls.data_sense.index = 1;
  answer("a.dat");
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the first run's file goes
  run(Code::GeosoftAmira);
  EXPECT_EQ(seen[0].components, std::vector<std::string>{"Ex"});
  window.controls.data_sense.index = 0;
  for (int i = 0; i < 16; ++i)
    reading("900N", "900N", 0, {{"Component", Value("K" + std::to_string(i + 10))}});
  prompt_->clear();
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Failed);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "An error occurred while exporting the data at stage 1: The "
                         "readings hold 18 CSEM components; at most 16 can be exported"});
}

// ---- Labels kept with their entries, and paths from labels ---------------------------

TEST_F(ExchangeDriverTest, KeptEntriesSelectLabelsWithBlanksAndColons) {
  reading("L 1:A", "T 2", 0);
  answer("a.dat");
  EXPECT_EQ(run(Code::GeosoftAmira, Pair{"L 1:A", "T 2"}), OutputStatus::Written);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].default_value, "RxL 1_A_TxT 2.dat");
}

TEST_F(ExchangeDriverTest, LabelsNeverLeadOutOfTheOutputFolder) {
  reading("../../evil", "../../evil", 0);
  reading("a/b", "a/b", 100);
  test_options().separate_lines = test_options().line_folders = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  for (const std::string& f : written()) EXPECT_EQ(f.find(".."), std::string::npos) << f;
  EXPECT_TRUE(fs::exists(out / "Line_______evil/Line_______evil.dat"));
  EXPECT_TRUE(fs::exists(out / "Line_a_b/Line_a_b.dat"));
  EXPECT_FALSE(fs::exists(out.parent_path().parent_path() / "evil"));
}

TEST_F(ExchangeDriverTest, AnAnswerNamingTheOpenDatabaseIsRefused) {
  reading("100N", "100N", 0);
  // Through ".." or by its own path the survey is not a file of the output folder; in
  // the output folder it is the open survey. Each is refused and the question asked again.
  const fs::path home = fs::path(file_).parent_path();
  for (const std::string& typed :
       {"../" + fs::path(file_).filename().string(), file_, fs::path(file_).filename().string()}) {
    SCOPED_TRACE(typed);
    for (const bool all : {false, true}) {
      prompt_->clear();
      answer(typed);
      answer(std::nullopt);
      OutputRequest request = request_for(all ? std::nullopt : std::optional(Pair{"100N", "100N"}));
      if (typed == fs::path(file_).filename().string()) request.output_folder = home;
      test_options().format_code = code_number(Code::GeosoftAmira);
      request.options.format_code = code_number(Code::GeosoftAmira);
      EXPECT_EQ(run_exchange_export(request, table), OutputStatus::Stopped);
      ASSERT_EQ(shown().size(), 3u);
      EXPECT_EQ(shown()[1], typed == fs::path(file_).filename().string()
                                ? "The file " + (home / typed).string() +
                                      " is the open survey database: choose another name"
                                : "\"" + typed + "\" is not a file name in the output folder");
      EXPECT_TRUE(fs::exists(file_));
      EXPECT_GT(fs::file_size(file_), 0u);
    }
  }
}

// The name typed for one line or for the file of all lines is a file of the output
// folder, which the end message names: never a file of the working folder, of the
// folder above, or of any other.
TEST_F(ExchangeDriverTest, ATypedNameIsAFileOfTheOutputFolder) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0);
  test_options().separate_lines = 0;
  const fs::path elsewhere = path("elsewhere");
  fs::create_directories(elsewhere);
  struct Case {
    std::string typed;
    bool taken;
  };
  const Case cases[] = {
      {"combined.dat", true},
      {(out / "combined.dat").string(), true},
      // The output folder by another name of it.
      {(out / ".." / "out" / "combined.dat").string(), true},
      {"../combined.dat", false},
      {(elsewhere / "combined.dat").string(), false},
      {"sub/combined.dat", false},
      {"combined.dat/", false},
  };
  for (const Code code : {Code::GeosoftAmira, Code::Zonge, Code::ElrecBinary}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(code_number(code)) + " " + c.typed);
      fs::remove_all(out);
      fs::create_directories(out);
      fs::remove(fs::current_path() / "combined.dat");
      prompt_->clear();
      answer(c.typed);
      // A refused name is asked again: this time cancelled.
      if (!c.taken) answer(std::nullopt);
      const OutputStatus status = run(code, std::nullopt);
      EXPECT_FALSE(fs::exists(fs::current_path() / "combined.dat"));
      EXPECT_FALSE(fs::exists(elsewhere / "combined.dat"));
      EXPECT_FALSE(fs::exists(out.parent_path() / "combined.dat"));
      if (c.taken) {
        EXPECT_EQ(status, OutputStatus::Written);
        EXPECT_TRUE(fs::exists(out / "combined.dat"));
        EXPECT_EQ(shown().back(), data_output_done_in(out, "combined.dat"));
      } else {
        EXPECT_EQ(status, OutputStatus::Stopped);
        EXPECT_EQ(shown(), (std::vector<std::string>{
                               "Enter the output file name",
                               "\"" + c.typed + "\" is not a file name in the output folder",
                               "Enter the output file name"}));
        EXPECT_TRUE(written().empty());
      }
    }
  }
  // One line: the same rule for its own file.
  prompt_->clear();
  answer("../one.dat");
  answer("one.dat");
  EXPECT_EQ(run(Code::GeosoftAmira), OutputStatus::Written);
  EXPECT_FALSE(fs::exists(out.parent_path() / "one.dat"));
  EXPECT_TRUE(fs::exists(out / "one.dat"));
  EXPECT_EQ(shown().back(), data_output_done_in(out));
}

// An output folder given relative to the working folder: the offered name, a path in
// that folder, is taken as it stands, and so is the same folder by its absolute name;
// another folder is still refused.
TEST_F(ExchangeDriverTest, AnOfferedNameInARelativeOutputFolderIsTaken) {
  reading("100N", "100N", 0);
  reading("200N", "200N", 0);
  test_options().separate_lines = 0;
  const fs::path cwd = fs::current_path();
  fs::current_path(out.parent_path());
  const fs::path relative = out.filename();
  struct Case {
    std::string typed;
    bool taken;
  };
  // The name the question offers, taken back as it stands.
  const std::string offered = (relative / (database_base() + "_all.dat")).string();
  const Case cases[] = {{offered, true},
                        {(fs::absolute(relative) / "combined.dat").string(), true},
                        {(relative / "combined.dat").string(), true},
                        {"elsewhere/combined.dat", false}};
  fs::create_directories("elsewhere");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove(out / "combined.dat");
    prompt_->clear();
    answer(c.typed);
    if (!c.taken) answer(std::nullopt);
    OutputRequest request = request_for(std::nullopt);
    request.output_folder = relative;
    request.options.format_code = test_options().format_code = code_number(Code::GeosoftAmira);
    const OutputStatus status = run_exchange_export(request, table);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(prompt_->shown().front().default_value, offered);
    EXPECT_EQ(status, c.taken ? OutputStatus::Written : OutputStatus::Stopped)
        << ::testing::PrintToString(shown());
    EXPECT_EQ(fs::exists("elsewhere/combined.dat"), false);
  }
  fs::current_path(cwd);
}

// Labels come from imported files: a NUL, a quote or a semicolon in one is a value of
// the line queries, never a piece of their statements.
TEST_F(ExchangeDriverTest, LabelsWithANulAndQuotesSelectTheirLines) {
  const std::string nul_label("10\0N", 4);
  reading(nul_label, nul_label, 0);
  reading("O'Neil; --", "O'Neil; --", 0);
  db().Execute(
      "INSERT INTO [Location Lookup Table] (SurveyLine, Station, MapX, MapY, Elevation) VALUES (?, "
      "0, 1, 2, 3)",
      {Value(nul_label)});
  test_options().separate_lines = 1;
  answer(all_lines_default());
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  EXPECT_EQ(shown().back(), data_output_done_in(out, database_base() + "_all.dat"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].entries, 1);
  EXPECT_EQ(seen[1].entries, 1);
  std::vector<std::string> labels{seen[0].Rxch, seen[1].Rxch};
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{nul_label, "O'Neil; --"}));
  // The station file of the label with the NUL found its station.
  EXPECT_EQ(file_lines(out / "Line_10_N.stn").size(), 2u);
}

// A run that finds no reading to write says so, and why, and writes nothing: no empty file, no
// file of an ELREC preamble alone, for every format, for one line and for all lines.
TEST_F(ExchangeDriverTest, NoUsableReadingWritesNothing) {
  reading("100N", "100N", 0, {{"TransmitterCurrent", Value(0.0)}});
  reading("200N", "200N", 0, {{"TransmitterCurrent", Value(0.0)}});
  for (const ExchangeFormat& f : table.formats) {
    for (const std::optional<Pair>& pair :
         {std::optional<Pair>(Pair{"100N", "100N"}), std::optional<Pair>()}) {
      SCOPED_TRACE(std::string(f.name) + (pair ? " one line" : " all lines"));
      test_choices().condition.current_survey_type = f.code == Code::E3dCsem ? 10 : 1;
      db().Execute("UPDATE [Readings Data Table] SET SurveyType = ?",
                   {Value(test_choices().condition.current_survey_type)});
      prompt_->clear();
      if (pair || f.asks_all_lines_name)
        answer(pair ? "a." + std::string(f.extension) : all_lines_default());
      EXPECT_EQ(run(f.code, pair), OutputStatus::Stopped);
      // The message says why: the readings it left out, by reason.
      EXPECT_EQ(shown().back(),
                "There is no data to output" +
                    (pair ? chosen_readings_text(1, 0, 0) : chosen_readings_text(2, 0, 0)) +
                    "\n\nLeft out of the files:\n" + (pair ? "1 reading" : "2 readings") +
                    " with a current of 0 or less");
      EXPECT_TRUE(seen.empty());
      EXPECT_EQ(written(), std::vector<std::string>{});
    }
  }
}

// An older file of a line is replaced only by the new one once it is whole: a run that
// fails keeps it; a finished run removes it only when it wrote nothing for its line.
TEST_F(ExchangeDriverTest, OlderLineFilesGoOnlyWhenTheFinishedRunWroteNothingForThem) {
  reading("100N", "100N", 0);
  // A voltage without a resistivity and no IP: data, but nothing worth writing.
  reading("200N", "200N", 0, {{"ApparentResistivity", Value(-9999.0)}, {"UseIP", Value(false)}});
  test_options().separate_lines = 1;
  write_file("out/Line_100N.dat", "old\r\n");
  write_file("out/Line_200N.dat", "old\r\n");
  fail_writer = true;
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go

  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Failed);
  EXPECT_EQ(read_file("out/Line_100N.dat"), "old\r\n");
  EXPECT_EQ(read_file("out/Line_200N.dat"), "old\r\n");
  EXPECT_EQ(written(), sorted({"Line_100N.dat", "Line_200N.dat"}));

  fail_writer = false;
  answer(all_lines_default());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);  // the older files go

  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(read_file("out/Line_100N.dat"), "lines 100N\r\n");
  EXPECT_FALSE(fs::exists(out / "Line_200N.dat"));
}

// ---- RIP lines -----------------------------------------------------------------------

TEST_F(ExchangeDriverTest, RipLinesComeFromTheirTransmitterLines) {
  test_choices().condition.current_survey_type = 9;
  test_options().coordinate_mode = 1;
  for (const char* tx : {"T2", "T1"})
    for (const char* c : {"Ex", "Ey"})
      reading("100N", tx, 0, {{"SurveyType", Value(9)}, {"Component", Value(c)}});
  EXPECT_EQ(run(Code::GeosoftAmira, Pair{"100N", "100N"}), OutputStatus::Written);
  // One line chosen: the first Tx line only; no box, the all-lines files of RIP.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].writer, "rip");
  EXPECT_EQ(seen[0].Txch, "T1");
  EXPECT_FALSE(seen[0].line_channel);
  EXPECT_TRUE(seen[0].xy);
  EXPECT_EQ(written(), sorted({database_base() + "_Tot.dat", database_base() + "_XY.dat",
                               database_base() + "_all.dat"}));
  window.controls.data_sense = {{{"Ex", 0}}, 0};
  fs::remove_all(out);
  fs::create_directories(out);
  EXPECT_EQ(run(Code::GeosoftAmira, std::nullopt), OutputStatus::Written);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Txch, "T2");
  EXPECT_FALSE(seen[1].xy);
  EXPECT_EQ(written(), std::vector<std::string>{database_base() + "_all.dat"});
  EXPECT_EQ(file_lines(out / (database_base() + "_all.dat")),
            (std::vector<std::string>{"rip ", "rip "}));
}

// ---- Readings whose positions are Null ---------------------------------------------

// A survey whose plot points or map positions were never computed: every format's run
// names the reading and the column, not the engine's "Invalid use of Null".
TEST_F(ExchangeTest, ANullPositionNamesItsReadingInEveryFormat) {
  struct NullCase {
    const char* column;
    int32_t coordinate_mode;
  };
  const NullCase nulls[] = {{"PlotPointX", 0}, {"PlotPointY", 0}, {"MapC1X", 1}, {"MapP2Y", 1}};
  for (const ExchangeFormat& f : exchange_writer_table().formats) {
    for (const NullCase& n : nulls) {
      SCOPED_TRACE(std::string(f.name) + " " + n.column);
      db().Execute("DELETE FROM [Readings Data Table]");
      const int32_t type = f.code == OutputFormatCode::E3dCsem ? 10 : 1;
      test_choices().condition.current_survey_type = type;
      reading("100N", "100N", 0, {{"SurveyType", Value(type)}, {"Component", Value("Ex")}});
      const int32_t id =
          reading("100N", "100N", 100,
                  {{"SurveyType", Value(type)}, {"Component", Value("Ex")}, {n.column, Value()}});
      test_options().coordinate_mode = n.coordinate_mode;
      test_options().format_code = code_number(f.code);
      prompt_->clear();
      prompt_->queue_input("a." + std::string(f.extension));
      EXPECT_EQ(
          run_exchange_export(request_for(std::make_pair("100N", "100N")), exchange_writer_table()),
          OutputStatus::Failed);
      EXPECT_EQ(prompt_->texts().back(),
                "An error occurred while exporting the data at stage 9: Reading " +
                    std::to_string(id) + " (Rx line 100N, Tx line 100N) has no value in " +
                    n.column);
      EXPECT_TRUE(fs::is_empty(out));
    }
  }
}

// ---- The table of the exchange formats ------------------------------------------------

// The table holds a format for exactly the records with an exchange part, in their
// order, with the record's code, name and extension; each has every writer its kind of
// file needs, so no run can reach a format it cannot write.
TEST_F(ExchangeTest, TheTableIsTheExchangePartOfTheRecords) {
  const ExchangeWriterTable& table = exchange_writer_table();
  std::vector<const OutputWriter*> records;
  for (const OutputWriter* w : output_writers())
    if (w->exchange != nullptr) records.push_back(w);
  ASSERT_EQ(table.formats.size(), records.size());
  // These formats are written by the exchange export.
  for (const Code code : {Code::GeosoftAmira, Code::Zonge, Code::Gpx, Code::ElrecBinary,
                          Code::AsegGdf, Code::E3dCsem, Code::AsegEsf})
    EXPECT_NE(find_output_writer(code)->exchange, nullptr) << code_number(code);
  for (size_t i = 0; i < records.size(); ++i) {
    const ExchangeFormat& f = table.formats[i];
    const OutputWriter& w = *records[i];
    SCOPED_TRACE(std::string(w.name));
    EXPECT_EQ(f.code, w.code);
    EXPECT_EQ(f.name, w.name);
    EXPECT_EQ(f.extension, w.extension);
    // The Zonge record refuses what its lines cannot hold before the exchange export runs.
    EXPECT_EQ(w.write == write_exchange_format, w.code != Code::Zonge);
    EXPECT_EQ(find_exchange_format(table, w.code), &f);
    EXPECT_TRUE(static_cast<bool>(f.write_line));
    EXPECT_EQ(static_cast<bool>(f.write_file_header), f.binary);
    EXPECT_EQ(static_cast<bool>(f.write_definition), f.definition_file);
    EXPECT_EQ(static_cast<bool>(f.open_line_files), f.own_file_set);
    EXPECT_EQ(static_cast<bool>(f.close_line_files), f.own_file_set);
  }
  EXPECT_TRUE(static_cast<bool>(table.tem_lines));
  EXPECT_TRUE(static_cast<bool>(table.rip_lines));
  // The formats of the other writers are not the exchange export's.
  EXPECT_EQ(find_exchange_format(table, Code::Res2dinv), nullptr);
}

}  // namespace
}  // namespace orvex::output
