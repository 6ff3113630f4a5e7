// Files of several formats picked for one import: each is read in its own format, and a
// file no reader takes is named with the reason while the others are imported.
#include "../support/real_import_test_support.h"

#include "support/file_bytes.h"

#include "import/driver/file_layout_refusal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class ImportMixedFormatsTest : public RealImportTest {
 protected:
  void import_own(const std::vector<std::string>& names) {
    const auto answers = std::make_shared<LineNameAnswers>(prompt_);
    kestrine::prompt::install_prompt(answers);
    import_own_files(names);
    kestrine::prompt::install_prompt(prompt_);
  }
  // The readings stored from the file of that name.
  long readings_of(const std::string& name) {
    auto files = db().OpenRecordset("SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?",
                                    {kestrine::dao::Value(name)});
    if (files.IsEOF()) return 0;
    auto rs =
        db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE SurveyFileID = ?",
                           {files.Fields(0).value()});
    return rs.Fields(0).value().as_long();
  }
};

TEST_F(ImportMixedFormatsTest, EachFileIsReadInItsOwnFormat) {
  write_copy("syscal.bin", "resipy-examples/syscal-bin.bin");
  write_copy("syscal.binx", "resipy-examples/syscal-bin.binx");
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"syscal.bin", "syscal.binx"},
        std::vector<std::string>{"syscal.binx", "syscal.bin"}}) {
    SCOPED_TRACE(order.front());
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Survey Data Files]");
    prompt_->clear();
    import_own(order);
    EXPECT_EQ(readings_of("syscal.bin"), 68);
    EXPECT_EQ(readings_of("syscal.binx"), 68);
    for (const std::string& text : prompt_->texts()) EXPECT_THAT(text, Not(HasSubstr("failed")));
  }
}

TEST_F(ImportMixedFormatsTest, AFileNoReaderTakesIsNamedAndTheOthersImported) {
  write_copy("first.bin", "iris-prosys/small_data.bin");
  // Three lines that name no format.
  write_file("notes.txt", "survey notes\r\nday two\r\nend\r\n");
  write_copy("last.binx", "resipy-examples/syscal-bin.binx");
  import_own({"first.bin", "notes.txt", "gone.bin", "last.binx"});
  EXPECT_EQ(readings_of("first.bin"), 16);
  EXPECT_EQ(readings_of("last.binx"), 68);
  EXPECT_EQ(readings(), 16 + 68);
  const std::vector<std::string> texts = prompt_->texts();
  // What its lines hold, and the way in for such data.
  EXPECT_THAT(texts, Contains("The file notes.txt was not imported: it is in no format the "
                              "import reads: its first lines are 3 lines of text, the first "
                              "\"survey notes\". " +
                              std::string(import::column_import_advice())));
  EXPECT_THAT(texts, Contains("The file gone.bin was not imported: the file was not found"));
}

TEST_F(ImportMixedFormatsTest, AFileThatStopsTheRunNamesTheFilesLeft) {
  write_copy("first.bin", "iris-prosys/small_data.bin");
  write_copy("export.bin", "iris-prosys/ip_data_normal.txt");
  write_copy("last.binx", "resipy-examples/syscal-bin.binx");
  import_own({"first.bin", "export.bin", "last.binx"});
  EXPECT_EQ(readings_of("first.bin"), 16);
  EXPECT_THAT(prompt_->texts(), Contains(HasSubstr("Data import failed: The file export.bin")));
  EXPECT_THAT(import_window_state().text_pane,
              HasSubstr("Not imported : " + path("last.binx") + " (the run stopped before it)"));
}

}  // namespace
}  // namespace orvex::import::testing
