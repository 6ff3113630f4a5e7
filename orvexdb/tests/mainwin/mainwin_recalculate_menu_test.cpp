// The Recalculate menu: its checks and questions, the scale prompt, the audit row, the
// redisplay and the closing messages, and the EM averaging of a TEM display.
#include "../support/node_commands_test_support.h"

#include "commands/shell_services.h"
#include "db/survey_database.h"
#include "display/display_controls.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "import/em_averaging/em_average_state.h"
#include "mainwin/node_commands/recalculate_menu.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

class RecalculateMenuTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    db::open_audit_recordset(survey());
    line = node(0, "Line 1");
    view::ViewState& d = view::view_state();
    d.current_node = line;
    d.display_survey_type = 1;
    d.display_data_type = 1;
    row = reading(line, {{"C1X", Value(-10.0)},
                         {"C2X", Value(0.0)},
                         {"P1X", Value(10.0)},
                         {"P2X", Value(20.0)},
                         {"C1Y", Value(0.0)},
                         {"C2Y", Value(0.0)},
                         {"P1Y", Value(0.0)},
                         {"P2Y", Value(0.0)},
                         {"PrimaryVoltage", Value(50.0)},
                         {"TransmitterCurrent", Value(250.0)},
                         {"SurveyType", Value(1)},
                         {"DataType", Value(1)},
                         {"ApparentResistivityError", Value(5.0)},
                         {"MxModel", Value(3.0)}});
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> out;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.Fields(0).value().as_text());
    return out;
  }
  int32_t line = 0;
  int32_t row = 0;
};

