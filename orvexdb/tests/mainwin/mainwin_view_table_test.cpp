// The "View Table" menu: the table viewer opens on existing tables and on the two check
// queries; a missing table is reported by name.
#include "../support/survey_db_test_support.h"

#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "debuglog/debug_log_state.h"
#include "mainwin/database/view_table_command.h"

#include <gtest/gtest.h>

namespace orvex::mainwin {
namespace {

using kestrine::prompt::Answer;

class ViewTableTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    commands::shell_services().show_table_viewer = [this] {
      shown_.push_back(commands::shell_state().view_table_name);
    };
  }
  std::vector<std::string> shown_;
};

TEST_F(ViewTableTest, ViewerOpensOnTablesAndCheckQueriesAndMissingTablesAreReported) {
  // A file of an older structure, without the topography grids.
  if (db::has_table(db(), "Topography Grids")) db().Execute("DROP TABLE [Topography Grids]");
  struct Case {
    int32_t item;
    const char* shown;    // nullptr: not shown
    const char* message;  // nullptr: no message
  };
  const Case cases[] = {
      {1, "Survey Structure", nullptr},
      {3, "Readings Data Table", nullptr},
      {8, nullptr, "The table Topography Grids does not exist"},
      {6, "Missing Location Lookups", nullptr},
      {11, "Orphaned Readings", nullptr},
  };
  for (const Case& c : cases) {
    shown_.clear();
    prompt_->clear();
    if (c.message) prompt_->queue_answer(Answer::Ok);
    menu_view_table(c.item);
    EXPECT_EQ(commands::shell_state().view_table_name,
              kViewTableItems[static_cast<size_t>(c.item)]);
    EXPECT_EQ(shown_, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    EXPECT_EQ(prompt_->texts(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
  // An existing table without the viewer: the user is told it is missing.
  commands::shell_services().show_table_viewer = nullptr;
  prompt_->clear();
  prompt_->queue_answer(Answer::Ok);
  menu_view_table(1);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The table viewer is not installed"});
}

TEST_F(ViewTableTest, CheckQueriesOpenWithoutAnOpenDatabase) {
  db::reset_survey_database();
  menu_view_table(11);
  menu_view_table(6);
  prompt_->queue_answer(Answer::Ok);
  menu_view_table(1);
  EXPECT_EQ(shown_, (std::vector<std::string>{"Orphaned Readings", "Missing Location Lookups"}));
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The table Survey Structure does not exist"});
}

TEST_F(ViewTableTest, OpeningIsLoggedWithTheTraceDepth) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_level = 1;
  log.debug_log_path = path("debug.log");
  log.trace_depth = 2;
  prompt_->queue_answer(Answer::Ok);  // the log announces its file once
  menu_view_table(10);
  EXPECT_EQ(shown_, std::vector<std::string>{"Audit Table"});
  EXPECT_NE(read_file("debug.log").find("..Display database table: Audit Table"),
            std::string::npos);
}

}  // namespace
}  // namespace orvex::mainwin
