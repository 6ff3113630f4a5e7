// The survey tree's events (click, check box, right click), the node panel's writes to
// the node row, and the search for the first node holding readings.
#include "../support/survey_tree_command_test_support.h"

#include "commands/node_commands_state.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "display/node/node_subtree.h"
#include "display/decay/decay_edit_saving.h"
#include "mainwin/panels/cell_navigation.h"
#include "mainwin/panels/node_panel.h"
#include "mainwin/shell/node_show_services.h"
#include "view/view_state.h"

namespace orvex::mainwin::testing {
namespace {

class SurveyTreeEventsTest : public SurveyTreeCommandTest {
 protected:
  void SetUp() override {
    SurveyTreeCommandTest::SetUp();
    commands::SurveyTreeServices& s = services_;
    s.save_display_selections = [this] { steps_.push_back("save"); };
    s.display_node = [this](int32_t node, bool defer, int32_t&) {
      steps_.push_back("display " + std::to_string(node) + (defer ? " deferred" : ""));
      view::view_state().current_node = node;
    };
    s.restore_display_selections = [this] { steps_.push_back("restore"); };
    s.refresh_display = [this](bool grid) { steps_.push_back(grid ? "refresh grid" : "refresh"); };
    s.reset_site_map = [this](const processing::NodeTree& tree) {
      std::string checked;
      for (int32_t i = 1; i <= tree.NodeCount(); ++i) checked += tree.NodeChecked(i) ? '1' : '0';
      steps_.push_back("site map " + checked);
    };
    commands::node_commands_state().window.popup_menu = [this](const std::string& menu) {
      steps_.push_back("menu " + menu);
    };
  }
  void TearDown() override {
    commands::reset_node_commands_state();
    SurveyTreeCommandTest::TearDown();
  }
  // The display's routines the events are given, recorded in steps_.
  commands::SurveyTreeServices services_;
  std::vector<std::string> steps_;
};

TEST_F(SurveyTreeEventsTest, ClickShowsTheNodeOnceInOrderWithOnlyItHighlighted) {
  const int32_t line = add_line("100N", kDipoleDipoleId);
  load();
  const int32_t h = handle(line);
  view_.setNodeHilited(1, true);
  view_.setNodeHilited(handle(kPoleDipoleId), true);

  structure_node_click(tree_, h, display::save_decay_edits, services_);
  EXPECT_EQ(steps_, (std::vector<std::string>{"save", "display " + std::to_string(h) + " deferred",
                                              "restore", "refresh grid"}));
  for (int32_t i = 1; i <= view_.NodeCount(); ++i)
    EXPECT_EQ(view_.NodeHilited(i), i == h) << "node " << i;

  // Ignored: the node already on display, handle 0, and any click while busy.
  steps_.clear();
  structure_node_click(tree_, h, display::save_decay_edits, services_);
  structure_node_click(tree_, 0, display::save_decay_edits, services_);
  display::display_state().node_display_busy = true;
  structure_node_click(tree_, 1, display::save_decay_edits, services_);
  display::display_state().node_display_busy = false;
  EXPECT_TRUE(steps_.empty());
}

// Showing another node reloads the readings: unsaved decay edits are offered for saving
// first, and Cancel leaves the display where it was.
TEST_F(SurveyTreeEventsTest, UnsavedDecayEditsAreSettledBeforeAnotherNodeIsShown) {
  const int32_t line = add_line("100N", kDipoleDipoleId);
  load();
  const int32_t h = handle(line);
  std::vector<int16_t> modes;
  const display::DecayEditSave save = [&](int16_t mode) {
    modes.push_back(mode);
    display::node_display_state().pending_decay_edits = 0;
  };
  display::node_display_state().pending_decay_edits = 1;
  prompt_->queue_answer(Answer::Cancel);
  structure_node_click(tree_, h, save, services_);
  EXPECT_TRUE(steps_.empty());
  EXPECT_TRUE(modes.empty());

  prompt_->queue_answer(Answer::No);
  structure_node_click(tree_, h, save, services_);
  EXPECT_EQ(prompt_->shown().back().text, kUnsavedDecayEditsQuestion);
  EXPECT_EQ(modes, std::vector<int16_t>{3});
  EXPECT_EQ(view::view_state().current_node, h);
  EXPECT_EQ(display::node_display_state().pending_decay_edits, 0);
}

TEST_F(SurveyTreeEventsTest, CheckBoxRedrawsTheSiteMapAndWritesNothing) {
  load();
  const int32_t h = handle(kPoleDipoleId);
  view_.setNodeChecked(h, false);
  structure_node_check(tree_, services_);
  ASSERT_EQ(steps_.size(), 2u);
  EXPECT_EQ(steps_[0].substr(0, 9), "site map ");
  EXPECT_EQ(steps_[0][9 + static_cast<size_t>(h - 1)], '0');
  EXPECT_EQ(steps_[1], "refresh grid");
  EXPECT_TRUE(column(kPoleDipoleId, "UseData").as_bool()) << "UseData is not the check box";

  steps_.clear();
  display::display_state().display_updating = true;
  structure_node_check(tree_, services_);
  display::display_state().display_updating = false;
  EXPECT_TRUE(steps_.empty());
}

TEST_F(SurveyTreeEventsTest, OnlyTheRightButtonOpensTheTreesMenus) {
  tree_mouse_down(TreeKind::structure, 1);
  tree_mouse_down(TreeKind::file_list, 4);
  EXPECT_TRUE(steps_.empty());
  tree_mouse_down(TreeKind::structure, 2);
  tree_mouse_down(TreeKind::file_list, 3);
  EXPECT_EQ(steps_, (std::vector<std::string>{"menu Current Node", "menu Current File"}));
  // The window installs the menus with its tree: a right click without them is a fault
  // of the wiring, not a click that does nothing.
  commands::node_commands_state().window.popup_menu = nullptr;
  try {
    tree_mouse_down(TreeKind::structure, 2);
    ADD_FAILURE() << "a right click went on without the menus";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The survey tree's menu is not installed");
  }
  tree_mouse_down(TreeKind::file_list, 1);  // other buttons still do nothing
}

TEST_F(SurveyTreeEventsTest, SubtreeIdsAreListedNodeFirstInTreeOrder) {
  // IDs 12 .. 17 as the acceptance names them: 12 holds 15 (which holds 16) and 17.
  for (int32_t id = 8; id <= 17; ++id) add_line("filler" + std::to_string(id), kRootId);
  db().Execute("UPDATE [Survey Structure] SET Owner = 12 WHERE ID IN (15, 17)");
  db().Execute("UPDATE [Survey Structure] SET Owner = 15 WHERE ID = 16");
  load();
  int32_t n = 0;
  EXPECT_EQ(display::collect_child_node_ids(tree_, handle(12), n), "12,15,16,17");
  EXPECT_EQ(n, 4);
  EXPECT_EQ(display::collect_child_node_ids(tree_, handle(16), n), "16");
  EXPECT_EQ(n, 1);
}

TEST_F(SurveyTreeEventsTest, FirstNodeWithDataIsTheLowestIndexAndMinusOneWithoutAny) {
  constexpr auto kOrMinusOne = display::NodeSearchFailure::GivesMinusOne;
  load();
  EXPECT_EQ(display::find_node_with_data(kOrMinusOne), -1);
  const int32_t a = add_line("A", kPoleDipoleId), b = add_line("B", kDipoleDipoleId);
  add_data(b);
  add_data(a);
  load();
  EXPECT_EQ(display::find_node_with_data(kOrMinusOne), std::min(handle(a), handle(b)));
  const int32_t first = handle(a) < handle(b) ? a : b;
  db().Execute("UPDATE [Survey Structure] SET NumData = 0 WHERE ID = ?", {Value(first)});
  db::close_table_recordset(survey().structure);
  EXPECT_EQ(display::find_node_with_data(kOrMinusOne), std::max(handle(a), handle(b)));

  // Any failure gives -1 without a message.
  survey().database.Close();
  EXPECT_EQ(display::find_node_with_data(kOrMinusOne), -1);
  EXPECT_TRUE(shown().empty());
  // Asked to throw, the failure reaches the caller.
  EXPECT_THROW(display::find_node_with_data(), std::exception);
}

TEST_F(SurveyTreeEventsTest, TheOpenFindsAndShowsTheNodeThroughTheDisplay) {
  const NodeShowServices show = program_node_show_services();
  const int32_t a = add_line("A", kPoleDipoleId);
  add_data(a);
  load();
  EXPECT_EQ(show.find_node_with_data(), handle(a));
  // and shows it.
  view::view_state().current_node = -1;
  int32_t status = -1;
  show.display_node(handle(a), true, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(view::view_state().current_node, handle(a));
}

// The node panel writes the row of the node on display.
class NodePanelTest : public SurveyTreeCommandTest {
 protected:
  void SetUp() override {
    SurveyTreeCommandTest::SetUp();
    line_ = add_line("100N", kDipoleDipoleId);
    db().Execute(
        "UPDATE [Survey Structure] SET UseData = -1, UseRes = -1, UseIP = -1, Validated = 0, "
        "Revised = 1000, Description = '' WHERE ID = ?",
        {Value(line_)});
    load();
    on_display(line_);
    display::display_controls().Check_use_data = {true, true, true, true, true, true};
    audit_before_ = audit_rows().size();
  }
  std::string flags() {
    std::string f;
    for (const char* c : {"UseData", "UseRes", "UseIP"})
      f += column(line_, c).as_bool() ? '1' : '0';
    return f;
  }
  std::string boxes() {
    std::string b;
    for (bool on : display::display_controls().Check_use_data) b += on ? '1' : '0';
    return b;
  }
  double revised() { return column(line_, "Revised").as_double(); }
  int32_t line_ = 0;
  size_t audit_before_ = 0;
};

TEST_F(NodePanelTest, UseFlagBoxesWriteTheirColumnsAndKeepTheTwinsInStep) {
  struct Step {
    int32_t box;
    bool ticked;
    const char* flags;  // UseData, UseRes, UseIP
    const char* boxes;  // boxes 0 to 5
  };
  const Step steps[] = {
      {0, false, "000", "000000"},  // "Use Data" off clears all three
      {4, true, "010", "010010"},   // then "Use Res" in the selection panel
      {2, true, "011", "011011"},   // "Use IP" in the node panel
      {3, true, "111", "111111"},   // "Use Data" in the selection panel
      {1, false, "101", "101101"},
  };
  for (const Step& step : steps) {
    display::display_controls().Check_use_data[static_cast<size_t>(step.box)] = step.ticked;
    use_data_clicked(step.box);
    EXPECT_EQ(flags(), step.flags) << "box " << step.box;
    EXPECT_EQ(boxes(), step.boxes) << "box " << step.box;
    EXPECT_GT(revised(), 1000.0);
    EXPECT_FALSE(display::display_state().display_updating);
  }
  EXPECT_EQ(audit_rows().size(), audit_before_) << "the panel writes no audit row";
}

TEST_F(NodePanelTest, ValidationStoresTheStateAndValidateLineTicksTheBox) {
  display::display_controls().Check_validated = 2;
  validated_clicked();
  EXPECT_EQ(column(line_, "Validated").as_long(), 2);

  db().Execute("UPDATE [Survey Structure] SET Validated = 1, Revised = 1000 WHERE ID = ?",
               {Value(line_)});
  db::close_table_recordset(survey().structure);
  display::display_controls().Check_validated = 0;
  validate_line_clicked();
  EXPECT_EQ(column(line_, "Validated").as_long(), 1);
  EXPECT_GT(revised(), 1000.0) << "validating again renews Revised";
  EXPECT_EQ(display::display_controls().Check_validated, 1);
  EXPECT_FALSE(display::display_state().display_updating);
  EXPECT_EQ(audit_rows().size(), audit_before_);
}

TEST_F(NodePanelTest, DescriptionIsStoredTrimmedAndOnlyWhenItChanged) {
  display::display_controls().Text_description = "  Main line";
  description_changed();
  EXPECT_EQ(column(line_, "Description").as_text(), "Main line");
  const double first = revised();
  EXPECT_GT(first, 1000.0);

  db().Execute("UPDATE [Survey Structure] SET Revised = 1000 WHERE ID = ?", {Value(line_)});
  db::close_table_recordset(survey().structure);
  display::display_controls().Text_description = "Main line   ";
  description_changed();
  EXPECT_DOUBLE_EQ(revised(), 1000.0) << "trailing blanks write nothing";

  display::display_controls().Text_description = std::string(300, 'x');
  description_changed();
  EXPECT_EQ(column(line_, "Description").as_text(), std::string(255, 'x'));
  EXPECT_EQ(audit_rows().size(), audit_before_);
}

TEST_F(NodePanelTest, DescriptionKeepsEveryLetterTypedAndItsLimitCountsLetters) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "\xC3\xBC";  // ü
  std::string limit;
  for (int i = 0; i < 255; ++i) limit += "\xC3\xBC";
  const struct {
    std::string typed, stored;
  } cases[] = {
      {"Zo\xC3\xAB's test", "Zo\xC3\xAB's test"},
      {"O'Brien \xC3\xBC line 1", "O'Brien \xC3\xBC line 1"},
      {limit, limit},
      {many, limit},
  };
  for (const auto& c : cases) {
    display::display_controls().Text_description = c.typed;
    description_changed();
    EXPECT_EQ(column(line_, "Description").as_text(), c.stored);
  }
}

TEST_F(NodePanelTest, NothingIsWrittenWhileTheProgramFillsThePanel) {
  display::display_state().display_updating = true;
  display::display_controls().Check_use_data = {};
  use_data_clicked(0);
  display::display_controls().Check_validated = 1;
  validated_clicked();
  validate_line_clicked();
  display::display_controls().Text_description = "typed";
  description_changed();
  display::display_state().display_updating = false;
  EXPECT_EQ(flags(), "111");
  EXPECT_EQ(column(line_, "Validated").as_long(), 0);
  EXPECT_EQ(column(line_, "Description").as_text(), "");
  EXPECT_DOUBLE_EQ(revised(), 1000.0);
}

}  // namespace
}  // namespace orvex::mainwin::testing
