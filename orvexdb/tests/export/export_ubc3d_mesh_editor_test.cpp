// The mesh editor: its opening from the node lists and the stored padding, the node grid
// and its keep flags, the core frame with its three change buttons, the read-back checks
// and their messages, Continue and Cancel, and the tabs.
#include "export/output_window_state.h"
#include "export/ubc3d/mesh/mesh_core_reset.h"
#include "export/ubc3d/mesh/mesh_editor.h"
#include "export/ubc3d/mesh/mesh_padding_lists.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "../support/settings_test_support.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

std::vector<double> mesh_editor_nodes(double first, double last, double step) {
  std::vector<double> nodes;
  for (double v = first; v <= last + step / 2; v += step) nodes.push_back(v);
  return nodes;
}

class MeshEditorTest : public util::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    auto& state = output_window_state();
    state.mesh_node_lists = {mesh_editor_nodes(0, 150, 50), mesh_editor_nodes(0, 100, 50),
                             mesh_editor_nodes(100, 200, 25)};
    state.mesh_rounding = {50, 50, 25};
    util::util_state().dialog_cancelled = -1;  // as the opener leaves it
  }
  static MeshAxisDefinition& axis(MeshAxisIndex a) { return output_window_state().mesh_axes[a]; }
  std::string stored(std::string_view name) const {
    namespace settings = kestrine::settings;
    return settings::GetSetting(settings::settings_choice().settings_use_vba,
                                settings::company_application, "Orvexdb", name, "<no value>");
  }
  bool any_button(const MeshEditor& e) const {
    return e.apply_enabled || e.cancel_enabled || e.reset_all_enabled;
  }
};

struct CoreResetCase {
  const char* name;
  bool depth;
  std::vector<double> nodes;
  double carried_size;
  float rounding;
  double start, end, size;
  int32_t count;
  float rounding_after;
};

void PrintTo(const CoreResetCase& c, std::ostream* os) { *os << c.name; }

class MeshCoreReset : public ::testing::TestWithParam<CoreResetCase> {};

TEST_P(MeshCoreReset, CoreFromTheNodes) {
  const auto& c = GetParam();
  MeshAxisDefinition axis;
  axis.core_cell_size = c.carried_size;
  axis.core_node_keep = {0, 3};
  float rounding = c.rounding;
  if (c.depth)
    reset_core_depth_mesh(axis, c.nodes, rounding);
  else
    reset_core_mesh(axis, c.nodes, rounding);
  EXPECT_DOUBLE_EQ(axis.core_start, c.start);
  EXPECT_DOUBLE_EQ(axis.core_end, c.end);
  EXPECT_DOUBLE_EQ(axis.core_cell_size, c.size);
  EXPECT_EQ(axis.core_node_count, c.count);
  EXPECT_EQ(axis.core_node_keep, std::vector<int32_t>(static_cast<std::size_t>(c.count) + 1, 1));
  EXPECT_EQ(rounding, c.rounding_after);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, MeshCoreReset,
    ::testing::Values(
        CoreResetCase{"OneNodeOneCell", false, {1234}, 0, 50, 1234, 1284, 50, 1, 50},
        CoreResetCase{
            "SpacingGivesTheCellSize", false, {0, 50, 100, 150, 200}, 0, 10, 0, 200, 50, 4, 10},
        CoreResetCase{"CarriedCellSizeStays", false, {0, 50, 100}, 20, 50, 0, 100, 20, 5, 50},
        CoreResetCase{"RoundingNotAboveZeroBecomes50", false, {10}, 0, 0, 10, 60, 50, 1, 50},
        CoreResetCase{"CountRoundsHalfToEven", false, {0, 100, 250}, 100, 50, 0, 250, 100, 2, 50},
        CoreResetCase{"ShallowDepthExtendedTo24",
                      true,
                      {100, 125, 150, 175, 200},
                      0,
                      25,
                      -400,
                      200,
                      25,
                      24,
                      25},
        CoreResetCase{"DepthSpacingReplacesCarried", true, mesh_editor_nodes(0, 1000, 20), 7, 25, 0,
                      1000, 20, 50, 25},
        CoreResetCase{"DepthOneNodeKeepsCarried", true, {300}, 10, 0, 325 - 240, 325, 10, 24, 25}));

