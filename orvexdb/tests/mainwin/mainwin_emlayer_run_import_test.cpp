// The main window's import of an EMLayer run folder: the interactive command, which
// asks for the control file and notes a successful import in the audit table, and the
// command line's EMLAYER import through the window.
#include "../support/emlayer_run_folder.h"
#include "commands/main_window_services.h"
#include "../support/shell_window_double.h"
#include "../support/util_test_support.h"

#include "commands/shell_services.h"
#include "mainwin/startup/batch_em_commands.h"
#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "mainwin/em_import/emlayer_run_import.h"

#include "dao/dao.h"
#include "support/scripted_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

namespace fs = std::filesystem;

class EmlayerRunImportCommand : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    run.write();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    // The TEM averaging the program installs, doing nothing: the import opens its new
    // database.
    display::node_display_state().services.update_em_averages = [](int32_t, int32_t) {};
    // The window's option boxes, which the opened database's preferences set.
    commands::main_window_services().set_check_box = [](std::string_view, int32_t) {};
  }
  void TearDown() override {
    display::node_display_state().services.update_em_averages = nullptr;
    commands::reset_main_window_services();
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    db::reset_survey_database();
    UtilTest::TearDown();
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> actions;
    auto rs = db::survey_database().database.OpenRecordset(
        "SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) actions.push_back(rs.Fields(0).value().as_text());
    return actions;
  }
  std::string control_file() const { return path("runs/L100/Run1/emlayer.ctl"); }

  eminv::testing::EmlayerRunFolder run{path("runs/L100/Run1")};
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  testing::RecordedWindow window_;

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(EmlayerRunImportCommand, OnlyASuccessfulImportIsNotedInTheAuditTable) {
  const std::string noted = "EMlayer inversion imported: " + control_file();
  struct Case {
    const char* name;
    const char* removed;  // a run file taken away, or none
    bool noted;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"a whole run", nullptr, true, {}},
      {"no second receiver",
       "emlayer.Rx2",
       false,
       {"An error occurred while importing the EMLayer inversion data: The file emlayer.Rx2 "
        "does not exist"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path("runs"));
    run.write();
    if (c.removed) fs::remove(run.folder() / c.removed);
    prompt_->clear();
    const fs::path before = fs::current_path();
    dialogs_->answer(control_file());
    import_emlayer_control_file(window_);
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(prompt_->texts(), c.shown);
    ASSERT_TRUE(db::survey_database().open);
    EXPECT_EQ(db::survey_database().path, path("runs/L100/L100_Run1.mdb"));
    const std::vector<std::string> actions = audit_actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), noted), c.noted ? 1 : 0);
  }
}

TEST_F(EmlayerRunImportCommand, AControlFileWhoseLabelLeavesTheRunFolderIsRefused) {
  std::vector<std::string> control = eminv::testing::EmlayerRunFolder::one_transmitter_control();
  control[0] = "x_a\\b";
  run.file("emlayer.ctl", control);
  dialogs_->answer(control_file());
  import_emlayer_control_file(window_);
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"The line label is not valid: a\\b"}));
  EXPECT_FALSE(db::survey_database().open);
  // A cancelled dialog imports nothing.
  prompt_->clear();
  dialogs_->answer(std::nullopt);
  import_emlayer_control_file(window_);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_FALSE(db::survey_database().open);
}

TEST_F(EmlayerRunImportCommand, TheCommandLineImportsThroughTheWindow) {
  const commands::BatchEmServices em = program_batch_em_services(window_);
  const std::string database = path("runs/L100/L100_Run1.mdb");
  int32_t status = 99;
  em.import_emlayer_inversion(-1, control_file(), "L100", "Run1", database, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(db::survey_database().open);
  EXPECT_EQ(db::survey_database().path, database);
  // A run that ends early is a failure for the command line.
  fs::remove(run.folder() / "emlayer.Rx2");
  em.import_emlayer_inversion(-1, control_file(), "L100", "Run1", database, status);
  EXPECT_LT(status, 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::mainwin
