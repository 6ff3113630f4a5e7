// Exports of formats that give their files one name (Res2dinv, ASEG GDF and Geosoft/AMIRA
// all write "Line_<line>.dat" in the line's folder), pressed one after the other into one
// output folder: none replaces a file it did not write in its press without asking,
// naming the file, and No keeps every file as it was.
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/output_format_code.h"
#include "export/twod/section_geometry.h"
#include "export/window/output_data_command.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using Code = OutputFormatCode;
using kestrine::prompt::Answer;

class SharedFileNamesTest : public exchange_testing::ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    exchange_testing::no_op_section_grid_hooks();
  }
  void TearDown() override {
    reset_section_grid_hooks();
    ExchangeTest::TearDown();
  }
  // "Output Data" of all lines in the format, with line folders, as the window opens.
  std::vector<std::string> press(Code code, std::optional<Answer> answer = {}) {
    window.controls.command.output_format = {{{"Geosoft/AMIRA", 0},
                                              {"UBC IP2D", 1},
                                              {"UBC IP3D", 2},
                                              {"Brask Res2dInv", 3},
                                              {"Brask Res3dInv", 4},
                                              {"Zonge", 5},
                                              {"GPX", 6},
                                              {"R2", 7},
                                              {"ResistivityImager2D", 8},
                                              {"Elrec binary", 9},
                                              {"ASEG GDF", 10}},
                                             code_number(code)};
    ready_for_press(0);
    prompt_->clear();
    // The Geosoft/AMIRA box for the file of all lines: its offered name.
    if (code == Code::GeosoftAmira) prompt_->queue_input((out / all_name()).string());
    if (answer) prompt_->queue_answer(*answer);
    output_data_command(window);
    return prompt_->texts();
  }
  std::string all_name() const { return database_base() + "_all.dat"; }
  // The files the exports wrote, but the press's own record of the window's definitions,
  // which every press writes again.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : written())
      if (name != "Orvexdb_output.inp") files[name] = kestrine::testing::file_bytes(out / name);
    return files;
  }
};

TEST_F(SharedFileNamesTest, OneFormatNeverReplacesAnothersFileWithoutAsking) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 25);
  const std::vector<std::string> res2d = press(Code::Res2dinv);
  ASSERT_EQ(res2d.back(), data_output_done_in(out)) << ::testing::PrintToString(res2d);
  const std::string line_file = "Line_100N/Line_100N.dat";
  ASSERT_TRUE(fs::exists(out / line_file));

  // Each format after it finds the file of that name there: it asks, naming it and the
  // definitions file the press keeps beside its output, and No keeps every file as it
  // was, the ASEG GDF definition and the definitions file too.
  for (const Code code : {Code::GeosoftAmira, Code::AsegGdf}) {
    SCOPED_TRACE(code_number(code));
    const std::map<std::string, std::string> before = contents();
    const std::string definitions = kestrine::testing::file_bytes(out / "Orvexdb_output.inp");
    const std::vector<std::string> shown = press(code, Answer::No);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), replace_question(line_file, 1));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(kestrine::testing::file_bytes(out / "Orvexdb_output.inp"), definitions);
  }

  // Yes replaces it, and says in its end message where the files are.
  std::vector<std::string> shown = press(Code::AsegGdf, Answer::Yes);
  EXPECT_EQ(shown.front(), replace_question(line_file, 1));
  EXPECT_EQ(shown.back(), data_output_done_in(out, all_name()));
  EXPECT_TRUE(fs::exists(out / "Line_100N/Line_100N.dfn"));

  // Geosoft/AMIRA after ASEG GDF: its line file, its file of all lines, its batch file and
  // the press's definitions are asked about in one question, and so are the ASEG GDF
  // definitions of the first two, which would describe files they no longer belong to.
  const std::string all_definition = database_base() + "_all.dfn";
  shown = press(Code::GeosoftAmira, Answer::No);
  EXPECT_EQ(shown.back(), replace_question(line_file, 3, "Line_100N/Line_100N.dfn", 1));
  EXPECT_EQ(read_file("out/" + line_file).find("IP DATA FROM"), std::string::npos);

  // The Res2dinv export again: its own definitions for the line, the ASEG GDF line file
  // and its definition and the press's definitions are there, all in the one question.
  shown = press(Code::Res2dinv, Answer::No);
  EXPECT_EQ(shown.back(),
            replace_question("Line_100N/Line_100N_output.inp", 3, "Line_100N/Line_100N.dfn", 0));
  EXPECT_EQ(read_file("out/" + line_file).find("Res2DInv data file"), std::string::npos);
  EXPECT_TRUE(fs::exists(out / "Line_100N/Line_100N.dfn"));
}

// Yes to the question over an ASEG GDF set: the new files take the names, and no
// definition stays beside them to describe the older files they replaced.
TEST_F(SharedFileNamesTest, AYesOverAnAsegGdfSetLeavesNoDefinitionOfTheOlderFiles) {
  reading("100N", "100N", 0);
  reading("100N", "100N", 25);
  const std::string line_file = "Line_100N/Line_100N.dat";
  const std::string line_definition = "Line_100N/Line_100N.dfn";
  const std::string all_definition = database_base() + "_all.dfn";
  struct Case {
    Code code;
    std::string question;
    std::vector<std::string> gone;
  } cases[] = {
      {Code::GeosoftAmira,
       replace_question(line_file, 3, line_definition, 1),
       {line_definition, all_definition}},
      {Code::Res2dinv, replace_question(line_file, 1, line_definition, 0), {line_definition}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(code_number(k.code));
    // The ASEG GDF set, again over whatever the case before left.
    press(Code::AsegGdf, Answer::Yes);
    ASSERT_TRUE(fs::exists(out / line_definition));
    ASSERT_TRUE(fs::exists(out / all_definition));
    const std::vector<std::string> shown = press(k.code, Answer::Yes);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), k.question), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.back().rfind("Data output complete", 0), 0u) << shown.back();
    for (const std::string& name : k.gone) EXPECT_FALSE(fs::exists(out / name)) << name;
    EXPECT_EQ(read_file("out/" + line_file).find("DEFN"), std::string::npos);
  }
  // Res2dinv leaves the file of all lines and its definition alone: it writes no such file.
  EXPECT_TRUE(fs::exists(out / all_definition));
}

}  // namespace
}  // namespace orvex::output
