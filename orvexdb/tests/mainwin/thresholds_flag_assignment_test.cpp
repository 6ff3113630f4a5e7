// Flag assignment: the node walk narrowed by the display, a text column set with a
// quote in it, the file commands over every node and their audit rows, and the mask
// command's fresh working copy.
#include "../support/thresholds_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "display/display_state.h"
#include "mainwin/node_commands/flag_commands.h"
#include "mainwin/panels/survey_tree_events.h"
#include "thresholds/flag_assignment.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvex::thresholds::testing {
namespace {

class FlagAssignmentTest : public ThresholdTest {
 protected:
  void SetUp() override {
    ThresholdTest::SetUp();
    display::reset_display_state();
    view::reset_view_state();
    db::open_audit_recordset(survey());
    a_1n = add(line_a, {{"RxLine", Value("1N")}});
    a_2n = add(line_a, {{"RxLine", Value("2N")}});
    b_1n = add(line_b, {{"RxLine", Value("1N")}});
    own = add(survey_node, {{"RxLine", Value("1N")}});
  }
  void TearDown() override {
    db::reset_current_reading_dataset();
    display::reset_display_state();
    view::reset_view_state();
    ThresholdTest::TearDown();
  }
  int32_t a_1n = 0, a_2n = 0, b_1n = 0, own = 0;
};

TEST_F(FlagAssignmentTest, AssignmentListsOfTheSetFlagsItems) {
  struct Case {
    FlagItem item;
    const char* off;
    const char* on;
  } cases[] = {
      {FlagItem::AllFlags, "UseReading = No, UseRes = No, UseIP = No, DataMask = 1",
       "UseReading = Yes, UseRes = Yes, UseIP = Yes, DataMask = 0"},
      {FlagItem::UseData, "UseReading = No", "UseReading = Yes"},
      {FlagItem::UseRes, "UseRes = No", "UseRes = Yes"},
      {FlagItem::UseIP, "UseIP = No", "UseIP = Yes"},
      {FlagItem::DataMask, "DataMask = 1", "DataMask = 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flag_assignment_list(c.item, false), c.off);
    EXPECT_EQ(flag_assignment_list(c.item, true), c.on);
  }
}

TEST_F(FlagAssignmentTest, OnlyLeavesChangeNarrowedByTheDisplayFilter) {
  view::view_state().display_where_clause = "RxLine = '1N'";
  assign_node_flags(tree, survey_node, 2, "UseIP = No, DataMask = 1", "");
  EXPECT_EQ(sql(), "UPDATE [Readings Data Table] SET UseIP = No, DataMask = 1 WHERE Owner = " +
                       std::to_string(id_of(line_b)) + " AND RxLine = '1N'");
  EXPECT_EQ(flags(a_1n), "1101");
  EXPECT_EQ(flags(a_2n), "1110");
  EXPECT_EQ(flags(b_1n), "1101");
  EXPECT_EQ(flags(own), "1110");
  EXPECT_TRUE(revised(line_a));
  EXPECT_TRUE(revised(line_b));
  EXPECT_FALSE(revised(survey_node));

  view::view_state().display_where_clause.clear();
  assign_node_flags(survey_node, 2, flag_assignment_list(FlagItem::AllFlags, false), "");
  EXPECT_EQ(flags(a_2n), "0001");
  EXPECT_EQ(flags(own), "1110");
}

TEST_F(FlagAssignmentTest, ATextColumnKeepsItsQuoteInEveryLeaf) {
  assign_node_flags(tree, survey_node, 1, "Component", "O'Brien");
  EXPECT_EQ(sql(), "UPDATE [Readings Data Table] SET [Component] = 'O''Brien' WHERE Owner = " +
                       std::to_string(id_of(line_b)));
  for (int32_t id : {a_1n, a_2n, b_1n}) EXPECT_EQ(value(id, "Component").as_text(), "O'Brien");
  EXPECT_TRUE(value(own, "Component").is_null());
}

TEST_F(FlagAssignmentTest, AFailureRollsTheWholeWalkBack) {
  tree.failing_node = line_b;
  EXPECT_THROW(assign_node_flags(tree, survey_node, 2, "UseRes = No", ""), std::exception);
  EXPECT_EQ(flags(a_1n), "1110");
  EXPECT_FALSE(revised(line_a));
  // Text too long for the column: the layer refuses it and nothing is stored.
  tree.failing_node = 0;
  EXPECT_THROW(assign_node_flags(tree, survey_node, 1, "Component", std::string(40, 'x')),
               kestrine::dao::Error);
  EXPECT_TRUE(value(a_1n, "Component").is_null());
}

class FileFlagsTest : public FlagAssignmentTest {
 protected:
  void SetUp() override {
    FlagAssignmentTest::SetUp();
    db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES ('b''s.dat')");
    db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES ('other.dat')");
    db().Execute("UPDATE [Readings Data Table] SET SurveyFileID = 1");
    db().Execute("UPDATE [Readings Data Table] SET SurveyFileID = 2 WHERE ReadingID = ?",
                 {Value(a_2n)});
    view::view_state().current_node = line_a;
    tree_services.display_node = [this](int32_t node, bool defer, int32_t&) {
      displayed.emplace_back(node, defer);
      current_at_display = view::view_state().current_node;
      update_at_display = sql();
    };
  }
  commands::SurveyTreeServices tree_services = commands::program_survey_tree_services();
  std::vector<std::pair<int32_t, bool>> displayed;
  int32_t current_at_display = 0;
  std::string update_at_display;
};

TEST_F(FileFlagsTest, TheFileChangesInEveryNodeWithAnAuditRowAndAMessage) {
  menu_file_turn_flags_off(1, "b's.dat", tree_services);
  EXPECT_EQ(update_at_display,
            "UPDATE [Readings Data Table] SET UseRes = No WHERE SurveyFileID = 1");
  EXPECT_EQ(flags(a_1n), "1010");
  EXPECT_EQ(flags(b_1n), "1010");
  EXPECT_EQ(flags(own), "1010");
  EXPECT_EQ(flags(a_2n), "1110");
  EXPECT_FALSE(revised(line_a));
  EXPECT_EQ(displayed, (std::vector<std::pair<int32_t, bool>>{{line_a, false}}));
  EXPECT_EQ(current_at_display, -1);
  menu_file_turn_flags_on(1, "b's.dat", tree_services);
  menu_file_turn_flags_off(2, "other.dat", tree_services);
  menu_file_turn_flags_on(2, "other.dat", tree_services);
  menu_file_turn_flags_off(0, "other.dat", tree_services);
  EXPECT_EQ(flags(a_1n), "1110");
  EXPECT_EQ(flags(a_2n), "0110");
  EXPECT_EQ(audit_rows(), (std::vector<std::pair<std::string, std::string>>{
                              {"Readings Data Table", "UseRes = No"},
                              {"Readings Data Table", "UseRes = Yes"},
                              {"Readings Data Table", "UseIP = No"},
                              {"Readings Data Table", "UseIP = Yes"},
                              {"Readings Data Table", "UseReading = No"}}));
  EXPECT_EQ(
      prompt_->texts(),
      (std::vector<std::string>{
          "The specified flags have been turned off", "The specified flags have been turned on",
          "The specified flags have been turned off", "The specified flags have been turned on",
          "The specified flags have been turned off"}));
}

TEST_F(FileFlagsTest, NothingHappensWithoutASelectedKnownFileOrWhileBusy) {
  menu_file_turn_flags_off(0, "", tree_services);
  menu_file_turn_flags_off(0, "missing.dat", tree_services);
  menu_file_turn_flags_off(0, "b's.dat' OR 1=1 OR SurveyFile = '", tree_services);
  display::display_state().node_display_busy = true;
  menu_file_turn_flags_off(0, "b's.dat", tree_services);
  EXPECT_EQ(flags(a_1n), "1110");
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(displayed.empty());
}

TEST_F(FlagAssignmentTest, MaskCommandOpensTheWindowOnAFreshWorkingCopy) {
  view::view_state().current_node = line_a;
  // The window installs its data-mask window: without one the command is a fault of the
  // wiring, not a mask that silently never opens.
  commands::node_commands_state().window.show_data_mask_window = nullptr;
  try {
    menu_mask_dipoles();
    ADD_FAILURE() << "went on without the data-mask window";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The data-mask window is not installed");
  }
  int32_t windows = 0;
  commands::node_commands_state().window.show_data_mask_window = [&] { ++windows; };
  menu_mask_dipoles();
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(db::cur_reading_table_exists(), -1);
  EXPECT_EQ(db::current_reading_dataset().node_id, id_of(line_a));
  EXPECT_EQ(row_count("CurReading"), 2);
  mainwin::menu_clear_overrides(0, services);  // no action of its own
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::thresholds::testing
