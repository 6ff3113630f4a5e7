// The "Database" menu's fixes: line labels against their numbers, pole-array remotes,
// unit conversions over the display selection and the depths; each with its audit row,
// its recomputation of every changed node and its closing message.
#include "modify_test_support.h"

#include "mainwin/database/database_fixes.h"
#include "mainwin/node_commands/modify_node_command.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

class DatabaseFixesTest : public ModifyFixture {
 protected:
  void SetUp() override {
    ModifyFixture::SetUp();
    line = node(root, "Line 100N");
    other = node(root, "Line -100N", false);
    view::ViewState& d = view::view_state();
    d.current_node = line;
    d.display_survey_type = 2;
    d.display_data_type = 1;
  }
  int32_t pole(int32_t owner, Columns extra = {}) {
    Columns columns{
        {"SurveyType", Value(2)},   {"TxLine", Value("100N")},       {"TxLineNumber", Value(100.0)},
        {"Tx2Line", Value("900N")}, {"Tx2LineNumber", Value(900.0)}, {"C1", Value(-10.0)},
        {"C2", Value(5000.0)},      {"MapC1X", Value(1.0)},          {"MapC2X", Value(2.0)}};
    for (auto& c : extra) columns.push_back(c);
    return reading(owner, electrodes(columns));
  }
  int32_t line = 0;
  int32_t other = 0;
};

TEST_F(DatabaseFixesTest, ValueUsingSuffix) {
  const int32_t r = reading(line, {{"TxLine", Value("100S")},
                                   {"TxLineNumber", Value(100.0)},
                                   {"RxLine", Value("100s")},
                                   {"RxLineNumber", Value(-100.0)},
                                   {"Tx2Line", Value("BASE")},
                                   {"Tx2LineNumber", Value(7.0)}});
  menu_fix_line_numbers(1, services, tree_services);
  EXPECT_EQ(text(r, "TxLine"), "100S");
  EXPECT_EQ(number(r, "TxLineNumber"), -100);
  EXPECT_EQ(text(r, "RxLine"), "100S") << "stored in capitals";
  EXPECT_EQ(number(r, "Tx2LineNumber"), 7) << "a label without a number keeps its number";
  EXPECT_EQ(node_text(other, "Name"), "Line -100N") << "node names are not touched";
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Line numbers cleaned up"});
  EXPECT_TRUE(prompt_->texts().empty()) << "no closing message";
}

TEST_F(DatabaseFixesTest, SuffixUsingValueFollowsEachStoredNumber) {
  struct Case {
    const char* label;
    double number;
    const char* fixed;
  };
  // Every pair, TxLine too, builds its label from its stored number and keeps it.
  const std::vector<Case> cases = {{"100N", -100, "100S"}, {"100S", -100, "100S"},
                                   {"100S", 100, "100N"},  {"25E", -25.5, "25.5W"},
                                   {"7W", 7.25, "7.25E"},  {"300", -300, "300"}};
  std::vector<int32_t> rows;
  for (const Case& c : cases)
    rows.push_back(reading(line, {{"TxLine", Value(c.label)},
                                  {"TxLineNumber", Value(c.number)},
                                  {"RxLine", Value(c.label)},
                                  {"RxLineNumber", Value(c.number)}}));
  menu_fix_line_numbers(0, services, tree_services);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    for (const char* pair : {"TxLine", "RxLine"}) {
      EXPECT_EQ(text(rows[i], pair), cases[i].fixed) << pair;
      EXPECT_EQ(number(rows[i], std::string(pair) + "Number"), cases[i].number) << pair;
    }
  }
  EXPECT_EQ(node_text(other, "Name"), "Line 100S");
  EXPECT_EQ(node_text(other, "LineNumber"), "-100");
  EXPECT_EQ(node_text(line, "Name"), "Line 100N");
  EXPECT_TRUE(revised(other)) << "renamed";
  EXPECT_TRUE(revised(line)) << "its readings changed";
  EXPECT_FALSE(revised(root)) << "nothing of it changed";
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Line numbers cleaned up"});
}

