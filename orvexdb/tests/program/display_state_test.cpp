// The display state starts with an empty selection, no readings and no current point,
// and a reset of the program gives those values back.
#include "display/display_state.h"
#include "program/program_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace orvex::display {
namespace {

TEST(DisplayState, FreshStateHasTheStartUpValues) {
  DisplayState& d = display_state();
  view::ViewState& v = view::view_state();
  EXPECT_EQ(v.display_survey_type, -1);
  EXPECT_EQ(v.display_data_type, 1);
  EXPECT_EQ(v.selected_reading_sense, -999);
  EXPECT_TRUE(v.selected_tx_lines[0].empty() && v.selected_rx_lines[1].empty());
  EXPECT_EQ(v.selected_file_id, -1);
  for (int32_t count : {v.display_reading_count, v.plot_point_count, v.level_count, v.repeat_count,
                        v.current_window_count, v.max_window_count})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(d.active_panel_index, 0);
  EXPECT_EQ(v.current_plot_point, -1);
  EXPECT_EQ(v.current_level, -1);
  EXPECT_EQ(v.current_node, -1);
  EXPECT_FALSE(d.display_updating || d.node_display_busy || d.restoring_selections);
  EXPECT_FALSE(v.decay_graph_valid || v.decay_graph_skip_details || d.crossplot_current ||
               d.crossplot_point_current || v.control_event_guard);
  EXPECT_EQ(v.dot_size, 10.0f);
  EXPECT_EQ(v.cell_count_maxima, (std::array<int32_t, 8>{}));
}

TEST(DisplayState, ProgramResetStartsTheDisplayAfresh) {
  DisplayState& d = display_state();
  view::ViewState& v = view::view_state();
  v.display_survey_type = 9;
  v.current_plot_point = 4;
  d.display_updating = true;
  v.cell_count_maxima[2] = 7;
  v.cell_values.resize(2, 3, 36, 1.5f);
  reset_program_state();
  EXPECT_EQ(view::view_state().display_survey_type, -1);
  EXPECT_EQ(view::view_state().current_plot_point, -1);
  EXPECT_FALSE(display_state().display_updating);
  EXPECT_EQ(view::view_state().cell_count_maxima[2], 0);
  EXPECT_TRUE(view::view_state().cell_values.values.empty());
}

TEST(DisplayState, GridTablesTakeIndexesFromOne) {
  view::Table3<float> t;
  t.resize(2, 3, 36, -9999.0f);
  t(2, 3, 36) = 5.0f;
  t(1, 1, 0) = 1.0f;
  EXPECT_EQ(t(2, 3, 36), 5.0f);
  EXPECT_EQ(t(1, 1, 0), 1.0f);
  EXPECT_EQ(t(2, 3, 35), -9999.0f);
  EXPECT_EQ(view::count_maximum_position(21), 4);
  EXPECT_EQ(view::count_maximum_position(15), -1);
}

}  // namespace
}  // namespace orvex::display
