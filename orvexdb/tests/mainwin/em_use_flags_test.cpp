// Writing the use decisions back into TEM files: the backup copies, the files the
// database does not know or whose reading count differs, the flag bytes changed with
// every other byte kept, files without changes left alone, and the closing message.
#include "em_import_test_support.h"
#include "../support/site_map_test_support.h"

#include "display/node/node_display_state.h"
#include "mainwin/em_import/gilvane_use_flags.h"
#include "view/view_state.h"

#include "desktop/desktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace orvex::mainwin::testing {
namespace {

// Answers the folder question with a path, or cancels.
class GilvaneFolderDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::optional<std::string> answer;
  std::vector<std::string> titles;
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    titles.push_back(request.title);
    if (!answer) return std::nullopt;
    return std::vector<std::string>{*answer};
  }
};

const char* const kFlagColumns =
    "LINE STATION EAST NORTH COMPONENT EVENT NODEGAIN FLAGS CH1 CH2 CH3";

// Reading 2 is continued on a second line, with tabs and a stray control byte kept.
std::string flagged_file(const std::string& first_flag, const std::string& second_flag) {
  return "Gilvane processing file\r\nUNITS:nT/s  \r\n" + std::string(kFlagColumns) +
         "\r\n/TIMESSTART= 0.04 0.09 0.19\r\n/TIMESEND= 0.06 0.11 0.21\r\n"
         "1200N\t100 5000 700 Z 3 8 " +
         first_flag +
         " 10.5 5.25 *   \r\n"
         "/ a comment 0001\r\n"
         "1200N 150 5050 701 Z 4 8 &\r\n   \x01" +
         second_flag + "\t9.5 4.25 1.0\n";
}