TEST_F(DatabaseFixesTest, PoleTxSwapTwiceRestoresAndOnlyPoleArraysChange) {
  const int32_t pd = pole(line);
  const int32_t pp = pole(other, {{"SurveyType", Value(5)}});
  const int32_t dd = pole(line, {{"SurveyType", Value(1)}});
  menu_fix_c2(2, services, tree_services);
  EXPECT_EQ(text(pd, "TxLine"), "900N");
  EXPECT_EQ(number(pd, "C1"), 5000);
  EXPECT_EQ(number(pp, "MapC1X"), 2);
  EXPECT_EQ(text(dd, "TxLine"), "100N") << "dipole-dipole readings stay";
  EXPECT_EQ(prompt_->texts().back(), "Remote Coordinates have been updated");
  menu_fix_c2(2, services, tree_services);
  for (const int32_t r : {pd, pp}) {
    EXPECT_EQ(text(r, "TxLine"), "100N");
    EXPECT_EQ(text(r, "Tx2Line"), "900N");
    EXPECT_EQ(number(r, "TxLineNumber"), 100);
    EXPECT_EQ(number(r, "C1"), -10);
    EXPECT_EQ(number(r, "C2"), 5000);
    EXPECT_EQ(number(r, "MapC2X"), 2);
  }
  EXPECT_EQ(audit_actions().back(), "Fix Pole Tx swap C1 and C2");

  db().Execute("UPDATE [Readings Data Table] SET P2 = 77, Rx2Line = 'R2'");
  menu_fix_c2(5, services, tree_services);
  EXPECT_EQ(number(pp, "P1"), 77) << "receiver fixes: pole-pole";
  EXPECT_NE(number(pd, "P1"), 77) << "not pole-dipole";
}

TEST_F(DatabaseFixesTest, FixedC2CoordinatesFollowTheLocalGrid) {
  const int32_t pd = pole(line);
  struct Case {
    const char* label;
    const char* station;
    double number, c2x, c2y;
  };
  const std::vector<Case> cases = {{"250E", "1200", 250, 250, 1200},
                                   {"250s", "12.25", -250, 12.25, -250},
                                   {"250w", "1200.75", -250, -250, 1200.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    answer_dialog({c.label, c.station});
    menu_fix_c2(3, services, tree_services);
    EXPECT_EQ(text(pd, "Tx2Line"),
              std::string(c.label).substr(0, 3) + static_cast<char>(std::toupper(c.label[3])));
    EXPECT_EQ(number(pd, "Tx2LineNumber"), c.number);
    EXPECT_EQ(number(pd, "C2"), std::stod(c.station)) << "the station keeps every digit";
    EXPECT_EQ(number(pd, "C2X"), c.c2x);
    EXPECT_EQ(number(pd, "C2Y"), c.c2y);
  }
  EXPECT_EQ(dialog_titles[0], "Remote Tx Electrode Location");
  EXPECT_EQ(audit_actions()[0], "New Remote Tx location: 250E 1200.0");
  EXPECT_EQ(prompt_->texts().back(), "Remote Coordinates have been updated");

  // The Modify command's fixed line puts the same label's number on the same axis.
  const int32_t other_pd = pole(line);
  prompt_->queue_input("250E");
  menu_modify_node(3, services);
  answer_dialog({"250E", "1200"});
  menu_fix_c2(3, services, tree_services);
  EXPECT_EQ(number(other_pd, "C2X"), 250);
  EXPECT_EQ(number(pd, "C2X"), 250);
  EXPECT_EQ(number(pd, "C2Y"), 1200);
}

TEST_F(DatabaseFixesTest, RemoteLabelRefusalsAndCancel) {
  const int32_t pd = pole(line);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"300", "The line number must end with N,S,E or W"},
      {"ABCN", "The line number must be numeric"}};
  for (const auto& [label, message] : cases) {
    answer_dialog({label});
    menu_fix_c2(4, services, tree_services);
    EXPECT_EQ(prompt_->texts().back(), message);
  }
  commands::shell_services().show_edit_data = [] { util::util_state().dialog_cancelled = -1; };
  menu_fix_c2(3, services, tree_services);
  EXPECT_EQ(text(pd, "TxLine"), "100N");
  EXPECT_TRUE(audit_actions().empty());
  answer_dialog({" 300e "});
  menu_fix_c2(4, services, tree_services);
  EXPECT_EQ(text(pd, "TxLine"), "300E");
  EXPECT_EQ(number(pd, "TxLineNumber"), 300);
}

TEST_F(DatabaseFixesTest, RemoteFixesRecomputeUncheckedNodesToo) {
  const int32_t unchecked = pole(other);
  menu_fix_c2(1, services, tree_services);
  EXPECT_FALSE(value(unchecked, "GeometricFactor").is_null());
  EXPECT_TRUE(revised(other));
  EXPECT_EQ(shown.front(), (std::pair<std::string, int32_t>{"plot points", 0}));
}

