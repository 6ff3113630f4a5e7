// A file the survey holds already is recognised by its name, size and content when an
// import is run again (after a run stopped part-way, or by mistake): the user is asked,
// skipping it is the default, and an unattended run skips it and says so. Another file
// of the same name is imported as before.
#include "../support/real_import_test_support.h"

#include "import/window/import_window_state.h"
#include "support/file_bytes.h"

#include "prompt/prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;

constexpr const char* kSmall = "iris-prosys/small_data.bin";

class ImportFileAgainTest : public RealImportTest {
 protected:
  // The question asked for the file, as the prompt showed it.
  static std::string question(const std::string& name, long readings) {
    return "The file " + name + " was imported before: the survey holds " +
           std::to_string(readings) +
           " readings of a file of that name, size and content.\r\n\r\nSkip it? (No imports it "
           "a second time.)";
  }
  std::vector<std::string> questions() const {
    std::vector<std::string> asked;
    for (const auto& shown : prompt_->shown())
      if (shown.buttons == Buttons::YesNo) asked.push_back(shown.text);
    return asked;
  }
  // The three files of a run stopped after two of them, imported into an empty survey;
  // each file takes a line of its own.
  void import_two_of_three() {
    prompt_->queue_input("ip_data_normal_0N");
    prompt_->queue_input("Prosys windows");
    import_files({kSmall, "iris-prosys/ip_data_normal.bin"});
    ASSERT_EQ(readings(), 16 + 1249);
    prompt_->clear();
  }
};

TEST_F(ImportFileAgainTest, AFileImportedBeforeIsSkippedUnlessTheUserSaysOtherwise) {
  import_file(kSmall);
  ASSERT_EQ(readings(), 16);
  ASSERT_EQ(row_count("Survey Data Files"), 1);

  const struct {
    const char* what;
    Answer answer;
    long readings_after;
  } cases[] = {
      {"skipped, the default", Answer::Yes, 16},
      {"imported a second time", Answer::No, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt_->clear();
    import_window_state().text_pane.clear();
    prompt_->queue_answer(c.answer);
    import_file(kSmall);
    EXPECT_EQ(questions(), std::vector<std::string>{question("small_data.bin", 16)});
    EXPECT_EQ(readings(), c.readings_after);
    EXPECT_EQ(row_count("Survey Data Files"), 1);
    const bool skipped = c.answer == Answer::Yes;
    EXPECT_EQ(import_window_state().text_pane.find("Skipped : ") != std::string::npos, skipped)
        << import_window_state().text_pane;
  }
  // The question counts every reading stored from the file.
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  import_file(kSmall);
  EXPECT_EQ(questions(), std::vector<std::string>{question("small_data.bin", 32)});
}

TEST_F(ImportFileAgainTest, ARunStoppedPartWayGoesOnWithTheFilesItDidNotStore) {
  import_two_of_three();
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_input("dd_p1_1_nor_0N");
  prompt_->queue_input("Prosys other windows");
  import_files({kSmall, "iris-prosys/ip_data_normal.bin", "iris-prosys/dd_p1_1_nor.bin"});
  EXPECT_EQ(questions(), (std::vector<std::string>{question("small_data.bin", 16),
                                                   question("ip_data_normal.bin", 1249)}));
  EXPECT_EQ(readings(), 16 + 1249 + 1402);
  EXPECT_EQ(row_count("Survey Data Files"), 3);
}

TEST_F(ImportFileAgainTest, AnUnattendedRunSkipsTheFileAndSaysSo) {
  import_two_of_three();
  util::util_state().startup_command_line_running = true;
  import_files({kSmall, "iris-prosys/ip_data_normal.bin"});
  util::util_state().startup_command_line_running = false;
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{
                "The file small_data.bin was imported before (the survey holds 16 readings of a "
                "file of that name, size and content): it was skipped.",
                "The file ip_data_normal.bin was imported before (the survey holds 1249 readings "
                "of a file of that name, size and content): it was skipped."}));
  EXPECT_EQ(readings(), 16 + 1249);
}

TEST_F(ImportFileAgainTest, AnotherFileOfTheSameNameIsImportedWithoutAQuestion) {
  import_file(kSmall);
  ASSERT_EQ(readings(), 16);
  // The same survey cut one record short: the same name, another size and content.
  const std::string whole = kestrine::testing::file_bytes(kestrine::testing::testdata(kSmall));
  std::filesystem::create_directories(path("other"));
  const std::string other = path("other/small_data.bin");
  std::ofstream(other, std::ios::binary) << whole.substr(0, whole.size() - 304);
  prompt_->clear();
  ImportOptions& o = import_options();
  o.import_file_names = {other};
  o.import_file_count = 1;
  import_state().import_file_type = -1;
  run_import_command(kCommandImport);
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(readings(), 16 + 15);
  // Both went under the one row of that name, which now knows the newer file.
  EXPECT_EQ(row_count("Survey Data Files"), 1);
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  run_import_command(kCommandImport);
  EXPECT_EQ(questions(), std::vector<std::string>{question("small_data.bin", 31)});
}

}  // namespace
}  // namespace orvex::import::testing
