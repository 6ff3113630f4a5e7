// A press of "Output Data" into a folder that holds the files of an earlier press, for
// every format the window runs without a mesh editor: it asks once, naming a file it
// would replace, and No leaves every file of the folder as it was, with no file added,
// the definitions file included; Yes replaces them and then says the run is complete.
#include "exchange_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/output_format_code.h"
#include "export/twod/section_geometry.h"
#include "export/window/output_data_command.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using Code = OutputFormatCode;
using kestrine::prompt::Answer;

constexpr const char* kQuestion = "The output folder already holds the file ";

struct PressCase {
  const char* name;
  const char* format;
  Code code;
  bool all_lines;
};

class PressReplaceTest : public exchange_testing::ExchangeTest,
                         public ::testing::WithParamInterface<PressCase> {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    exchange_testing::no_op_section_grid_hooks();
    reading("100N", "100N", 0);
    reading("100N", "100N", 25);
    reading("100N", "100N", 50);
  }
  void TearDown() override {
    reset_section_grid_hooks();
    ExchangeTest::TearDown();
  }
  // The case's press: all lines into line folders, or the one line under the name it
  // offers; `answer` answers the question before files already there are replaced.
  std::vector<std::string> press(const PressCase& c, std::optional<Answer> answer) {
    if (!c.all_lines) {
      const std::string name = std::string("line.") + (c.code == Code::Zonge ? "avg" : "dat");
      return press_line(c.format, code_number(c.code), "100N", false, name, answer);
    }
    window.controls.command.output_format = {{{c.format, code_number(c.code)}}, 0};
    ready_for_press(0);
    window.controls.command.output_line_to_directory = 1;
    prompt_->clear();
    if (answer) prompt_->queue_answer(*answer);
    output_data_command(window);
    return prompt_->texts();
  }
  std::map<std::string, std::string> folder_contents() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : written())
      files[name] = kestrine::testing::file_bytes(out / name);
    return files;
  }
  static std::size_t questions(const std::vector<std::string>& shown) {
    std::size_t n = 0;
    for (const std::string& s : shown) n += s.rfind(kQuestion, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_P(PressReplaceTest, NoKeepsEveryFileAndYesReplacesThem) {
  const PressCase& c = GetParam();
  const std::vector<std::string> first = press(c, std::nullopt);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.back().find("complete"), first.back().find("complete\n")) << first.back();
  ASSERT_NE(first.back().find("complete"), std::string::npos) << first.back();
  EXPECT_EQ(questions(first), 0u);
  // Every file of the folder marked, so that a file written again shows.
  std::map<std::string, std::string> before = folder_contents();
  ASSERT_GE(before.size(), 2u);  // the data and the definitions file at least
  ASSERT_TRUE(before.count("Orvexdb_output.inp"));
  for (auto& [name, bytes] : before) {
    bytes = "the file " + name + " as it was before the press";
    write_file("out/" + name, bytes);
  }

  const std::vector<std::string> refused = press(c, Answer::No);
  EXPECT_EQ(questions(refused), 1u) << ::testing::PrintToString(refused);
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.back().rfind(kQuestion, 0), 0u) << refused.back();
  EXPECT_EQ(folder_contents(), before);

  const std::vector<std::string> replaced = press(c, Answer::Yes);
  EXPECT_EQ(questions(replaced), 1u) << ::testing::PrintToString(replaced);
  ASSERT_FALSE(replaced.empty());
  EXPECT_NE(replaced.back().find("complete"), std::string::npos) << replaced.back();
  const std::map<std::string, std::string> after = folder_contents();
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : after) EXPECT_NE(bytes, before[name]) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PressReplaceTest,
    ::testing::Values(PressCase{"ubc2d_all_lines", "UBC IP2D", Code::UbcIp2d, true},
                      PressCase{"ubc2d_one_line", "UBC IP2D", Code::UbcIp2d, false},
                      PressCase{"zonge_one_line", "Zonge", Code::Zonge, false},
                      PressCase{"gpx_one_line", "GPX", Code::Gpx, false},
                      PressCase{"elrec_binary_one_line", "Elrec binary", Code::ElrecBinary, false},
                      PressCase{"aseg_esf_one_line", "ASEG ESF", Code::AsegEsf, false},
                      PressCase{"geosoft_one_line", "Geosoft/AMIRA", Code::GeosoftAmira, false},
                      PressCase{"res2dinv_all_lines", "Brask Res2dInv", Code::Res2dinv, true}),
    [](const ::testing::TestParamInfo<PressCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvex::output