TEST_F(MeshEditorTest, OpeningSetsUpTheAxesAndShowsX) {
  auto& state = output_window_state();
  state.mesh_rounding = {0, 0, -1};
  // Padding left by other code is replaced by the stored settings or the defaults.
  axis(kMeshAxisX).start_padding_count = 1;
  axis(kMeshAxisX).start_padding_list = "7";
  MeshEditor editor;
  EXPECT_EQ(state.mesh_rounding[kMeshAxisX], 50);
  EXPECT_EQ(state.mesh_rounding[kMeshAxisY], 50);
  EXPECT_EQ(state.mesh_rounding[kMeshAxisZ], 25);
  EXPECT_EQ(editor.current_axis, 0);
  EXPECT_EQ(axis(kMeshAxisX).start_padding_list, "10 2 1");
  // X: 3 + 3 core + 3; Y: 3 + 2 + 3; Z: 24 + 9.
  EXPECT_EQ(editor.axis_count_texts, (std::array<std::string, 3>{"9", "8", "33"}));
  EXPECT_EQ(editor.product_text, "2376");
  EXPECT_EQ(editor.edit_axis, axis(kMeshAxisX));
  EXPECT_FALSE(any_button(editor));
  EXPECT_EQ(editor.padding_caption, "Padding Definitions");
}

TEST_F(MeshEditorTest, CellSizeCarriesOverBetweenOpeningsExceptDepthWithNodes) {
  { MeshEditor first; }
  axis(kMeshAxisX).core_cell_size = 25;
  axis(kMeshAxisZ).core_cell_size = 10;
  axis(kMeshAxisX).core_node_keep = {1, 0, 0, 1};
  MeshEditor editor;
  EXPECT_EQ(axis(kMeshAxisX).core_node_count, 6);
  EXPECT_EQ(axis(kMeshAxisX).core_node_keep, std::vector<int32_t>(7, 1));
  EXPECT_EQ(axis(kMeshAxisZ).core_cell_size, 25);
}

TEST_F(MeshEditorTest, OneNodeCoreRefusesItsOnlyRow) {
  output_window_state().mesh_node_lists[kMeshAxisX] = {500};
  MeshEditor editor;
  EXPECT_EQ(axis(kMeshAxisX).core_start, 500);
  EXPECT_EQ(axis(kMeshAxisX).core_end, 550);
  ASSERT_EQ(editor.node_rows.size(), 1u);
  prompt_->clear();
  editor.node_grid_clicked(1, 1);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"You cannot turn off the first node"});
}

TEST_F(MeshEditorTest, NodeGridKeepFlagsAndCounts) {
  MeshEditor editor;
  ASSERT_EQ(editor.node_rows.size(), 3u);
  prompt_->clear();
  // Header row and the columns other than the keep column do nothing.
  for (const auto& [row, column] :
       std::vector<std::pair<int, int>>{{0, 1}, {2, 0}, {2, 2}, {2, 3}, {2, 4}})
    editor.node_grid_clicked(row, column);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(axis(kMeshAxisX).core_node_keep, std::vector<int32_t>(4, 1));

  editor.node_grid_clicked(1, 1);
  editor.node_grid_clicked(3, 1);
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"You cannot turn off the first node",
                                                        "You cannot turn off the last node"}));
  editor.node_grid_clicked(2, 1);
  EXPECT_EQ(axis(kMeshAxisX).core_node_keep, (std::vector<int32_t>{1, 0, 1, 1}));
  EXPECT_EQ(axis(kMeshAxisX).cell_count(), 8);
  EXPECT_EQ(editor.axis_count_texts[0], "8");
  EXPECT_EQ(editor.product_text, "2112");
  EXPECT_FALSE(editor.node_rows[1].checked);
  // The Value cell keeps its colour until the grid is filled again.
  EXPECT_EQ(editor.node_rows[1].value_colour, NodeCellColour::White);
  editor.node_grid_clicked(2, 1);
  EXPECT_EQ(axis(kMeshAxisX).cell_count(), 9);
  EXPECT_TRUE(editor.node_rows[1].checked);
}

