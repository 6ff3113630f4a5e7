// The EM inversion configuration window under test: a survey database with one control
// of one Tx/Rx pair and its receiver, the displayed station's table in the program-wide
// records, a recording misfit graph, a strict prompt and a survey tree whose node 1 is
// on display.
#pragma once

#include "eminv_records_test_support.h"

#include "../support/node_tree_double.h"
#include "../support/repeat_editor_test_support.h"

#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "eminv/config_window/em_config_window.h"
#include "eminv/config_window/em_flag_options.h"
#include "eminv/result_display/em_result_display_state.h"
#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_driver/em_run_state.h"
#include "view/view_state.h"

#include <functional>
#include <string>
#include <vector>

namespace orvex::eminv::testing {

// One channel of the displayed station: time, use flag, observed, model, misfit, marker.
struct EmConfigChannel {
  float time = 0.1f;
  float use = 1;
  float observed = 10;
  float model = 9.5f;
  float misfit = 0.5f;
  float marker = 1;
};

class EmConfigTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    view::reset_view_state();
    display::reset_display_state();
    reset_em_result_display_state();
    reset_em_run_state();
    reset_em_flag_services();
    display::node_display_state().tree = &tree_;
    view::view_state().current_node = 1;
    view::view_state().selected_tx_lines[0] = "L1";
    add_control(1, "control", 1, 1, 1, "1,1");
    add_transmitter(1, 2);
    add_receiver(1, 4, 0.5f);
    ASSERT_EQ(load_control(1), 0);
    window_.set_graph(&graph_);
    window_.load();
  }
  void TearDown() override {
    display::node_display_state().tree = nullptr;
    reset_em_run_state();
    reset_em_flag_services();
    reset_em_result_display_state();
    display::reset_display_state();
    view::reset_view_state();
    EmRecordsTest::TearDown();
  }

  // The displayed station's first pair in the records, sized for max_channels.
  static void set_station(const std::vector<EmConfigChannel>& channels, int32_t max_channels = 0) {
    EmInversionState& em = state();
    const auto n = static_cast<int32_t>(channels.size());
    if (max_channels < n) max_channels = n;
    em.receivers.NumChannels[0] = n;
    em.station_data.pairs = 1;
    em.station_data.channels = max_channels;
    em.station_data.values.assign(static_cast<std::size_t>(max_channels) * station_data_values, 0);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const EmConfigChannel& k = channels[c];
      em.station_data.at(0, c, 0) = k.time;
      em.station_data.at(0, c, 2) = k.use;
      em.station_data.at(0, c, 4) = k.observed;
      em.station_data.at(0, c, 5) = k.model;
      em.station_data.at(0, c, 6) = k.misfit;
      em.station_data.at(0, c, 7) = k.marker;
    }
  }
  // The first receiver's global use flags, channel 1 first.
  static void set_global_flags(const std::vector<float>& flags) {
    EMReceiverSet& rx = state().receivers;
    for (std::size_t c = 0; c < flags.size(); ++c) rx.Channels[c * channel_values + 2] = flags[c];
  }
  std::vector<std::string> messages() const { return prompt_->texts(); }

  // The window's redraw of the main window's decay graph: nothing, unless a test watches it.
  std::function<void()> redraw_graph_ = [] {};
  EmConfigWindow window_{display::DisplayRedraw{nullptr, [this] { redraw_graph_(); }, nullptr}};
  display::testing::RecordingGraph graph_;
  processing::testing::FakeTree tree_{{{7, 0, true}}};
};

}  // namespace orvex::eminv::testing