TEST_F(RecalculateMenuTest, ScalePrompt) {
  struct Case {
    int32_t item;
    const char* answer;
    const char* message;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {13, "1,0", "There is nothing to do"},
      {13, "2", "Two values are required"},
      {13, "x,1", "The multiplier must be numeric"},
      {13, "0,1", "The multiplier must be non-zero"},
      {13, "-1,0", "The multiplier must be non-negative"},
      {14, "-1,0", "The multiplier must be non-negative"},
      {4, "-1,0", nullptr},
      {13, "2,y", "The offset must be numeric"},
      {13, "2 1", nullptr},
      {14, "3;0.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " on item " + std::to_string(c.item));
    prompt_->clear();
    prompt_->queue_input(c.answer);
    if (c.message) prompt_->queue_answer(Answer::Ok);
    EXPECT_EQ(ask_scale_values(c.item), c.message == nullptr);
    const std::vector<std::string> texts = prompt_->texts();
    ASSERT_EQ(texts.size(), c.message ? 2u : 1u);
    EXPECT_EQ(texts[0], "Enter scale and offset values");
    if (c.message) {
      EXPECT_EQ(texts[1], c.message);
    }
  }
  EXPECT_EQ(processing::processing_state().decay_scale, 3.0f);
  EXPECT_EQ(processing::processing_state().decay_offset, 0.5f);
  EXPECT_EQ(prompt_->shown()[0].title, "Scale MxError");
  EXPECT_EQ(prompt_->shown()[0].default_value, "1,0");
  prompt_->clear();
  prompt_->queue_input(std::nullopt);  // Cancel ends without a message
  EXPECT_FALSE(ask_scale_values(4));
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

TEST_F(RecalculateMenuTest, ScaledErrorsAuditRedisplayAndMessage) {
  prompt_->queue_input("2,1");
  menu_recalc_data(13, services);
  EXPECT_EQ(number(row, "ApparentResistivityError"), 11.0);
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Scale AppRes Error"});
  EXPECT_EQ(shown, (decltype(shown){{"redisplay", line}}));
  EXPECT_EQ(prompt_->texts().back(), "The error values have been scaled");
}

TEST_F(RecalculateMenuTest, ClosingMessages) {
  util::program_preferences().mx_start_time = 100;
  util::program_preferences().mx_end_time = 300;
  struct Case {
    int32_t item;
    int32_t data_type;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, 1, "The apparent resistivities have been recalculated"},
      // The message names the window the chargeabilities were recomputed over.
      {2, 1,
       "The Mx values have been recalculated over 100 to 300 ms, the Mx window of the Program "
       "Defaults"},
      {2, 2, "The DC phase values have been recalculated"},
      {3, 2, "The DC phase values have been recalculated"},
      {15, 2, "The DC phase values have been recalculated"},
      {15, 1,
       "The Mx values have been recalculated over 100 to 300 ms, the Mx window of the Program "
       "Defaults"},
      {8, 1, "The Vp's have been made positive"},
      {12, 1, "The inverted data values have been removed"},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    view::view_state().display_data_type = c.data_type;
    view::view_state().current_node = line;
    menu_recalc_data(c.item, services);
    ASSERT_FALSE(prompt_->texts().empty()) << c.item;
    EXPECT_EQ(prompt_->texts().back(), c.message) << c.item;
  }
  EXPECT_EQ(number(row, "MxModel"), -9999.0);
  EXPECT_EQ(audit_actions().back(), "Clear Inversion Data");
}

// Readings whose electrodes give no factor keep the stored one, and the message counts
// them.
TEST_F(RecalculateMenuTest, TheResistivityMessageCountsReadingsWithoutAFactor) {
  for (int i = 0; i < 2; ++i)
    reading(line, {{"C1X", Value(5.0)},
                   {"C2X", Value(5.0)},
                   {"P1X", Value(5.0)},
                   {"P2X", Value(5.0)},
                   {"PrimaryVoltage", Value(50.0)},
                   {"TransmitterCurrent", Value(250.0)},
                   {"SurveyType", Value(1)},
                   {"DataType", Value(1)},
                   {"GeometricFactor", Value(-12.06)}});
  menu_recalc_data(0, services);
  EXPECT_EQ(prompt_->texts().back(),
            "The apparent resistivities have been recalculated\n2 readings whose electrodes give "
            "no geometric factor (two at one place) kept the stored factor and resistivity");
  EXPECT_NE(number(row, "GeometricFactor"), 0.0);
}

// A line whose windows end inside the defaults' Mx window, or before it, is named with
// the part of the window it really has; a line that covers the window is not.
TEST_F(RecalculateMenuTest, TheMxMessageNamesLinesWhoseWindowsEndEarly) {
  util::program_preferences().mx_start_time = 590;
  util::program_preferences().mx_end_time = 1540;
  const int32_t survey_node = node(0, "Survey");
  view::view_state().current_node = survey_node;
  struct Line {
    const char* name;
    float first_centre;  // three windows 100 ms wide
  } lines[] = {{"Syscal 100N", 650}, {"Long 200N", 1350}, {"Early 300N", 250}};
  for (const Line& l : lines) decay_reading(node(survey_node, l.name), {5, 5, 5}, l.first_centre);
  menu_recalc_data(2, services);
  EXPECT_EQ(prompt_->texts().back(),
            "The Mx values have been recalculated over 590 to 1540 ms, the Mx window of the "
            "Program Defaults\n"
            "The windows of Syscal 100N end at 900 ms: its Mx covers 590 to 900 ms\n"
            "The windows of Early 300N end at 500 ms, before the Mx window: its readings have "
            "no Mx");
}

TEST_F(RecalculateMenuTest, NormaliseAskedFirst) {
  prompt_->queue_answer(Answer::No);
  menu_recalc_data(7, services);
  EXPECT_EQ(number(row, "PrimaryVoltage"), 50.0);
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_TRUE(shown.empty());
  prompt_->queue_answer(Answer::Yes);
  menu_recalc_data(7, services);
  EXPECT_EQ(number(row, "PrimaryVoltage"), 200.0);
  EXPECT_EQ(prompt_->texts().back(), "The Vp's have been normalised");
}

TEST_F(RecalculateMenuTest, InvalidMxTimesOpenTheDefaults) {
  util::program_preferences().mx_start_time = 500;
  util::program_preferences().mx_end_time = 100;
  display::display_state().panel_count = 2;
  int32_t opened_on = -1;
  std::vector<int32_t> limits;
  PlotLimitServices plot;
  plot.set_panel_plot_limits = [&](int32_t panel) { limits.push_back(panel); };
  commands::shell_services().show_program_defaults = [&] {
    opened_on = util::util_state().dialog_mode;
  };
  prompt_->queue_answer(Answer::Ok);
  menu_recalc_data(2, services, plot);  // cancelled: nothing happens
  EXPECT_EQ(opened_on, 3);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The Mx start and end times have not been defined correctly"});
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_EQ(util::util_state().dialog_mode, -1);

  commands::shell_services().show_program_defaults = [&] {
    util::program_preferences().mx_end_time = 900;
    util::util_state().dialog_cancelled = 0;
  };
  prompt_->queue_answer(Answer::Ok);
  menu_recalc_data(2, services, plot);
  EXPECT_EQ(limits, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(audit_actions(), std::vector<std::string>{"Mx"});
}

// The program's own rebuild of a panel after the defaults changed the display ranges: that
// panel drops its drawn picture and profiles; a panel the window does not have is skipped.
TEST(NodeCommandServices, TheProgramsPanelRebuildDropsThatPanelsDrawings) {
  struct Panel final : display::PanelApi {
    void set_enabled(bool) override {}
    void set_pseudosection_display_scale() override {}
    void ClearPsueodosectionDisplay() override {}
    void set_doApplyMask(bool) override {}
    void update_pseudosection_display(bool, int32_t, int32_t, int32_t& ierr) override { ierr = 0; }
    int32_t colour_section() const override { return 0; }
    void get_display_index_and_range(int32_t&, float&, float&) override {}
    void invalidate_drawings() override { ++invalidated; }
    int32_t invalidated = 0;
  };
  Panel first, second;
  std::vector<display::PanelApi*>& panels = display::display_controls().panels;
  const std::vector<display::PanelApi*> kept = panels;
  panels = {&first, &second, nullptr};
  const commands::NodeCommandServices program = commands::program_node_command_services();
  for (const int32_t panel : {1, 2, 3, -1}) program.invalidate_panel(panel);
  EXPECT_EQ(first.invalidated, 0);
  EXPECT_EQ(second.invalidated, 1);
  panels = kept;
}

TEST_F(RecalculateMenuTest, RevertClearsPendingDecayEdits) {
  display::node_display_state().pending_decay_edits = 3;
  display::display_controls().decay_edit_buttons_visible.fill(true);
  menu_recalc_data(5, services);
  EXPECT_EQ(prompt_->texts().back(), "The decay data has been reset to the raw data");
  EXPECT_EQ(display::node_display_state().pending_decay_edits, 0);
  for (const bool visible : display::display_controls().decay_edit_buttons_visible)
    EXPECT_FALSE(visible);
}

TEST_F(RecalculateMenuTest, TemDisplayAveragesTheEmData) {
  view::ViewState& d = view::view_state();
  d.display_survey_type = 4;
  d.selected_rx_lines[0] = "100N";
  d.selected_tx_lines[0] = "L1";
  d.plot_point_count = 5;
  db().Execute("UPDATE [Readings Data Table] SET NumSamples = 3, TimeWindows = 1, SurveyType = 4");
  db().Execute(
      "INSERT INTO [Output Time Windows] (ID, Name, NumWindows, Windows, Widths) "
      "VALUES (1, 'T', 3, ?, ?)",
      {Value(processing::encode_window_values({1, 2, 3})),
       Value(processing::encode_window_values({1, 1, 1}))});
  std::vector<std::string> calls;
  display::node_display_state().services.average_em_data =
      [&](int32_t mode, int32_t node_id, const std::string& rx, const std::string& tx,
          int32_t first, int32_t last) {
        calls.push_back(std::to_string(mode) + " " + std::to_string(node_id) + " " + rx + " " + tx +
                        " " + std::to_string(first) + " " + std::to_string(last));
      };
  menu_recalc_data(0, services);
  EXPECT_EQ(calls, std::vector<std::string>{"1 " + std::to_string(id_of(line)) + " 100N L1 1 5"});
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The EM data has been averaged"});
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_EQ(number(row, "GeometricFactor"), -1.0e30);  // nothing recomputed
  EXPECT_EQ(import::em_average_state().max_tem_samples, 3);
  // Plot points 1..5 by columns 0..3, entry 0 unused.
  ASSERT_EQ(view::view_state().em_plot_point_values.size(), 6u);
  EXPECT_EQ(view::view_state().em_plot_point_values[5].size(), 4u);
  EXPECT_EQ(shown, (decltype(shown){{"reload", line}}));
}

TEST_F(RecalculateMenuTest, BusyOrNoNodeDoesNothing) {
  util::util_state().program_busy = true;
  menu_recalc_data(12, services);
  util::util_state().program_busy = false;
  view::view_state().current_node = -1;
  menu_recalc_data(12, services);
  EXPECT_EQ(number(row, "MxModel"), 3.0);
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::mainwin::testing