TEST_F(MeshEditorTest, NodeGridCellsAndColoursByFlag) {
  output_window_state().mesh_node_lists[kMeshAxisX] = mesh_editor_nodes(1000, 1250, 50);
  MeshEditor editor;
  axis(kMeshAxisX).core_node_keep = {1, 3, 0, 7, 1, 1};
  editor.load_node_display(kMeshAxisX);
  ASSERT_EQ(editor.node_rows.size(), 5u);
  const std::vector<NodeCellColour> colours{NodeCellColour::White, NodeCellColour::Blue,
                                            NodeCellColour::Red, NodeCellColour::Yellow,
                                            NodeCellColour::White};
  const std::vector<bool> checked{true, true, false, false, true};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(editor.node_rows[i].index, std::to_string(i + 1));
    EXPECT_EQ(editor.node_rows[i].value,
              util::format_pattern(1000 + 50.0 * static_cast<double>(i), "0.0"));
    EXPECT_EQ(editor.node_rows[i].value_colour, colours[i]) << i;
    EXPECT_EQ(editor.node_rows[i].checked, checked[i]) << i;
    EXPECT_EQ(editor.node_rows[i].distance, i == 0 ? "" : "50.0");
  }
}

TEST_F(MeshEditorTest, DepthRowsUseOneFlagOrder) {
  MeshEditor editor;
  auto& z = axis(kMeshAxisZ);
  z.core_cell_size = 25;
  z.core_end = 300;
  z.core_start = 200;
  z.core_node_count = 4;
  z.core_node_keep.assign(5, 1);
  z.end_padding_count = 0;
  editor.tab_clicked(kMeshAxisZ);
  EXPECT_FALSE(editor.start_padding_visible);
  editor.node_grid_clicked(2, 1);
  // Only the boundary at 250, one cell above row 2's value 225, goes.
  EXPECT_EQ(z.cell_widths, (std::vector<double>{25, 50, 25}));
  EXPECT_EQ(z.node_positions, (std::vector<double>{300, 275, 225, 200}));
  const auto flags = z.core_node_keep;
  editor.load_node_display(kMeshAxisZ);
  EXPECT_EQ(z.core_node_keep, flags);
  EXPECT_FALSE(editor.node_rows[1].checked);
  EXPECT_EQ(editor.node_rows[1].value_colour, NodeCellColour::Red);
  EXPECT_TRUE(editor.node_rows[2].checked);
}

TEST_F(MeshEditorTest, ApplyOrdersTheCoreAndBringsRemovedNodesBack) {
  MeshEditor editor;
  editor.padding_clicked();  // the core frame lies on the definitions page
  editor.node_grid_clicked(2, 1);
  editor.core_start_changed("500");
  editor.core_end_changed("100");
  editor.core_cell_size_changed("30");
  editor.apply_changes();
  EXPECT_EQ(editor.core_start_text, "100.00");
  EXPECT_EQ(editor.core_end_text, "500.00");
  EXPECT_EQ(editor.core_count_text, "13");
  EXPECT_EQ(axis(kMeshAxisX).core_node_count, 13);
  EXPECT_EQ(axis(kMeshAxisX).core_end, 500);
  EXPECT_EQ(axis(kMeshAxisX).core_node_keep, std::vector<int32_t>(14, 1));
  EXPECT_EQ(editor.node_rows.size(), 13u);
  EXPECT_EQ(editor.edit_axis, axis(kMeshAxisX));
  // Read back from the grids: each entry after a blank.
  EXPECT_EQ(axis(kMeshAxisX).start_padding_list, " 10 2 1");
  EXPECT_FALSE(any_button(editor));
}

