// Lines whose labels make one file name ("a:b", "a\b", "a_b") each write their own
// files in a run of all lines, through the exchange and the 2-D writers: the line whose
// label stands in the name keeps it, the others take numbered names, and the closing
// message names them.
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "twod_file_export_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/exchange_formats.h"
#include "export/output_format_code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;

// The three lines, in the order of their line numbers, each with its own number of
// readings, and what follows the name their labels make (the exchange writers' "Line_a_b",
// the 2-D writers' "a_b") in the name their files take.
struct ClashLine {
  const char* label;
  double number;
  int readings;
  const char* number_after;
};
const ClashLine kClashLines[] = {
    {"a:b", 1, 1, "_2"},
    {"a\\b", 2, 2, "_3"},
    {"a_b", 3, 3, ""},
};
std::string clash_note(const std::string& made) {
  return "Lines whose labels make the file name of another line were "
         "written under names of their own:\n\"a:b\" as " +
         made + "_2\n\"a\\b\" as " + made + "_3";
}
// The end message of a run into `out`: the folder, then the renamed lines.
std::string clash_done(const std::string& made, const fs::path& out) {
  return data_output_done_in(out) + "\n\n" + clash_note(made);
}

using ClashExchangeTest = exchange_testing::ExchangeTest;

TEST_F(ClashExchangeTest, GeosoftLinesOfOneFileNameKeepTheirOwnFiles) {
  for (const ClashLine& l : kClashLines)
    for (int i = 0; i < l.readings; ++i)
      reading(l.label, l.label, 25.0 * i,
              {{"RxLineNumber", Value(l.number)}, {"TxLineNumber", Value(l.number)}});
  test_options().format_code = code_number(OutputFormatCode::GeosoftAmira);
  test_options().separate_lines = 1;
  for (const bool folders : {true, false}) {
    SCOPED_TRACE(folders ? "line folders" : "one folder");
    test_options().line_folders = folders ? 1 : 0;
    fs::remove_all(out);
    fs::create_directories(out);
    prompt_->clear();
    const fs::path all = out / (database_base() + "_all.dat");
    prompt_->queue_input(all.string());
    std::string log;
    ASSERT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table(), &log),
              OutputStatus::Written);
    EXPECT_EQ(prompt_->texts().back(), data_output_done_in(out, database_base() + "_all.dat") +
                                           "\n\n" + clash_note("Line_a_b"));
    EXPECT_NE(log.find("\r" + clash_note("Line_a_b") + "\rData output complete"),
              std::string::npos);
    std::set<std::string> headers;
    for (const ClashLine& l : kClashLines) {
      const std::string name = "Line_a_b" + std::string(l.number_after);
      const fs::path data = (folders ? out / name : out) / (name + ".dat");
      const std::vector<std::string> lines = file_lines(data);
      // The title, the line's header and the column names, then a row per reading.
      ASSERT_EQ(lines.size(), 3u + static_cast<std::size_t>(l.readings)) << data;
      EXPECT_EQ(lines[1].substr(0, 7 + std::string(l.label).size()),
                "LINE: " + std::string(l.label) + " ");
      headers.insert(lines[1]);
    }
    EXPECT_EQ(headers.size(), 3u);
    if (folders) {
      // The batch definition lists each line's own file.
      const std::vector<std::string> batch = file_lines(out / (database_base() + "_all.ipb"));
      for (const ClashLine& l : kClashLines) {
        const std::string name = "Line_a_b" + std::string(l.number_after);
        const std::string file = (out / name / (name + ".dat")).string();
        bool listed = false;
        for (const std::string& b : batch) listed = listed || b.find(file) != std::string::npos;
        EXPECT_TRUE(listed) << file;
      }
    }
  }
}

class ClashTwoDTest : public twod_testing::TwoDFileExportTest {
 protected:
  void lines_of_one_name() {
    for (const ClashLine& l : kClashLines)
      for (int i = 0; i < l.readings + 1; ++i) line_reading(25.0 * i, l.label, l.number);
    test_options().line_folders = 1;
  }
};

