// The exit with a survey database open: the edited node is written back and the close
// recorded before the settings are saved; a write-back that fails keeps the node's
// working copy in the file for the next open, and the exit still goes on.
#include "../support/survey_db_test_support.h"

#include "commands/program_preferences_io.h"
#include "mainwin/startup/program_exit.h"
#include "mainwin/startup/startup_state.h"

#include "db/readings/current_reading_dataset.h"
#include "dbmaint/survey/survey_open_close.h"
#include "processing/nodes/working_copy.h"
#include "../support/shell_window_double.h"

namespace orvex::mainwin {
namespace {

using kestrine::dao::Value;

class ExitWithDatabaseTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    node_ = add_node("100N");
    add_reading(node_, 1);
    add_reading(node_, 2);
    other_ = add_node("200N");
    add_reading(other_, 9);
    list_file_tables();
    int32_t status = -1;
    dbmaint::Open_MDB(survey(), status);
    ASSERT_EQ(status, 0);
    util::util_state().user_name = "kim";
    processing::create_current_reading_table(node_);
    auto& copy = db::current_reading_dataset();
    copy.recordset = db().OpenRecordset("SELECT * FROM [CurReading] ORDER BY ReadingID",
                                        kestrine::dao::RecordsetType::Dynaset);
    copy.is_open = true;
    copy.recordset.Edit();
    copy.recordset.Fields("Mx") = Value(77.0);
    copy.recordset.Update();
    copy.is_edited = true;
  }
  // The file as the next run finds it.
  struct Found {
    std::vector<double> mx;
    bool working_copy = false;
    std::string last_action;
  };
  Found reopen() {
    Found f;
    auto file = kestrine::dao::Database::Open(file_);
    {
      auto rs = file.OpenRecordset(
          "SELECT Mx FROM [Readings Data Table] WHERE Owner = ? ORDER BY ReadingID",
          {Value(node_)});
      for (; !rs.IsEOF(); rs.MoveNext()) f.mx.push_back(rs.Fields(0).value().as_double());
      auto audit = file.OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID DESC");
      if (!audit.IsEOF()) f.last_action = audit.Fields(0).value().as_text();
    }
    file.GetTableDefs().Refresh();
    f.working_copy = file.GetTableDefs().Contains("CurReading");
    file.Close();
    return f;
  }

  int32_t node_ = 0, other_ = 0, saves_ = 0;
  bool database_open_at_preferences_ = true;
  commands::SavePreferences save_ = [this] {
    database_open_at_preferences_ = db::survey_database().open;
  };
  // The settings are not this test's concern: saves are counted only.
  StartupSettings settings_{.get = program_startup_settings().get,
                            .save = [this](auto, auto, auto, auto) {
                              ++saves_;
                              return 0;
                            }};
  testing::RecordedWindow window_;
};

TEST_F(ExitWithDatabaseTest, TheEditedNodeIsWrittenBackAndTheCloseRecordedBeforeTheSaves) {
  int32_t code = 0;
  exit_Orvexdb(window_, code, save_, settings_);
  EXPECT_FALSE(db::survey_database().open);
  // The database was closed when the preferences were saved: they reach the settings only.
  EXPECT_FALSE(database_open_at_preferences_);
  EXPECT_EQ(saves_, 6);
  EXPECT_TRUE(window_.terminated_program);
  const Found f = reopen();
  EXPECT_EQ(f.mx, (std::vector<double>{77, 2}));
  EXPECT_FALSE(f.working_copy);
  EXPECT_EQ(f.last_action, "Database Closed: " + file_);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(ExitWithDatabaseTest, AFailedWriteBackKeepsTheWorkingCopyForTheNextOpen) {
  // A row that collides with the other node's stored reading makes the write-back fail.
  db().Execute("INSERT INTO [CurReading] SELECT * FROM [Readings Data Table] WHERE Owner = " +
               std::to_string(other_));
  int32_t code = 0;
  exit_Orvexdb(window_, code, save_, settings_);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text.rfind(
                "An error occurred while storing the current reading dataset", 0),
            0u);
  const Found f = reopen();
  EXPECT_EQ(f.mx, (std::vector<double>{1, 2}));
  EXPECT_TRUE(f.working_copy);
  // The exit went on with every save and the shut-down.
  EXPECT_EQ(saves_, 6);
  EXPECT_TRUE(window_.terminated_program);
}

}  // namespace
}  // namespace orvex::mainwin
