// Exporting the current node into a new survey database on real survey files: what the
// new file holds, the open database's own path refused, an existing file kept when the
// user says No, and a cancelled dialog.
#include "../support/scripted_file_dialogs.h"
#include "../support/open_survey_test_support.h"

#include "mainwin/merge/node_export.h"
#include "processing/window_sets/time_window_set.h"

#include "dao/dao.h"
#include "desktop/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

namespace dao = kestrine::dao;
using dao::Value;
using kestrine::prompt::Answer;

class NodeExportTest : public db::testing::OpenSurveyDbTest {
 protected:
  void SetUp() override {
    OpenSurveyDbTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    // Root (1) > "Dipole-Dipole Data" > "Line 100" > "Repeats", and a line not exported.
    dd_ = node_id("Dipole-Dipole Data");
    line_ = add_node("Line 100", dd_);
    repeats_ = add_node("Repeats", line_);
    const int32_t other = add_node("Line 200", dd_);
    db().Execute(
        "INSERT INTO [Survey Data Files] (SurveyFile, Instrument) VALUES ('a.txt', 'IPR')");
    db().Execute(
        "INSERT INTO [Survey Data Files] (SurveyFile, Instrument) VALUES ('b.txt', 'GDP')");
    db().Execute(
        "INSERT INTO [Output Time Windows] (ID, Name, MxStart, MxEnd, FirstDelay, NumWindows, "
        "Windows, Widths) VALUES (500, 'used set', 1, 2, 20, 2, ?, ?)",
        {Value(processing::encode_window_values({25, 40})),
         Value(processing::encode_window_values({10, 20}))});
    reading(line_, "b.txt", 500, "100N", 1);
    reading(line_, "b.txt", 500, "100N", 2);
    reading(repeats_, "a.txt", 0, "100n", 3);
    reading(other, "a.txt", 0, "200N", 4);
    for (const auto& [id, line] :
         std::vector<std::pair<int, const char*>>{{1, "100N"}, {2, "100n"}, {3, "200N"}}) {
      db().Execute(
          "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY) VALUES "
          "(?, ?, 10, 10, 100)",
          {Value(id), Value(line)});
      db().Execute(
          "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station) "
          "VALUES (?, 2, ?, 10)",
          {Value(id), Value(line)});
    }
    db().Execute("UPDATE [Transform Table] SET MapRotation = 12.5, MapXorigin = 1000");
    target_ = path("export.mdb");
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    OpenSurveyDbTest::TearDown();
  }
  int32_t node_id(const std::string& name) {
    auto rs = db().OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Name = ?", {Value(name)});
    return rs.Fields(0).value().as_long();
  }
  void reading(int32_t owner, const std::string& file, int32_t set, const std::string& line,
               double mx) {
    auto rs = db().OpenRecordset("SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?",
                                 {Value(file)});
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyFileID, TimeWindows, TxLine, RxLine, Mx) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {Value(owner), rs.Fields(0).value(), Value(set), Value(line), Value(line), Value(mx)});
  }
  std::string last_message() {
    return prompt_->shown().empty() ? std::string() : prompt_->shown().back().text;
  }

  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
  int32_t dd_ = 0, line_ = 0, repeats_ = 0;
  std::string target_;
};