TEST_F(MeshEditorTest, ABadCoreIsASilentNoOp) {
  MeshEditor editor;
  editor.padding_clicked();  // the core frame lies on the definitions page
  const auto before = axis(kMeshAxisX);
  for (const auto& [start, size] : std::vector<std::pair<std::string, std::string>>{
           {"abc", "50.00"}, {"0.00", "0"}, {"0.00", "-5"}, {"1,5", "50"}}) {
    editor.core_start_changed(start);
    editor.core_cell_size_changed(size);
    editor.apply_changes();
    EXPECT_EQ(axis(kMeshAxisX), before) << start << " " << size;
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(MeshEditorTest, ChangeButtonsFollowTheirLifecycle) {
  MeshEditor editor;
  editor.padding_clicked();  // the core frame lies on the definitions page
  editor.core_cell_size_changed("0");
  editor.core_start_changed("x");
  EXPECT_FALSE(any_button(editor));
  editor.core_end_changed("700");
  EXPECT_TRUE(editor.apply_enabled && editor.cancel_enabled && editor.reset_all_enabled);
  editor.cancel_changes();
  EXPECT_FALSE(editor.apply_enabled || editor.cancel_enabled);
  EXPECT_TRUE(editor.reset_all_enabled);
  EXPECT_EQ(editor.core_end_text, "150.00");
  editor.reset_all_changes();
  EXPECT_FALSE(any_button(editor));
  editor.core_cell_size_changed("12.5");
  EXPECT_TRUE(any_button(editor));
  editor.padding_clicked();
  EXPECT_FALSE(any_button(editor));
  editor.core_start_changed("1");
  editor.apply_changes();
  EXPECT_FALSE(any_button(editor));
}

TEST_F(MeshEditorTest, CancelChangesRestoresOnlyTheCore) {
  MeshEditor editor;
  editor.padding_clicked();
  editor.start_count_changed("5");
  editor.core_start_changed("-90");
  editor.cancel_changes();
  EXPECT_EQ(editor.edit_axis.core_start, 0);
  EXPECT_EQ(editor.core_start_text, "0.00");
  EXPECT_EQ(editor.edit_axis.start_padding_count, 5);
  EXPECT_EQ(editor.edit_axis.start_padding_list, "40 20 10 2 1");
}

struct PaddingCheckCase {
  const char* name;
  std::string count;
  std::vector<std::string> cells;
  std::string message;
};

void PrintTo(const PaddingCheckCase& c, std::ostream* os) { *os << c.name; }

class MeshPaddingChecks : public MeshEditorTest,
                          public ::testing::WithParamInterface<PaddingCheckCase> {};

TEST_P(MeshPaddingChecks, FirstFailureShowsItsMessageAndKeepsTheAxis) {
  const auto& c = GetParam();
  MeshEditor editor;
  editor.padding_clicked();
  const auto before = axis(kMeshAxisX);
  editor.start_padding.count_text = c.count;
  editor.start_padding.grid.values = c.cells;
  editor.apply_changes();
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  EXPECT_EQ(axis(kMeshAxisX), before);
  EXPECT_EQ(editor.edit_axis.start_padding_list, "10 2 1");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MeshPaddingChecks,
    ::testing::Values(
        PaddingCheckCase{"Letters", "abc", {"1", "1", "1"}, "The count is invalid"},
        PaddingCheckCase{"Zero", "0", {"1", "1", "1"}, "The count must be at least 1"},
        PaddingCheckCase{
            "Line3NotANumber", "3", {"10", "2", "x"}, "The split value on line 3 is invalid"},
        PaddingCheckCase{
            "Line2Half", "3", {"10", "0.5", "1"}, "The split value on line 2 must be positive"}));

struct CountKeystrokeCase {
  const char* name;
  PaddingSide side;
  int32_t tab;
  MeshPadding present;
  std::vector<std::string> typed;
  MeshPadding expected;
  std::string box;
  std::vector<std::string> rows;
  bool enabled;
};

void PrintTo(const CountKeystrokeCase& c, std::ostream* os) { *os << c.name; }

class MeshPaddingCountBoxes : public MeshEditorTest,
                              public ::testing::WithParamInterface<CountKeystrokeCase> {};

TEST_P(MeshPaddingCountBoxes, EachChangeActsAtOnce) {
  const auto& c = GetParam();
  MeshEditor editor;
  editor.tab_clicked(c.tab);
  editor.padding_clicked();
  const bool start = c.side == PaddingSide::Start;
  int32_t& count =
      start ? editor.edit_axis.start_padding_count : editor.edit_axis.end_padding_count;
  std::string& list =
      start ? editor.edit_axis.start_padding_list : editor.edit_axis.end_padding_list;
  count = c.present.count;
  list = c.present.list;
  editor.load_mesh_defintions(count, list, editor.padding(c.side));
  for (const auto& text : c.typed) {
    if (c.side == PaddingSide::Start)
      editor.start_count_changed(text);
    else
      editor.end_count_changed(text);
  }
  EXPECT_EQ((MeshPadding{count, list}), c.expected);
  EXPECT_EQ(editor.padding(c.side).count_text, c.box);
  EXPECT_EQ(editor.padding(c.side).grid.values, c.rows);
  EXPECT_EQ(editor.apply_enabled, c.enabled);
  // Nothing reaches the axis before Apply.
  EXPECT_EQ(axis(static_cast<MeshAxisIndex>(c.tab)).end_padding_count, c.tab == kMeshAxisZ ? 9 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Keystrokes, MeshPaddingCountBoxes,
    ::testing::Values(CountKeystrokeCase{"StartFromNoneTyping8",
                                         PaddingSide::Start,
                                         0,
                                         {0, ""},
                                         {"8"},
                                         {6, "100 50 25 10 2 1"},
                                         "6",
                                         {"100", "50", "25", "10", "2", "1"},
                                         true},
                      CountKeystrokeCase{"StartGrowThenCut",
                                         PaddingSide::Start,
                                         0,
                                         {3, "10 2 1"},
                                         {"5"},
                                         {5, "40 20 10 2 1"},
                                         "5",
                                         {"40", "20", "10", "2", "1"},
                                         true},
                      CountKeystrokeCase{"StartCutAfterGrow",
                                         PaddingSide::Start,
                                         1,
                                         {3, "10 2 1"},
                                         {"5", "2"},
                                         {2, "2 1"},
                                         "2",
                                         {"2", "1"},
                                         true},
                      CountKeystrokeCase{"StartTyping1Then12",
                                         PaddingSide::Start,
                                         0,
                                         {3, "10 2 1"},
                                         {"1", "12"},
                                         {12, "2048 1024 512 256 128 64 32 16 8 4 2 1"},
                                         "12",
                                         {"2048", "1024", "512", "256", "128", "64", "32", "16",
                                          "8", "4", "2", "1"},
                                         true},
                      CountKeystrokeCase{"EndGrowCutGrow",
                                         PaddingSide::End,
                                         0,
                                         {3, "1 2 10"},
                                         {"5", "2", "4"},
                                         {4, "1 2 4 8"},
                                         "4",
                                         {"1", "2", "4", "8"},
                                         true},
                      CountKeystrokeCase{"DepthEndFromNone12",
                                         PaddingSide::End,
                                         2,
                                         {0, ""},
                                         {"12"},
                                         {9, "1 1 2.5 5 10 20 40 80 160"},
                                         "9",
                                         {"1", "1", "2.5", "5", "10", "20", "40", "80", "160"},
                                         true},
                      CountKeystrokeCase{"DepthEndFromNone4",
                                         PaddingSide::End,
                                         2,
                                         {0, ""},
                                         {"4"},
                                         {4, "1 1 2.5 5 "},
                                         "4",
                                         {"1", "1", "2.5", "5"},
                                         true},
                      CountKeystrokeCase{"HalfCountKeepsTwoAndReloads",
                                         PaddingSide::Start,
                                         0,
                                         {2, "2 1"},
                                         {"2.5"},
                                         {2, "2 1"},
                                         "2",
                                         {"2", "1"},
                                         true},
                      CountKeystrokeCase{"StartSameCountEnables",
                                         PaddingSide::Start,
                                         0,
                                         {3, "10 2 1"},
                                         {"3"},
                                         {3, "10 2 1"},
                                         "3",
                                         {"10", "2", "1"},
                                         true},
                      CountKeystrokeCase{"EndSameCountDoesNothing",
                                         PaddingSide::End,
                                         0,
                                         {3, "1 2 10"},
                                         {"3"},
                                         {3, "1 2 10"},
                                         "3",
                                         {"1", "2", "10"},
                                         false},
                      CountKeystrokeCase{"NotANumberOrBelowOneIgnored",
                                         PaddingSide::Start,
                                         0,
                                         {3, "10 2 1"},
                                         {"4x", "0.5"},
                                         {3, "10 2 1"},
                                         "0.5",
                                         {"10", "2", "1"},
                                         false}));

TEST_F(MeshEditorTest, InPlaceEditsWriteOnlyValidValuesIntoTheirRow) {
  MeshEditor editor;
  editor.padding_clicked();
  editor.padding_grid_clicked(PaddingSide::End, 2, 1);
  EXPECT_TRUE(editor.end_padding.edit_visible);
  EXPECT_EQ(editor.end_padding.edit_text, "2");
  editor.padding_edit_changed(PaddingSide::End, "0.5");
  EXPECT_EQ(editor.end_padding.grid.values[1], "2");
  EXPECT_FALSE(editor.apply_enabled);
  editor.padding_edit_changed(PaddingSide::End, "3");
  EXPECT_EQ(editor.end_padding.grid.values, (std::vector<std::string>{"1", "3", "10"}));
  EXPECT_TRUE(editor.apply_enabled);

  editor.start_padding.edit_visible = true;
  editor.padding_grid_scrolled(PaddingSide::End);
  EXPECT_FALSE(editor.end_padding.edit_visible);
  EXPECT_TRUE(editor.start_padding.edit_visible);
  // A click on the header or the index column only hides the boxes.
  editor.padding_grid_clicked(PaddingSide::Start, 0, 1);
  editor.padding_grid_clicked(PaddingSide::Start, 2, 0);
  EXPECT_FALSE(editor.start_padding.edit_visible);
  // A hidden box takes nothing.
  editor.padding_edit_changed(PaddingSide::Start, "4");
  EXPECT_EQ(editor.start_padding.grid.values, (std::vector<std::string>{"10", "2", "1"}));

  editor.apply_changes();
  EXPECT_EQ(axis(kMeshAxisX).end_padding_list, " 1 3 10");
  EXPECT_EQ(axis(kMeshAxisX).cell_widths.back(), 500);
  EXPECT_EQ(axis(kMeshAxisX).cell_widths[axis(kMeshAxisX).cell_widths.size() - 2], 150);
}

TEST_F(MeshEditorTest, PageSwitchDropsCellEditsAndKeepsCountChanges) {
  MeshEditor editor;
  editor.padding_clicked();
  EXPECT_FALSE(editor.plan_frame_visible);
  EXPECT_EQ(editor.padding_caption, "Mesh Display");
  editor.end_count_changed("4");
  editor.padding_grid_clicked(PaddingSide::End, 1, 1);
  editor.padding_edit_changed(PaddingSide::End, "7");
  editor.padding_clicked();
  EXPECT_TRUE(editor.plan_frame_visible);
  EXPECT_FALSE(editor.end_padding.edit_visible);
  editor.padding_clicked();
  EXPECT_EQ(editor.end_padding.grid.values, (std::vector<std::string>{"1", "2", "10", "20"}));
  EXPECT_EQ(editor.end_padding.count_text, "4");
}

TEST_F(MeshEditorTest, TabsShowTheirAxisAndDropUnappliedEdits) {
  MeshEditor editor;
  editor.padding_clicked();
  editor.start_count_changed("5");
  editor.core_start_changed("-100");
  editor.tab_clicked(kMeshAxisY);
  EXPECT_EQ(editor.current_axis, 1);
  EXPECT_EQ(editor.edit_axis, axis(kMeshAxisY));
  EXPECT_EQ(editor.start_padding.count_text, "3");
  EXPECT_EQ(editor.core_end_text, "100.00");
  EXPECT_FALSE(any_button(editor));
  editor.tab_clicked(kMeshAxisX);
  EXPECT_EQ(editor.edit_axis.start_padding_count, 3);
  EXPECT_EQ(editor.core_start_text, "0.00");

  editor.tab_clicked(MeshEditor::kOptionsTab);
  EXPECT_FALSE(editor.display_frame_visible);
  EXPECT_EQ(editor.current_axis, 0);
  editor.tab_clicked(kMeshAxisZ);
  EXPECT_TRUE(editor.display_frame_visible);
  EXPECT_FALSE(editor.start_padding_visible);
  EXPECT_EQ(editor.node_rows.size(), 24u);
}

TEST_F(MeshEditorTest, ContinueRefusesAnAxisWithoutCellsAndSavesNothing) {
  MeshEditor editor;
  auto& y = axis(kMeshAxisY);
  y.core_node_count = 0;
  y.start_padding_count = y.end_padding_count = 0;
  editor.load_node_display(kMeshAxisY);
  ASSERT_EQ(y.cell_count(), 0);
  EXPECT_FALSE(editor.done());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The mesh is not correctly defined"});
  EXPECT_FALSE(editor.closed);
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(stored("UBC3D_X_PADDING"), "<no value>");
}

TEST_F(MeshEditorTest, ContinueSavesThePaddingAndClearsTheCancelFlag) {
  MeshEditor editor;
  editor.padding_clicked();
  editor.start_count_changed("4");
  editor.apply_changes();
  EXPECT_TRUE(editor.done());
  EXPECT_TRUE(editor.closed);
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(stored("UBC3D_X_PADDING"), "4|20 10 2 1|3|1 2 10");
  EXPECT_EQ(stored("UBC3D_Y_PADDING"), "3|10 2 1|3|1 2 10");
  EXPECT_EQ(stored("UBC3D_Z_PADDING"), "9|1 1 2.5 5 10 20 40 80 160");
  // The next opening starts from them.
  MeshEditor again;
  EXPECT_EQ(axis(kMeshAxisX).start_padding_count, 4);
}

TEST_F(MeshEditorTest, CancelKeepsWhatWasAppliedAndLeavesTheFlagSet) {
  MeshEditor editor;
  editor.padding_clicked();  // the core frame lies on the definitions page
  editor.core_end_changed("300");
  editor.apply_changes();
  editor.cancel();
  EXPECT_TRUE(editor.closed);
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(axis(kMeshAxisX).core_end, 300);
  EXPECT_EQ(stored("UBC3D_X_PADDING"), "<no value>");
}

TEST_F(MeshEditorTest, ResetMeshStartsAgainFromTheNodeLists) {
  MeshEditor editor;
  editor.tab_clicked(kMeshAxisY);
  editor.padding_clicked();
  editor.core_end_changed("300");
  editor.apply_changes();
  ASSERT_EQ(axis(kMeshAxisY).core_end, 300);
  editor.reset_mesh();
  EXPECT_EQ(axis(kMeshAxisY).core_end, 100);
  EXPECT_EQ(editor.current_axis, 0);
  EXPECT_EQ(editor.current_tab, 0);
  EXPECT_EQ(editor.view.view_scale, 1);
}

}  // namespace
}  // namespace orvex::output