ino_t inode_of(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class EmUseFlagsTest : public EmImportTest {
 protected:
  void SetUp() override {
    EmImportTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    dialogs_->answer = path("prc/any.prc");
  }
  void TearDown() override {
    display::node_display_state().tree = nullptr;
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    EmImportTest::TearDown();
  }
  // Shows the node of this ID as the only node of the tree (0: no node on display). The
  // command takes the node's ID from the tree, not its place in it.
  void show_node(int32_t id) {
    use_flag_tree_.emplace(std::vector<processing::testing::FakeTree::Node>{{id, 0, true}});
    display::node_display_state().tree = &*use_flag_tree_;
    view::view_state().current_node = id > 0 ? 1 : 0;
  }
  std::optional<processing::testing::FakeTree> use_flag_tree_;
  // Imports every file of the folder and makes the line node current.
  void import_folder() {
    dialog_.set_folder(path("prc"));
    dialog_.import_files(EmImportDialog::kImportAllFiles);
    line_ = node_id("Line 1200N", target_);
    ASSERT_GT(line_, 0);
    show_node(line_);
    prompt_->clear();
  }
  // Sets UseIP of reading `n` (from 1) of the file.
  void set_use(const std::string& file, int n, bool use) {
    auto rs = db().OpenRecordset(
        "SELECT r.ReadingID FROM [Readings Data Table] r INNER JOIN [Survey Data Files] f ON "
        "r.SurveyFileID = f.ID WHERE f.SurveyFile = ? ORDER BY r.ReadingID",
        {Value(file)});
    for (int i = 1; i < n; ++i) rs.MoveNext();
    db().Execute("UPDATE [Readings Data Table] SET UseIP = ? WHERE ReadingID = ?",
                 {Value(use ? -1 : 0), rs.Fields(0).value()});
  }

  std::shared_ptr<GilvaneFolderDialogs> dialogs_ = std::make_shared<GilvaneFolderDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
  int32_t line_ = 0;
  std::string progress_;
};

TEST_F(EmUseFlagsTest, FlagBytesFollowTheDatabaseAndNothingElseChanges) {
  const std::string a = flagged_file("0000", "0001"), b = flagged_file("0001", "0000");
  write_prc("a.prc", a);
  write_prc("b.prc", b);
  import_folder();
  em_import_services().show_flag_progress = [this](const std::string& t) { progress_ = t; };
  set_use("a.prc", 1, false);  // "0000" becomes "0001"
  set_use("a.prc", 2, true);   // "0001" becomes "0000"
  const ino_t b_inode = inode_of(path("prc/b.prc"));

  update_gilvane_use_flags();

  EXPECT_EQ(texts(),
            std::vector<std::string>{"The Gilvane flags have been updated. Total changed: 2"});
  EXPECT_EQ(read_file("prc/a.prc"), flagged_file("0001", "0000"));
  EXPECT_EQ(read_file("prc/b.prc"), b);
  EXPECT_EQ(inode_of(path("prc/b.prc")), b_inode) << "a file without changes is not rewritten";
  EXPECT_EQ(read_file("prc/backup/a.prc"), a);
  EXPECT_EQ(read_file("prc/backup/b.prc"), b);
  EXPECT_EQ(progress_,
            "Updating Gilvane data use flags\r\n\r\n\r\nProcessing file: a.prc\r\n"
            "The number of readings updated is 2\r\n\r\nProcessing file: b.prc\r\n"
            "The number of readings updated is 0");
  EXPECT_EQ(dialogs_->titles,
            std::vector<std::string>{"Select the location of the Gilvane files to update"});

  // A second run changes nothing and replaces the backups with the files as they are.
  prompt_->clear();
  update_gilvane_use_flags();
  EXPECT_EQ(texts(),
            std::vector<std::string>{"The Gilvane flags have been updated. Total changed: 0"});
  EXPECT_EQ(read_file("prc/backup/a.prc"), flagged_file("0001", "0000"));
}

TEST_F(EmUseFlagsTest, FilesThatCannotBeMatchedAreReportedAndLeftAlone) {
  const std::string a = flagged_file("0000", "0001");
  write_prc("a.prc", a);
  import_folder();
  db().Execute(
      "DELETE FROM [Readings Data Table] WHERE ReadingID = "
      "(SELECT MAX(ReadingID) FROM [Readings Data Table])");
  const std::string unknown = flagged_file("0001", "0001");
  write_prc("new.PRC", unknown);
  write_prc("notes.txt", "x");
  em_import_services().show_flag_progress = [this](const std::string& t) { progress_ = t; };

  update_gilvane_use_flags();

  EXPECT_EQ(texts(),
            (std::vector<std::string>{"The number of readings does not match for file a.prc",
                                      "The Gilvane flags have been updated. Total changed: 0"}));
  EXPECT_EQ(read_file("prc/a.prc"), a);
  EXPECT_EQ(read_file("prc/new.PRC"), unknown);
  EXPECT_EQ(read_file("prc/backup/new.PRC"), unknown);
  EXPECT_FALSE(std::filesystem::exists(path("prc/backup/notes.txt")));
  EXPECT_NE(progress_.find("Processing file: a.prc\r\nThe number of readings does not match "
                           "for file"),
            std::string::npos);
  EXPECT_NE(progress_.find("Processing file: new.PRC\r\nThis file was not located in the "
                           "database"),
            std::string::npos);
}

TEST_F(EmUseFlagsTest, AFileWithoutFlagsColumnIsLeftUnchanged) {
  const std::string text = em_file("LINE:1200", "STATION CH1 CH2 CH3", {"10 1 2 3"});
  write_prc("a.prc", text);
  import_folder();
  set_use("a.prc", 1, false);
  em_import_services().show_flag_progress = [this](const std::string& t) { progress_ = t; };
  update_gilvane_use_flags();
  EXPECT_EQ(read_file("prc/a.prc"), text);
  EXPECT_NE(progress_.find("This file has no FLAGS column; it has been left unchanged"),
            std::string::npos);
}

TEST_F(EmUseFlagsTest, NeedsANodeAndAFolder) {
  show_node(0);
  update_gilvane_use_flags();
  EXPECT_EQ(texts(), std::vector<std::string>{"You have not selected a data node"});
  EXPECT_TRUE(dialogs_->titles.empty());

  prompt_->clear();
  show_node(target_);
  dialogs_->answer.reset();
  const auto before = std::filesystem::current_path();
  update_gilvane_use_flags();
  EXPECT_TRUE(texts().empty());
  EXPECT_FALSE(std::filesystem::exists(path("prc/backup")));
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(EmUseFlagsTest, AFailureNamesTheFileAndStopsBeforeChangingIt) {
  write_prc("a.prc", flagged_file("0000", "0001"));
  import_folder();
  set_use("a.prc", 1, false);
  // Its backup copy cannot be made: a folder stands where it goes.
  std::filesystem::create_directories(path("prc/backup/a.prc"));
  em_import_services().show_flag_progress = [this](const std::string& t) { progress_ = t; };
  update_gilvane_use_flags();
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].rfind("The Gilvane flags of a.prc could not be updated: ", 0), 0u)
      << texts()[0];
  EXPECT_EQ(read_file("prc/a.prc"), flagged_file("0000", "0001"));
}

}  // namespace
}  // namespace orvex::mainwin::testing