TEST_F(NodeExportTest, TheNewDatabaseHoldsTheNodeWithWhatItsReadingsUse) {
  dialogs_->answer(target_);
  export_node_to_database(line_);
  EXPECT_EQ(last_message(), "The node has been exported to the database " + target_);
  EXPECT_FALSE(std::filesystem::exists(target_ + "-wal")) << "the new file is closed";

  dao::Database out = dao::Database::Open(target_, true);
  auto count = [&](const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = out.OpenRecordset(sql, params);
    return rs.Fields(0).value().as_long();
  };
  auto text = [&](const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = out.OpenRecordset(sql, params);
    return rs.IsEOF() ? std::string("(none)") : rs.Fields(0).value().as_text();
  };
  // The default tree with the node's path and subtree below it.
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Structure]"), 7 + 2);
  const int32_t dd = count("SELECT ID FROM [Survey Structure] WHERE Name = 'Dipole-Dipole Data'");
  const int32_t line = count(
      "SELECT ID FROM [Survey Structure] WHERE Name = 'Line 100' AND "
      "Owner = ?",
      {Value(dd)});
  const int32_t repeats = count(
      "SELECT ID FROM [Survey Structure] WHERE Name = 'Repeats' AND "
      "Owner = ?",
      {Value(line)});
  ASSERT_GT(line, 0);
  ASSERT_GT(repeats, 0);
  EXPECT_EQ(count("SELECT NumData FROM [Survey Structure] WHERE ID = ?", {Value(line)}), 2);
  EXPECT_EQ(count("SELECT NumChildren FROM [Survey Structure] WHERE ID = ?", {Value(line)}), 1);
  EXPECT_EQ(count("SELECT NumData FROM [Survey Structure] WHERE ID = ?", {Value(repeats)}), 1);

  // The readings, relinked to the copied file rows and window set.
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table] WHERE Owner = ?", {Value(line)}), 2);
  EXPECT_EQ(text("SELECT F.SurveyFile FROM [Readings Data Table] AS R INNER JOIN [Survey Data "
                 "Files] AS F ON R.SurveyFileID = F.ID WHERE R.Mx = 1"),
            "b.txt");
  EXPECT_EQ(text("SELECT F.SurveyFile FROM [Readings Data Table] AS R INNER JOIN [Survey Data "
                 "Files] AS F ON R.SurveyFileID = F.ID WHERE R.Mx = 3"),
            "a.txt");
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Data Files]"), 2);
  EXPECT_EQ(text("SELECT W.Name FROM [Readings Data Table] AS R INNER JOIN [Output Time "
                 "Windows] AS W ON R.TimeWindows = W.ID WHERE R.Mx = 2"),
            "used set");
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Output Time Windows]"), 1);
  EXPECT_EQ(count("SELECT TimeWindows FROM [Readings Data Table] WHERE Mx = 3"), 0);

  // Stations and lookup rows of the readings' line only; the transform row "Current".
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Stations Table]"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Location Lookup Table]"), 2);
  EXPECT_EQ(text("SELECT TransformName FROM [Transform Table]"), "Current");
  auto transform = out.OpenRecordset("SELECT MapRotation, MapXorigin FROM [Transform Table]");
  EXPECT_EQ(transform.Fields(0).value().as_double(), 12.5);
  EXPECT_EQ(transform.Fields(1).value().as_double(), 1000);
  EXPECT_EQ(text("SELECT Version FROM [Database Settings]"), "1.02");
  transform.Close();
  out.Close();

  // The open database is as it was.
  EXPECT_EQ(row_count("Readings Data Table"), 4);
}

TEST_F(NodeExportTest, TheOpenDatabaseAndAnExistingFileAreKeptUnlessTheUserAgrees) {
  struct Case {
    std::string name;
    std::string chosen;
    Answer answer;  // Ok: no question
    std::string message;
  };
  write_file("kept.mdb", "a file of the user");
  const std::string backup = path(std::filesystem::path(file_).stem().string() + ".bak");
  write_file(std::filesystem::path(backup).filename().string(), "the survey's backup");
  const std::vector<Case> cases{
      {"the open database", file_, Answer::Ok,
       "The database " + file_ +
           " is the open survey database: the node cannot be exported into it. Choose another "
           "file."},
      {"the open database by another name",
       dir_.string() + "/./" + std::filesystem::path(file_).filename().string(), Answer::Ok, ""},
      {"an existing file, No", path("kept.mdb"), Answer::No, "Database creation cancelled"},
      {"the open database's backup", backup, Answer::Ok,
       "The database " + backup + " is the backup of the open survey database " + file_ +
           ": the node cannot be exported into it. Choose another file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    dialogs_->answer(c.chosen);
    if (c.answer != Answer::Ok) prompt_->queue_answer(c.answer);
    const long readings = row_count("Readings Data Table");
    export_node_to_database(line_);
    if (!c.message.empty()) {
      EXPECT_EQ(last_message(), c.message);
    }
    if (c.answer == Answer::Ok) {
      ASSERT_EQ(prompt_->shown().size(), 1u);
      EXPECT_EQ(prompt_->shown()[0].text.rfind("The database ", 0), 0u);
    } else {
      EXPECT_EQ(prompt_->shown()[0].text, "That file already exists. Overwrite?");
    }
    EXPECT_EQ(row_count("Readings Data Table"), readings);
  }
  EXPECT_EQ(read_file("kept.mdb"), "a file of the user");
  EXPECT_EQ(read_file(std::filesystem::path(backup).filename().string()), "the survey's backup");

  // Yes replaces the file with the export.
  prompt_->clear();
  dialogs_->answer(path("kept.mdb"));
  prompt_->queue_answer(Answer::Yes);
  export_node_to_database(line_);
  EXPECT_EQ(last_message(), "The node has been exported to the database " + path("kept.mdb"));
  dao::Database out = dao::Database::Open(path("kept.mdb"), true);
  auto rs = out.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 3);
}

TEST_F(NodeExportTest, CancellingTheDialogCreatesNothing) {
  dialogs_->answer(std::nullopt);
  export_node_to_database(line_);
  EXPECT_TRUE(prompt_->shown().empty());
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Specify the Orvexdb Database file to open");
  EXPECT_FALSE(std::filesystem::exists(target_));
}

}  // namespace
}  // namespace orvex::mainwin
