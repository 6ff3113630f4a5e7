// A survey database with its audit trail and shared recordsets open, scripted file
// dialogs and prompts: what the drillhole, tomography and CSEM location imports run on.
#pragma once

#include "../support/location_test_support.h"
#include "../support/scripted_file_dialogs.h"

#include "db/survey_database.h"
#include "desktop/desktop.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvex::mainwin::testing {

using kestrine::dao::Value;

class DrillholeImportTest : public dbmaint::testing::LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    db::open_audit_recordset(survey());
    util::util_state().user_name = "tester";
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    LocationTest::TearDown();
  }

  // The file is written to the scratch folder and chosen in the next dialog.
  std::string choose_file(const std::string& name, const std::string& text) {
    write_file(name, text);
    dialogs_->answer(path(name));
    return path(name);
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
  // One value of the row of `table` that the condition selects (bound values).
  Value value_where(const std::string& table, const std::string& column,
                    const std::string& condition, const std::vector<Value>& values) {
    auto rs =
        db().OpenRecordset("SELECT " + column + " FROM [" + table + "] WHERE " + condition, values);
    EXPECT_FALSE(rs.IsEOF()) << table << " has no row where " << condition;
    return rs.IsEOF() ? Value() : rs.Fields(0).value();
  }
  // A folder other than the scratch folder made current before a command runs, to show
  // that the command comes back to it.
  std::filesystem::path start_elsewhere() {
    const std::filesystem::path other = std::filesystem::path(path("elsewhere"));
    std::filesystem::create_directories(other);
    std::filesystem::current_path(other);
    dialogs_->moves_to = std::filesystem::path(path(""));
    return std::filesystem::current_path();
  }

  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

}  // namespace orvex::mainwin::testing
