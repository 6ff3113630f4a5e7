// "Current Node" > "Modify": the label, geometry and unit items, their statements and
// refusals, the children question, the audit row, the recomputation, the redisplay and
// the closing messages, and one transaction per command.
#include "modify_test_support.h"

#include "dbmaint/fixes/line_labels.h"
#include "mainwin/node_commands/component_name_command.h"
#include "mainwin/node_commands/modify_node_actions.h"
#include "mainwin/node_commands/modify_node_command.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

class ModifyNodeTest : public ModifyFixture {
 protected:
  void SetUp() override {
    ModifyFixture::SetUp();
    line = node(root, "Line 100N");
    view::view_state().current_node = line;
    row = reading(line, electrodes({{"TxLine", Value("100N")},
                                    {"RxLine", Value("100N")},
                                    {"C1", Value(-10.0)},
                                    {"C2", Value(0.0)},
                                    {"P1", Value(10.0)},
                                    {"P2", Value(20.0)}}));
  }
  std::string owner() { return std::to_string(id_of(line)); }
  int32_t line = 0;
  int32_t row = 0;
};

TEST_F(ModifyNodeTest, LineLabelsSetLineNumberAndTheCoordinateOfTheirAxis) {
  struct Case {
    int32_t item;
    const char* answer;
    const char* label_column;
    const char* label;
    double number;
    const char* coordinate;  // the local coordinate that takes the line number
  };
  // The number of an N or S line is a northing (y), of an E or W line an easting (x).
  const std::vector<Case> cases = {
      {2, "250e", "TxLine", "250E", 250, "C1X"},   {2, "250w", "TxLine", "250W", -250, "C1X"},
      {2, "250n", "TxLine", "250N", 250, "C1Y"},   {3, "75.5S", "Tx2Line", "75.5S", -75.5, "C2Y"},
      {5, " 300E ", "RxLine", "300E", 300, "P1X"}, {6, "12.25N", "Rx2Line", "12.25N", 12.25, "P2Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    prompt_->clear();
    prompt_->queue_input(c.answer);
    menu_modify_node(c.item, services);
    EXPECT_EQ(text(row, c.label_column), c.label);
    EXPECT_EQ(number(row, std::string(c.label_column) + "Number"), c.number);
    EXPECT_EQ(number(row, c.coordinate), c.number);
    EXPECT_EQ(prompt_->texts().back(), "The line numbers have been changed");
  }
  // The statement as it is written, numbers with a point and at least one decimal.
  prompt_->queue_input("250e");
  menu_modify_node(2, services);
  EXPECT_EQ(audit_actions().back(), "Tx1 Line Number");
  apply_modify_node_action(2, id_of(line), "250E", 250, 0, -1);
  EXPECT_EQ(last_sql(),
            "UPDATE [Readings Data Table] SET TxLine ='250E', TxLineNumber = 250.0, "
            "c1x = 250.0 WHERE Owner = " +
                owner());
}

TEST_F(ModifyNodeTest, TxRxLineWritesAllFourPairsInOrder) {
  prompt_->queue_input("100S");
  menu_modify_node(1, services);
  for (const char* pair : {"TxLine", "Tx2Line", "RxLine", "Rx2Line"}) {
    EXPECT_EQ(text(row, pair), "100S") << pair;
    EXPECT_EQ(number(row, std::string(pair) + "Number"), -100) << pair;
  }
  for (const char* y : {"C1Y", "C2Y", "P1Y", "P2Y"}) EXPECT_EQ(number(row, y), -100) << y;
  apply_modify_node_action(1, id_of(line), "100S", -100, 0, -1);
  EXPECT_EQ(last_sql(),
            "UPDATE [Readings Data Table] SET Rx2Line ='100S', Rx2LineNumber = "
            "-100.0, p2y = -100.0 WHERE Owner = " +
                owner())
      << "Rx2 is the last of Tx, Tx2, Rx, Rx2";
}

TEST_F(ModifyNodeTest, DisplayLineNumberRenamesTheNodeOnly) {
  prompt_->queue_input("L100N");
  menu_modify_node(0, services);
  EXPECT_EQ(prompt_->shown()[0].default_value, "Line 100N") << "the node's name is proposed";
  EXPECT_EQ(node_text(line, "Name"), "L100N");
  EXPECT_EQ(node_text(line, "LineNumber"), "100");
  EXPECT_EQ(text(row, "TxLine"), "100N");
  EXPECT_EQ(number(row, "C1X"), -10);
  EXPECT_TRUE(audit_actions().empty()) << "no reading changed";
  EXPECT_TRUE(revised(line));
}

TEST_F(ModifyNodeTest, RefusedLabelsChangeNothing) {
  struct Case {
    int32_t item;
    const char* answer;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, "100", "The line number must end with N,S,E or W"},
      {2, "100", "The line number must end with N,S,E or W"},
      {2, "ABCN", "The line number must be numeric"},
      {0, "L1x0N", "The line number must be numeric"},
      {8, "far", "The shift value must be numeric"},
      {9, "high", "The elevation must be numeric"},
      {17, "0", "The Dipole value must be positive"},
      {17, "x", "The Dipole value must be numeric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    prompt_->clear();
    prompt_->queue_input(c.answer);
    menu_modify_node(c.item, services);
    EXPECT_EQ(prompt_->texts().back(), c.message);
  }
  prompt_->clear();
  prompt_->queue_input(std::nullopt);  // a cancelled prompt ends silently
  menu_modify_node(2, services);
  EXPECT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(text(row, "TxLine"), "100N");
  EXPECT_EQ(node_text(line, "Name"), "Line 100N");
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(ModifyNodeTest, ShiftMovesEveryStationAndUndefinedElevationsKeepSurveyedOnes) {
  prompt_->queue_input("-12.5");
  menu_modify_node(8, services);
  EXPECT_EQ(number(row, "C1"), -22.5);
  EXPECT_EQ(number(row, "C2"), -12.5);
  EXPECT_EQ(number(row, "P1"), -2.5);
  EXPECT_EQ(number(row, "P2"), 7.5);

  db().Execute("UPDATE [Readings Data Table] SET C1Z = -1E32, C2Z = NULL, P1Z = 412.5, P2Z = 0");
  prompt_->queue_input("350");
  menu_modify_node(9, services);
  EXPECT_EQ(number(row, "C1Z"), 350);
  EXPECT_EQ(number(row, "C2Z"), 350);
  EXPECT_EQ(number(row, "P1Z"), 412.5) << "a surveyed elevation is kept";
  EXPECT_EQ(number(row, "P2Z"), 0);
  EXPECT_EQ(prompt_->texts().back(), "The elevations have been updated");
}

TEST_F(ModifyNodeTest, FixedTxElectrodesByTypeHalfAndFile) {
  const int32_t pole_dipole =
      reading(line, electrodes({{"SurveyType", Value(2)}, {"SurveyFileID", Value(7)}}));
  const int32_t other_file =
      reading(line, electrodes({{"SurveyType", Value(5)}, {"SurveyFileID", Value(8)}}));
  display::ListControl& files = display::display_controls().Combo_file_list;
  files.add("All Files", 0);
  files.add("a.dat", 7);
  files.add("b.dat", 8);
  answer_dialog({"500s", "1200.75", "200N", "-25"}, 1);
  menu_modify_node(10, services);
  EXPECT_EQ(dialog_titles, std::vector<std::string>{"Remote Tx Electrode Location"});
  EXPECT_EQ(dialog_count, 5) << "the file field is offered with more than one file";
  EXPECT_EQ(text(pole_dipole, "Tx2Line"), "500S");
  EXPECT_EQ(number(pole_dipole, "Tx2LineNumber"), -500);
  EXPECT_EQ(number(pole_dipole, "C2"), 1200.75);
  EXPECT_EQ(text(pole_dipole, "TxLine"), "200N");
  EXPECT_EQ(number(pole_dipole, "TxLineNumber"), 200);
  EXPECT_EQ(number(pole_dipole, "C1"), -25);
  EXPECT_EQ(text(other_file, "Tx2Line"), "<null>") << "only the chosen file";
  EXPECT_EQ(text(row, "TxLine"), "100N") << "dipole-dipole readings are left alone";
  EXPECT_EQ(prompt_->texts().back(), "The remote electrode coordinates have been updated");
  apply_modify_node_action(-10, id_of(line), "200N", 200, -25, 7);
  EXPECT_EQ(last_sql(),
            "UPDATE [Readings Data Table] SET TxLine = '200N', TxLineNumber = 200.0, C1 = -25.0 "
            "WHERE (SurveyType = 2 or SurveyType = 3 or SurveyType = 5) AND Owner = " +
                owner() + " AND SurveyFileID = 7");

  const std::vector<std::pair<std::vector<std::string>, const char*>> refusals = {
      {{"500", "0", "", ""}, "The C2 Tx line number must end with N,S,E or W"},
      {{"5x0N", "0", "", ""}, "The C2 Tx line number must be numeric"},
      {{"500N", "0", "2", ""}, "The C1 Tx line number must end with N,S,E or W"},
  };
  for (const auto& [answers, message] : refusals) {
    answer_dialog(answers);
    menu_modify_node(10, services);
    EXPECT_EQ(prompt_->texts().back(), message);
  }
}

TEST_F(ModifyNodeTest, FixedRxElectrodesChangePolePoleAndDipolePoleOnly) {
  const int32_t pole_pole = reading(line, electrodes({{"SurveyType", Value(5)}}));
  const int32_t dipole_pole = reading(line, electrodes({{"SurveyType", Value(8)}}));
  const int32_t pole_dipole = reading(line, electrodes({{"SurveyType", Value(2)}}));
  answer_dialog({"900E", "40", "", ""});
  menu_modify_node(19, services);
  EXPECT_EQ(dialog_count, 4) << "no file field for a single file";
  EXPECT_EQ(number(pole_pole, "P2"), 40);
  EXPECT_EQ(number(dipole_pole, "Rx2LineNumber"), 900);
  EXPECT_EQ(text(pole_dipole, "Rx2Line"), "<null>");
  EXPECT_EQ(text(pole_pole, "RxLine"), "<null>") << "field 3 empty: no P1 half";
  EXPECT_EQ(prompt_->texts().back(), "The line numbers have been changed");
}

TEST_F(ModifyNodeTest, CurrentConversionsKeepMarkersAndDoNotRepeat) {
  const int32_t amperes = reading(line, electrodes({{"TransmitterCurrent", Value(0.25)}}));
  const int32_t marker = reading(line, electrodes({{"TransmitterCurrent", Value(-9999.0)}}));
  const int32_t micro = reading(line, electrodes({{"TransmitterCurrent", Value(250000.0)}}));
  const int32_t at_limit = reading(line, electrodes({{"TransmitterCurrent", Value(1000.0)}}));
  menu_modify_node(11, services);
  menu_modify_node(11, services);
  EXPECT_EQ(number(amperes, "TransmitterCurrent"), 250) << "a second run does not multiply again";
  EXPECT_EQ(number(marker, "TransmitterCurrent"), -9999);
  EXPECT_EQ(number(row, "TransmitterCurrent"), 250);
  menu_modify_node(12, services);
  EXPECT_EQ(number(micro, "TransmitterCurrent"), 250);
  EXPECT_EQ(number(at_limit, "TransmitterCurrent"), 1000);
  EXPECT_EQ(prompt_->texts().back(), "The TxI and AppRes values have been updated");

  const int32_t volts = reading(
      line, electrodes({{"TransmitterCurrent", Value(0.5)}, {"PrimaryVoltage", Value(0.2)}}));
  const int32_t missing_vp = reading(
      line, electrodes({{"TransmitterCurrent", Value(0.5)}, {"PrimaryVoltage", Value(-9999.0)}}));
  menu_modify_node(13, services);
  EXPECT_EQ(number(volts, "TransmitterCurrent"), 500);
  EXPECT_NEAR(number(volts, "PrimaryVoltage"), 200, 1e-3);
  EXPECT_EQ(number(missing_vp, "PrimaryVoltage"), -9999) << "a missing voltage stays missing";
  EXPECT_EQ(prompt_->texts().back(), "The TxI and Vp values have been updated");
}

TEST_F(ModifyNodeTest, CopyLinesNeedASelectedLine) {
  db().Execute("UPDATE [Readings Data Table] SET Tx2Line = 'OLD', C1Y = 100");
  menu_modify_node(14, services);
  EXPECT_EQ(text(row, "Tx2Line"), "OLD") << "no Tx line selected: nothing is copied";
  view::view_state().selected_tx_lines[0] = "100N";
  menu_modify_node(14, services);
  EXPECT_EQ(text(row, "Tx2Line"), "100N");
  EXPECT_EQ(number(row, "C2Y"), 100);
  EXPECT_EQ(prompt_->texts().back(), "The Line numbers have been updated");
}

TEST_F(ModifyNodeTest, DipoleSpacingIsStored) {
  prompt_->queue_input("20");
  menu_modify_node(17, services);
  EXPECT_EQ(number(row, "Dipole"), 20);
  EXPECT_EQ(prompt_->texts().back(), "The dipole size has been updated");
}

TEST_F(ModifyNodeTest, ChildrenOnAskingDirectChildrenOnly) {
  const int32_t parent = node(root, "Block");
  const int32_t first = node(parent, "Line 1N", false);
  const int32_t second = node(parent, "Line 2N");
  const int32_t grandchild = node(second, "Part");
  const Columns at_zero = electrodes({{"C1", Value(0.0)}});
  const int32_t own = reading(parent, at_zero);
  const int32_t in_first = reading(first, at_zero);
  const int32_t in_second = reading(second, at_zero);
  const int32_t below = reading(grandchild, at_zero);
  view::view_state().current_node = parent;
  prompt_->queue_input("5");
  prompt_->queue_answer(Answer::Yes);
  menu_modify_node(8, services);
  EXPECT_EQ(prompt_->texts()[1], "Do you want this change applied to all child nodes?");
  EXPECT_EQ(number(own, "C1"), 5);
  EXPECT_EQ(number(in_first, "C1"), 5) << "an unchecked child is changed too";
  EXPECT_EQ(number(in_second, "C1"), 5);
  EXPECT_EQ(number(below, "C1"), 0) << "grandchildren are not visited";
  EXPECT_NE(number(in_first, "GeometricFactor"), -1e30) << "and recomputed";

  prompt_->clear();
  prompt_->queue_input("5");
  prompt_->queue_answer(Answer::No);
  menu_modify_node(8, services);
  EXPECT_EQ(number(own, "C1"), 10);
  EXPECT_EQ(number(in_first, "C1"), 5);
}

TEST_F(ModifyNodeTest, AuditRecomputationRedisplayAndMessage) {
  prompt_->queue_input("2.5");
  menu_modify_node(8, services);
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Apply Shift to electrode coordinates"});
  EXPECT_FALSE(value(row, "GeometricFactor").is_null()) << "recomputed from the electrodes";
  EXPECT_FALSE(value(row, "ApparentResistivity").is_null());
  EXPECT_TRUE(revised(line));
  EXPECT_EQ(shown, (decltype(shown){{"plot points", 0}, {"redisplay", line}}));
  EXPECT_EQ(prompt_->texts().back(), "The line numbers have been changed");
}

TEST_F(ModifyNodeTest, AFailureRollsTheWholeCommandBack) {
  const int32_t parent = node(root, "Block");
  const int32_t child = node(parent, "Line 1N");
  const int32_t own = reading(parent, electrodes({{"C1", Value(1.0)}}));
  const int32_t in_child = reading(child, electrodes({{"C1", Value(1.0)}}));
  view::view_state().current_node = parent;
  tree.failing_node = child;
  prompt_->queue_input("5");
  prompt_->queue_answer(Answer::Yes);
  menu_modify_node(8, services);
  EXPECT_EQ(prompt_->texts().back().rfind("An error occurred while modifying the data: ", 0), 0u);
  EXPECT_EQ(number(own, "C1"), 1) << "the node's own change is undone";
  EXPECT_EQ(number(in_child, "C1"), 1);
  EXPECT_TRUE(audit_actions().empty());
}

TEST_F(ModifyNodeTest, DipoleSummingItemReachesTheSummingCommand) {
  view::view_state().selected_rx_dipole_index = 2;
  menu_modify_node(18, services);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The base dipole size must be selected"});
  view::view_state().selected_rx_dipole_index = 0;
  prompt_->clear();
  prompt_->queue_input("1");
  menu_modify_node(18, services);
  ASSERT_EQ(prompt_->shown().size(), 1u) << "a count of 1 ends without a message";
  EXPECT_EQ(prompt_->shown()[0].title, "Dipole spacing");
  EXPECT_EQ(prompt_->shown()[0].text,
            "Enter the number of consecutive Dipoles to be summed (use comma to separate "
            "multiple values)");
}

TEST_F(ModifyNodeTest, ComponentNameReachesEveryDescendant) {
  const int32_t parent = node(root, "Block");
  const int32_t child = node(parent, "Line 1N", false);
  const int32_t grandchild = node(node(parent, "Line 2N"), "Part");
  const int32_t in_child = reading(child, electrodes());
  const int32_t below = reading(grandchild, electrodes());
  view::view_state().current_node = parent;
  view::view_state().display_where_clause = "SurveyType = 7";
  prompt_->queue_input("  ");
  menu_set_component_name(tree_services);
  EXPECT_EQ(text(below, "Component"), "<null>") << "a blank name does nothing";
  EXPECT_TRUE(shown.empty());
  prompt_->queue_input(" O'Ex ");
  menu_set_component_name(tree_services);
  EXPECT_EQ(prompt_->shown().back().text, "The Component Name has been specified");
  EXPECT_EQ(prompt_->shown()[1].title, "Change the Component Name");
  EXPECT_EQ(text(in_child, "Component"), "O'Ex")
      << "an unchecked child too, and the display's selection does not narrow it";
  EXPECT_EQ(text(below, "Component"), "O'Ex");
  EXPECT_EQ(text(row, "Component"), "<null>") << "other nodes keep theirs";
  EXPECT_TRUE(revised(grandchild));
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_EQ(shown, (decltype(shown){{"display", parent}}));
}

TEST(LineLabels, NumberTextAndStatementNumbers) {
  const std::vector<std::pair<double, const char*>> labels = {
      {100, "100"}, {100.5, "100.5"}, {100.25, "100.25"}, {-25.5, "25.5"}, {0, "0"}};
  for (const auto& [v, t] : labels) EXPECT_EQ(dbmaint::line_number_text(v), t) << v;
  const std::vector<std::pair<double, const char*>> numbers = {
      {250, "250.0"}, {-12.5, "-12.5"}, {12.25, "12.25"}, {1200.75, "1200.75"}, {0.1, "0.1"}};
  for (const auto& [v, t] : numbers) EXPECT_EQ(dbmaint::statement_number(v), t) << v;
  EXPECT_EQ(dbmaint::sql_text("O'Neil"), "'O''Neil'");
}

}  // namespace
}  // namespace orvex::mainwin::testing
