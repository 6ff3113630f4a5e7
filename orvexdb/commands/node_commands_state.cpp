#include "commands/node_commands_state.h"

#include "commands/plot_point_upkeep.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/display_refresh.h"
#include "display/node/node_display.h"
#include "display/selection/saved_selections.h"
#include "view/view_state.h"

namespace orvex::mainwin {

namespace {

void show_node_again(int32_t node, bool keep_selections) {
  view::ViewState& display = view::view_state();
  if (keep_selections) display::save_current_display_selections();
  display.current_node = -1;
  int32_t status = 0;
  display::display_data_for_node_on_form(node, keep_selections, status);
  if (keep_selections) {
    display::restore_current_display_selections();
    display::refresh_database_display(true);
  }
}

NodeCommandServices real_services() {
  NodeCommandServices s;
  s.redisplay_node = [](int32_t node) { show_node_again(node, true); };
  s.reload_node = [](int32_t node) { show_node_again(node, false); };
  s.invalidate_panel = [](int32_t) {};
  s.update_plot_points = [] { Update_plot_points(); };
  s.update_node_data_counts = [] { dbmaint::update_node_data_counts(); };
  return s;
}

}  // namespace

NodeCommandsState& node_commands_state() {
  static NodeCommandsState state = [] {
    NodeCommandsState s;
    s.services = real_services();
    return s;
  }();
  return state;
}

void reset_node_commands_state() {
  NodeCommandsState& s = node_commands_state();
  s = NodeCommandsState{};
  s.services = real_services();
}

}  // namespace orvex::mainwin