TEST_F(ClashTwoDTest, Davo2zLinesOfOneFileNameKeepTheirOwnFolders) {
  lines_of_one_name();
  EXPECT_EQ(run("All Lines"), std::vector<std::string>{clash_done("a_b", out_)});
  std::vector<std::string> run_all;
  for (const ClashLine& l : kClashLines) {
    const std::string name = "a_b" + std::string(l.number_after);
    SCOPED_TRACE(name);
    // The section's title names the line as its readings do; its observations are the
    // line's own.
    EXPECT_EQ(lines_of(name + "/" + name + "_res.sct").at(0),
              "Inverted resistivity for " + std::string(l.label));
    // Two header lines, then a line per reading.
    EXPECT_EQ(lines_of(name + "/" + name + "_vp.obs").size(),
              2u + static_cast<std::size_t>(l.readings + 1));
    run_all.insert(run_all.end(), {"", "cd " + name, "call " + name + "_run.bat", "cd .."});
  }
  EXPECT_EQ(lines_of("run_all.bat"), run_all);
}

TEST_F(ClashTwoDTest, Res2dLinesOfOneFileNameKeepTheirOwnFolders) {
  writer = TwoDWriterKind::Res2d;
  test_options().res2d_batch = -1;
  test_options().res2d_parameter_file = "/par/std.ivp";
  helpers.save_inversion_parameters = [](const std::string&, const DefinitionWindowValues&) {};
  lines_of_one_name();
  EXPECT_EQ(run("All Lines"), std::vector<std::string>{clash_done("a_b", out_)});
  const std::vector<std::string> batch = lines_of("res2d.bth");
  for (const ClashLine& l : kClashLines) {
    const std::string name = "a_b" + std::string(l.number_after);
    SCOPED_TRACE(name);
    const std::vector<std::string> file = lines_of(name + "/" + name + ".dat");
    // The header block, a line per reading, and the closing zeros.
    ASSERT_GT(file.size(), 16u);
    EXPECT_EQ(file.size() - 16, static_cast<std::size_t>(l.readings + 1));
    const std::string data = out_.string() + "/" + name + "/" + name + ".dat";
    EXPECT_NE(std::find(batch.begin(), batch.end(), data), batch.end()) << data;
  }
}

// A line with an empty label is written under a name of its own, as the exchange
// writers name it, by both 2-D writers; a line whose label is Null is refused before
// any file is written, naming the line by its number.
TEST_F(ClashTwoDTest, AnEmptyLabelHasANameOfItsOwnAndANullLabelIsRefusedUpFront) {
  helpers.save_inversion_parameters = [](const std::string&, const DefinitionWindowValues&) {};
  test_options().line_folders = 1;
  for (const TwoDWriterKind kind : {TwoDWriterKind::Res2d, TwoDWriterKind::Davo2z}) {
    writer = kind;
    SCOPED_TRACE(kind == TwoDWriterKind::Res2d ? "Res2dinv" : "UBC 2-D");
    db().Execute("DELETE FROM [Readings Data Table]");
    fs::remove_all(out_);
    fs::create_directories(out_);
    for (const double c1 : {0.0, 25.0, 50.0}) {
      line_reading(c1, "100N", 100);
      line_reading(c1, "", 200);
      line_reading(c1, "300N", 300);
    }
    EXPECT_EQ(run("All Lines"), std::vector<std::string>{data_output_done_in(out_)});
    const std::set<std::string> files = written();
    for (const char* folder : {"Line_100N/", "Line_/", "Line_300N/"}) {
      bool any = false;
      for (const std::string& f : files) any = any || f.rfind(folder, 0) == 0;
      EXPECT_TRUE(any) << folder;
    }

    fs::remove_all(out_);
    fs::create_directories(out_);
    db().Execute(
        "UPDATE [Readings Data Table] SET RxLine = Null, TxLine = Null WHERE RxLineNumber = 200");
    EXPECT_EQ(run("All Lines"),
              std::vector<std::string>{
                  "Readings of Rx line number 200 have no Rx line label, and no file can be named "
                  "for them: give them a line label, or untick them, and output again"});
    EXPECT_EQ(status, OutputStatus::Stopped);
    EXPECT_TRUE(written().empty());
  }
}

using UnlabelledExchangeTest = exchange_testing::ExchangeTest;

TEST_F(UnlabelledExchangeTest, ANullLabelIsRefusedBeforeAnyLineIsWritten) {
  for (const double c1 : {0.0, 25.0}) {
    reading("100N", "100N", c1);
    reading("300N", "300N", c1);
  }
  reading("200N", "200N", 0, {{"TxLine", Value()}});
  test_options().format_code = code_number(OutputFormatCode::GeosoftAmira);
  test_options().separate_lines = test_options().line_folders = 1;
  prompt_->clear();
  EXPECT_EQ(run_exchange_export(request_for(std::nullopt), exchange_writer_table()),
            OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "Readings of Tx line number 200 have no Tx line label, and no file can be named "
                "for them: give them a line label, or untick them, and output again"});
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace orvex::output
