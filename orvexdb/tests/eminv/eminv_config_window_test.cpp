// The EM inversion configuration window: the decay-fit and model grids, the misfit
// graph, the flag clicks, the station stepping guard, the control and model look-ups,
// the two saves and "Run Inversion".
#include "eminv_config_window_test_support.h"

#include "eminv/em_inversion_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

using ConfigGridRow = std::vector<std::string>;
using display::GraphAxis;

TEST_F(EmConfigTest, DecayGridShowsEachChannelWithItsFlags) {
  set_station({{0.1234f, 1, 12.34567f, 11.5f, 0.456f, 1},
               {1.5f, 2, -3.25f, 4.0f, 9.9f, 0},
               {20.0f, 0, 0.5f, 0.25f, 1.234f, 1}});
  set_global_flags({1, 0, 1});
  em_result_display_state().current_result_misfit = 1.23456f;
  em_result_display_state().current_result_iterations = 7;
  window_.display_EM_decay();
  const std::vector<ConfigGridRow> expected{
      {"", "Time", "Obs", "Model", "Misfit", "Use", "Global", "Current"},
      {" 1", "0.123", "12.3457", "11.5000", "0.46", "Yes", "Yes", "Yes"},
      {" 2", "1.500", "-3.2500", "4.0000", "*", "Force On", "No", "No"},
      {" 3", "20.000", "0.5000", "0.2500", "1.23", "No", "Yes", "Yes"}};
  EXPECT_EQ(window_.decay_cells(), expected);
  EXPECT_EQ(window_.misfit_text(), "1.2346");
  EXPECT_EQ(window_.iterations_text(), "7");
  EXPECT_EQ(window_.station_use_flags(), (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(EmConfigTest, StationWithoutChannelsLeavesGridBoxesAndGraphAlone) {
  set_station({{}});
  window_.display_EM_decay();
  ASSERT_EQ(window_.misfit_text(), "0.0000");
  graph_.calls.clear();
  set_station({});
  em_result_display_state().current_result_misfit = 5;
  window_.display_EM_decay();
  EXPECT_TRUE(window_.decay_cells().empty());
  EXPECT_EQ(window_.misfit_text(), "0.0000");
  EXPECT_TRUE(graph_.calls.empty());
}

TEST_F(EmConfigTest, ModelGridMarksTheLastLayerAndSkipsAnEmptyModel) {
  ModelSlot& model = em_result_display_state().model_strip[current_model_slot];
  model.layer_count = 2;
  model.layers = {{0, 12.5f, 100, 1, 10, 1000, 1, 0}, {12.5f, 0, 250.125f, 1, 20, 2000, 0, 1}};
  window_.display_inversion_model();
  const std::vector<ConfigGridRow> expected{
      {"", "Depth", "Thickness", "Vary", "Resistivity", "Vary", "Res Min", "Res Max"},
      {" 1", "0.00", "12.50", "No", "100.000", "Yes", "10.000", "1000.000"},
      {" 2", "12.50", "*", "*", "250.125", "No", "20.000", "2000.000"}};
  EXPECT_EQ(window_.model_cells(), expected);
  EXPECT_EQ(window_.actual_model_layers(), "2");

  model = ModelSlot{};
  window_.display_inversion_model();
  EXPECT_TRUE(window_.model_cells().empty());
  EXPECT_EQ(window_.actual_model_layers(), "2");
}

TEST_F(EmConfigTest, MisfitGraphShowsChangesAgainstNeighbouringStations) {
  constexpr double null = -1e32;
  view::ViewState& v = view::view_state();
  v.plot_point_count = 3;
  // Station s, channel i (column i): the decay values of the displayed line.
  v.em_plot_point_values = {{0, 0, 0}, {0, 10, 0.02}, {0, 12, 0.05}, {0, 9, -0.04}};
  set_station({{0.1f, 1, 1, 1, 0.75f, 1}, {0.2f, 1, 1, 1, 3.0f, 0}});
  struct Case {
    int32_t current;
    float floor;
    std::vector<double> previous, next;
  };
  const std::vector<Case> cases{
      {1, 0.5f, {null, null}, {2000.0 / 10, 0.03 * 1000 / 0.5}},
      {2, 0.0f, {2000.0 / 12, 0.03 * 1000 / 0.1}, {-3000.0 / 12, -0.09 * 1000 / 0.1}},
      {3, -0.2f, {-3000.0 / 9, -0.09 * 1000 / 0.2}, {null, null}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    v.current_plot_point = c.current;
    state().receivers.ErrorFloor[0] = c.floor;
    graph_ = {};
    window_.display_EM_decay();
    const display::GraphTable& t = graph_.data;
    ASSERT_EQ(t.columns(), 4);
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(t.at(0, 0), 1);
    for (int32_t col = 1; col <= 3; ++col) EXPECT_EQ(t.at(col, 0), 0);
    for (int32_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(t.at(0, i), i);
      EXPECT_NEAR(t.at(1, i), c.previous[i - 1],
                  1e-6 * std::max(1.0, std::fabs(c.previous[i - 1])));
      EXPECT_NEAR(t.at(2, i), c.next[i - 1], 1e-6 * std::max(1.0, std::fabs(c.next[i - 1])));
    }
    EXPECT_NEAR(t.at(3, 1), 0.75, 1e-6);
    EXPECT_EQ(t.at(3, 2), null);
  }
  EXPECT_EQ(graph_.axes[GraphAxis::XMin], 0);
  EXPECT_EQ(graph_.axes[GraphAxis::XMax], 3);
  ASSERT_EQ(graph_.options.size(), 3u);
  const std::vector<std::pair<int32_t, int32_t>> looks{{0xFF0000, 0}, {0xFF00, 0}, {0, 1}};
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(graph_.options[s].series, static_cast<int32_t>(s) + 1);
    EXPECT_EQ(graph_.options[s].colour, looks[s].first);
    EXPECT_EQ(graph_.options[s].marker, looks[s].second);
    EXPECT_EQ(graph_.options[s].legend, "");
    EXPECT_EQ(graph_.options[s].selectable, 1);
  }
  ASSERT_EQ(graph_.lines.size(), 1u);
  const auto& line = graph_.lines[0];
  EXPECT_EQ(std::vector<double>({line.x1, line.y1, line.x2, line.y2}),
            std::vector<double>({0, 0, 3, 1}));
  EXPECT_EQ(line.colour, 0xFF0000);
  EXPECT_EQ(line.width, 1);
  EXPECT_EQ(graph_.calls.back(), "RefreshGraph");
}

TEST_F(EmConfigTest, ClicksCycleUseAndCurrentCells) {
  set_station({{0.1f, 1}, {0.2f, 1, 10, 10, 1, 0}});
  set_global_flags({1, 0});
  window_.display_EM_decay();
  std::vector<std::string> use, current;
  for (int k = 0; k < 3; ++k) {
    window_.grid_click(1, kDecayUseColumn, kDecayUseColumn);
    use.push_back(window_.decay_cells()[1][kDecayUseColumn]);
    window_.grid_click(2, kDecayCurrentColumn, kDecayCurrentColumn);
    current.push_back(window_.decay_cells()[2][kDecayCurrentColumn]);
  }
  EXPECT_EQ(use, (std::vector<std::string>{"Force On", "No", "Yes"}));
  EXPECT_EQ(current, (std::vector<std::string>{"Yes", "Force On", "No"}));
  // The row with a fitted misfit picks its graph point; the "*" row does not.
  EXPECT_EQ(graph_.selected, (std::vector<std::vector<int32_t>>(3, {1, 1, 1})));
  window_.point_selected(2);
  EXPECT_EQ(window_.selected_row(), 2);

  // Other columns, and a selection of several columns, change nothing.
  window_.grid_click(1, 4, 4);
  window_.grid_click(1, kDecayUseColumn, kDecayCurrentColumn);
  EXPECT_EQ(window_.station_use_flags(), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(window_.current_flags(), (std::vector<int32_t>{1, 0}));
}

TEST_F(EmConfigTest, CurrentColumnStaysAcrossStationsAndResetsOnReopen) {
  set_station({{0.1f, 1}, {0.2f, 1}});
  set_global_flags({0, 1});
  window_.display_EM_decay();
  window_.grid_click(1, kDecayCurrentColumn, kDecayCurrentColumn);
  window_.grid_click(1, kDecayCurrentColumn, kDecayCurrentColumn);
  EXPECT_EQ(window_.decay_cells()[1][kDecayCurrentColumn], "Force On");

  set_station({{0.3f, 0}, {0.4f, 0}});
  window_.display_EM_decay();
  EXPECT_EQ(window_.decay_cells()[1][kDecayCurrentColumn], "Force On");
  EXPECT_EQ(window_.current_flags(), (std::vector<int32_t>{2, 1}));

  window_.query_unload();
  EXPECT_FALSE(view::view_state().em_inversion_config_open);
  window_.show();
  EXPECT_TRUE(view::view_state().em_inversion_config_open);
  window_.display_EM_decay();
  EXPECT_EQ(window_.current_flags(), (std::vector<int32_t>{0, 1}));
}

TEST_F(EmConfigTest, StationOfSeventyChannelsDisplays) {
  state().receivers.MaxChannels = 70;
  state().receivers.Channels.assign(70 * 3, 1.0f);
  set_station(std::vector<EmConfigChannel>(70));
  window_.display_EM_decay();
  ASSERT_EQ(window_.decay_cells().size(), 71u);
  EXPECT_EQ(window_.decay_cells()[70][kDecayCurrentColumn], "Yes");
  window_.grid_click(70, kDecayCurrentColumn, kDecayCurrentColumn);
  EXPECT_EQ(window_.current_flags().at(69), 2);
}

TEST_F(EmConfigTest, ControlAndModelBoxesLookUpTheirRows) {
  add_model(4, "layered", 3, 1);
  struct Case {
    std::string control, model;
    int32_t selected;
    std::vector<std::string> shown;  // name, iterations, smoothness, model name, layers
  };
  const std::vector<Case> cases{
      {"1", "4", 1, {"control", "10", "0.2500", "layered", "3"}},
      {"abc", "abc", -1, {"", "", "", "", ""}},
      {"0", "0", -1, {"", "", "", "", ""}},
      {"99", "99", -1, {"", "", "", "", ""}},
      {"99999999999", "-4", -1, {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    window_.set_text(ConfigBox::Text_controlID, 0, c.control);
    window_.set_text(ConfigBox::Text_modelID, 0, c.model);
    EXPECT_EQ(window_.selected_control_id(), c.selected);
    EXPECT_EQ(
        (std::vector<std::string>{window_.control_name(), window_.control_iterations(),
                                  window_.edit_text(EmConfigWindow::EditBox::control_smoothness),
                                  window_.model_name(), window_.model_layers()}),
        c.shown);
    if (c.selected > 0) continue;
    // Without a control on show both saves do nothing.
    window_.set_edit_text(EmConfigWindow::EditBox::control_smoothness, "3");
    window_.set_edit_text(EmConfigWindow::EditBox::rx_error, "3");
    window_.save_control_par(2);
    window_.save_rx_par(0);
  }
  EXPECT_FLOAT_EQ(stored_single("SELECT Smoothness FROM [Inversion Control] WHERE ID = 1"), 0.25f);
  EXPECT_FLOAT_EQ(stored_single("SELECT ErrorFloor FROM [EM Receivers] WHERE ID = 1"), 0.5f);
  EXPECT_TRUE(messages().empty());
}

TEST_F(EmConfigTest, SavingSmoothnessAndErrorFloorChecksTheirText) {
  window_.set_text(ConfigBox::Text_controlID, 0, "1");
  struct Case {
    std::string smoothness, floor;
    std::vector<std::string> messages;
    float stored_smoothness, stored_floor;
  };
  const std::vector<Case> cases{
      {"abc",
       "x",
       {"The smoothness value is invalid", "The error floor value is invalid"},
       0.25f,
       0.5f},
      {"-1",
       "1e999",
       {"The smoothness value cannot be negative", "The error floor value is invalid"},
       0.25f,
       0.5f},
      {"0.75", "-1", {}, 0.75f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothness);
    prompt_->clear();
    window_.set_edit_text(EmConfigWindow::EditBox::control_smoothness, c.smoothness);
    window_.set_edit_text(EmConfigWindow::EditBox::rx_error, c.floor);
    window_.save_control_par(1);
    window_.save_rx_par(1);
    EXPECT_TRUE(messages().empty());
    window_.save_control_par(2);
    window_.save_rx_par(0);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_FLOAT_EQ(stored_single("SELECT Smoothness FROM [Inversion Control] WHERE ID = 1"),
                    c.stored_smoothness);
    EXPECT_FLOAT_EQ(stored_single("SELECT ErrorFloor FROM [EM Receivers] WHERE ID = 1"),
                    c.stored_floor);
  }
  EXPECT_FLOAT_EQ(state().control.Smoothness, 0.75f);
  EXPECT_FLOAT_EQ(state().receivers.ErrorFloor[0], -1.0f);

  prompt_->clear();
  db().Execute("DELETE FROM [EM Receivers]");
  db().Execute("DELETE FROM [Inversion Control]");
  window_.save_control_par(2);
  window_.save_rx_par(0);
  EXPECT_EQ(messages(), (std::vector<std::string>{"The specified control ID could not be located",
                                                  "The specified receiver could not be located"}));
}

class EmConfigRunTest : public EmConfigTest {
 protected:
  void SetUp() override {
    EmConfigTest::SetUp();
    runs_services_.run_emlayer_inversion = [this](EmRunParameters& p) {
      runs_.push_back(p);
      p.iStart = 2;
    };
    redraw_graph_ = [this] { ++redraws_; };
    view::view_state().current_plot_point = 3;
  }
  EmRunCommandServices runs_services_;
  std::vector<EmRunParameters> runs_;
  int32_t redraws_ = 0;
};

TEST_F(EmConfigRunTest, RunsTheShownControlWithTheChosenModel) {
  add_control(2, "second", 1, 1, 1, "1,1");
  db().Execute("UPDATE [Inversion Control] SET ModelID = 6 WHERE ID = 2");
  struct Case {
    std::string control;
    int32_t model_index;
    std::string offset, scale;
    bool previous, reject;
    int32_t control_id, model_id;
    float time_offset, amplitude_scale;
  };
  const std::vector<Case> cases{
      {"2", 0, "0.5", "2", true, false, 2, 6, 0.5f, 2.0f},
      {"2", 1, "x", "", false, true, 2, 9, 0.0f, 1.0f},
      {"abc", 0, "-1", "y", false, true, 1, 3, -1.0f, 1.0f},
  };
  window_.set_model_names({{"Do not change the initial model", -1}, {"nine", 9}}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    runs_.clear();
    view::view_state().current_plot_point = 3;
    window_.set_text(ConfigBox::Text_controlID, 0, c.control);
    window_.select_model(c.model_index);
    window_.set_edit_text(EmConfigWindow::EditBox::time_offset, c.offset);
    window_.set_edit_text(EmConfigWindow::EditBox::amplitude_scale, c.scale);
    window_.set_use_previous_station(c.previous);
    window_.set_reject_misfit_increase(c.reject);
    window_.run_inversion(runs_services_);
    ASSERT_EQ(runs_.size(), 1u);
    const EmRunParameters& r = runs_[0];
    EXPECT_EQ(std::vector<int32_t>({r.iOpt, r.iFwd, r.iPrev, r.ControlID, r.InitialModelID,
                                    r.iStart, r.iEnd, r.istep, r.RejectMisfitIncrease, r.iskip}),
              std::vector<int32_t>({0, 0, c.previous ? 1 : 0, c.control_id, c.model_id, 3, 3, 1,
                                    c.reject ? 1 : 0, 1}));
    EXPECT_EQ(r.CurrentLine, "L1");
    EXPECT_EQ(r.prevMisfitThreshold, 0);
    EXPECT_FLOAT_EQ(r.timeOffset, c.time_offset);
    EXPECT_FLOAT_EQ(r.AmplitudeScale, c.amplitude_scale);
    EXPECT_EQ(view::view_state().current_plot_point, 2);
  }
  EXPECT_EQ(redraws_, 3);
}

TEST_F(EmConfigRunTest, RunIsRefusedWithoutControlsNodeOrWhileARunIsActive) {
  em_run_state().run_active = true;
  window_.run_inversion(runs_services_);
  em_run_state().run_active = false;
  view::view_state().current_node = 0;
  window_.run_inversion(runs_services_);
  EXPECT_TRUE(messages().empty());
  view::view_state().current_node = 1;
  db().Execute("DELETE FROM [Inversion Control]");
  window_.run_inversion(runs_services_);
  EXPECT_EQ(messages(), std::vector<std::string>{"There are no control parameters defined"});
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(redraws_, 0);
}

TEST_F(EmConfigRunTest, StationScrollRedrawsOnceUnderTheDisplayGuard) {
  std::vector<std::string> seen;
  redraw_graph_ = [&] {
    seen.push_back(std::to_string(view::view_state().current_plot_point) +
                   (display::display_state().node_display_busy ? " busy" : " free") +
                   (window_.scroll_enabled() ? " enabled" : " disabled"));
    // The redraw sets the bar again, as the display refilling the window does.
    window_.set_station_scroll_value(view::view_state().current_plot_point);
  };
  window_.scroll_change(5);
  window_.scroll_change(5);
  window_.scroll_scroll(6);
  window_.scroll_scroll(6);
  display::display_state().node_display_busy = true;
  window_.scroll_change(8);
  window_.scroll_scroll(9);
  EXPECT_EQ(seen, (std::vector<std::string>{"5 busy disabled", "6 busy enabled"}));
  EXPECT_EQ(view::view_state().current_plot_point, 6);
  EXPECT_TRUE(window_.scroll_enabled());
}

}  // namespace
}  // namespace orvex::eminv::testing
