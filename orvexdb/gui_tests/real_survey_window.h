// The main window over a survey database made by the program and filled through the
// import window from a real instrument file, as a user would: create, import, show.
#pragma once

#include "mainwin/database/survey_open.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/import/import_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "import/import_options.h"
#include "program/program_hooks.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "processing/processing_state.h"
#include "db/survey_database.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"
#include "tests/support/config_folder_override.h"
#include "support/test_data.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace orvex::mainwin_qt::testing {

// The open command's mode that makes a new file at the given path without a file dialog.
constexpr int16_t kNewDatabaseWithoutDialog = 2;

class RealSurveyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    cwd_ = std::filesystem::current_path();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    std::filesystem::create_directories(scratch_ / "install");
    util::system_folders().install_folder = (scratch_ / "install").string();
    install_program_hooks();
    form_ = std::make_unique<DatabaseForm>();
    shell_ = std::make_unique<MainWindowShell>(*form_);
    // As the start-up leaves them without stored settings: two panels, the first showing
    // the resistivity, the second the chargeability.
    display::display_state().panel_count = 2;
    shell_->set_panel_colour_section(0, 0);
    shell_->set_panel_colour_section(1, 1);
  }
  void TearDown() override {
    shell_.reset();
    form_.reset();
    util::free_qelmath();
    kestrine::prompt::install_prompt(previous_prompt_);
    // Opening a database makes its folder the current one; the scratch folder goes.
    std::filesystem::current_path(cwd_);
  }

  // A new survey database made by the program, open in the window.
  void create_database() {
    std::string file = (scratch_ / "survey.mdb").string();
    int32_t status = -1;
    mainwin::open_database(*shell_, kNewDatabaseWithoutDialog, file, status);
    ASSERT_EQ(status, 0) << "the new database opens";
  }
  // The file imported through the import window's "Import Data" (the questions take
  // their first answer, as a user pressing Enter would).
  void import_file(const std::string& relative) {
    // The node chooser: a new line under the first survey-type node.
    processing::processing_state().node_selection.show_dialog = [this] {
      auto& choice = processing::processing_state().node_selection;
      auto rs = db::survey_database().database.OpenRecordset(
          "SELECT ID FROM [Survey Structure] WHERE Owner IN "
          "(SELECT ID FROM [Survey Structure] WHERE Owner = 0) ORDER BY ID");
      choice.selected_parent_key = "ID_" + std::to_string(rs.Fields(0).value().as_long());
      choice.new_node_name = line_name_;
      util::util_state().dialog_cancelled = 0;
    };
    import::import_options().import_file_names = {kestrine::testing::testdata(relative).string()};
    import::import_options().import_file_count = 1;
    ImportForm importer(form_.get());
    importer.show();
    QApplication::processEvents();
    // The instrument's units: current in mA, voltages in mV.
    importer.findChild<QComboBox*>("Combo_Tx_current_0")->setCurrentIndex(0);
    importer.findChild<QComboBox*>("Combo_Tx_current_1")->setCurrentIndex(1);
    importer.commandButton(0)->click();
    importer.doneButton()->click();
    QApplication::processEvents();
  }
  // As after every import: the first node with data on display.
  void show_first_node() {
    int32_t status = -1;
    display::reset_database_display(status);
    ASSERT_EQ(status, 0);
    QApplication::processEvents();
  }
  // The window shown at the trial's screen size over a new survey holding the file, its
  // first line on display with both panels drawn.
  void show_real_line(const std::string& relative) {
    form_->resize(1366, 738);
    form_->show();
    create_database();
    import_file(relative);
    show_first_node();
    display::refresh_database_display(true);
    QApplication::processEvents();
  }

  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
  kestrine::testing::ScratchFolder scratch_{false, "orvex-real-survey-"};
  // The opens and the Program Defaults save settings: in the test's own folder.
  orvex::testing::ConfigFolderOverride config_{(scratch_ / "config").string()};
  std::string line_name_ = "Line 1";
  std::unique_ptr<DatabaseForm> form_;
  std::unique_ptr<MainWindowShell> shell_;

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
  std::filesystem::path cwd_;
};

}  // namespace orvex::mainwin_qt::testing