TEST_F(DatabaseFixesTest, UnitConversionsFollowTheSelectionAcrossNodes) {
  const int32_t here = pole(line, {{"TransmitterCurrent", Value(0.5)}});
  const int32_t there = pole(other, {{"TransmitterCurrent", Value(0.5)}});
  const int32_t other_type =
      pole(line, {{"SurveyType", Value(1)}, {"TransmitterCurrent", Value(0.5)}});
  const int32_t marker = pole(other, {{"TransmitterCurrent", Value(-9999.0)}});
  menu_fix_TxI(0, services);
  EXPECT_EQ(number(here, "TransmitterCurrent"), 500);
  EXPECT_EQ(number(there, "TransmitterCurrent"), 500);
  EXPECT_EQ(number(other_type, "TransmitterCurrent"), 0.5);
  EXPECT_EQ(number(marker, "TransmitterCurrent"), -9999);
  EXPECT_FALSE(value(there, "ApparentResistivity").is_null()) << "unchecked node recomputed";
  EXPECT_EQ(audit_actions(),
            std::vector<std::string>{"Convert Tx I from A to mA (multiply by 1000)"});
  EXPECT_EQ(shown.back(), (std::pair<std::string, int32_t>{"redisplay", line}));
  EXPECT_EQ(prompt_->texts().back(), "Values have been updated");
}

TEST_F(DatabaseFixesTest, VoltageScalingKeepsMissingValues) {
  const int32_t r = pole(line, {{"PrimaryVoltage", Value(40.0)}});
  const int32_t missing = pole(line, {{"PrimaryVoltage", Value(-9999.0)}});
  const std::vector<std::pair<const char*, const char*>> refusals = {
      {"0", "The multiplier must be non-zero"}, {"x2", "The multiplier must be numeric"}};
  for (const auto& [answer, message] : refusals) {
    prompt_->queue_input(answer);
    menu_fix_TxI(6, services);
    EXPECT_EQ(prompt_->texts().back(), message);
  }
  prompt_->queue_input("");
  menu_fix_TxI(6, services);
  EXPECT_EQ(number(r, "PrimaryVoltage"), 40);
  prompt_->queue_input("2");
  menu_fix_TxI(6, services);
  EXPECT_EQ(number(r, "PrimaryVoltage"), 80);
  EXPECT_EQ(number(missing, "PrimaryVoltage"), -9999);
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Primary Voltage scaled by: 2"});
  menu_fix_TxI(5, services);
  EXPECT_NEAR(number(r, "PrimaryVoltage"), 0.08, 1e-6);
  EXPECT_EQ(number(missing, "PrimaryVoltage"), -9999);
}

TEST_F(DatabaseFixesTest, ZongeSemChangesSdOnceAndKeepsZeroRepeats) {
  const int32_t r = pole(line, {{"SD", Value(8.0)}, {"RepeatCount", Value(4)}});
  const int32_t none = pole(line, {{"SD", Value(8.0)}, {"RepeatCount", Value(0)}});
  const double rho = number(r, "ApparentResistivity");
  menu_fix_TxI(3, services);
  EXPECT_EQ(number(r, "SD"), 4);
  EXPECT_EQ(number(none, "SD"), 8) << "no division by a zero repeat count";
  EXPECT_EQ(number(r, "ApparentResistivity"), rho) << "no resistivity is recomputed";
  prompt_->queue_answer(Answer::No);
  menu_fix_TxI(3, services);
  EXPECT_EQ(number(r, "SD"), 4) << "a second run is confirmed first";
  prompt_->queue_answer(Answer::Yes);
  menu_fix_TxI(3, services);
  EXPECT_EQ(number(r, "SD"), 2);
}

TEST_F(DatabaseFixesTest, FixDepths) {
  pole(line);
  menu_fix_depths(services);
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Pseudodepths updated"});
  EXPECT_EQ(shown.back(), (std::pair<std::string, int32_t>{"redisplay", line}));
  EXPECT_EQ(prompt_->texts().back(), "The depths have been updated");
}

TEST_F(DatabaseFixesTest, AFailedRecomputationUndoesTheWholeFix) {
  const int32_t pd = pole(line);
  tree.failing_node = other;
  menu_fix_c2(2, services, tree_services);
  EXPECT_EQ(prompt_->texts().back().rfind("An error occurred while updating the remote "
                                          "electrodes: ",
                                          0),
            0u);
  EXPECT_EQ(text(pd, "TxLine"), "100N") << "no half-swapped electrodes are left";
  EXPECT_EQ(number(pd, "C1"), -10);
  EXPECT_EQ(number(pd, "C2"), 5000);
  EXPECT_TRUE(audit_actions().empty());
}

}  // namespace
}  // namespace orvex::mainwin::testing
