#include "commands/node_commands_state.h"

#include "commands/plot_point_upkeep.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/display_refresh.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "display/selection/saved_selections.h"
#include "view/view_state.h"

#include <cstddef>
#include <vector>

namespace orvex::commands {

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

// Its next redraw builds the panel's picture and profiles afresh; a panel the window does
// not have has nothing to rebuild.
void invalidate_panel(int32_t panel) {
  const std::vector<display::PanelApi*>& panels = display::display_controls().panels;
  const auto i = static_cast<size_t>(panel);
  if (panel < 0 || i >= panels.size() || panels[i] == nullptr) return;
  panels[i]->invalidate_drawings();
}

}  // namespace

NodeCommandServices program_node_command_services() {
  NodeCommandServices s;
  s.redisplay_node = [](int32_t node) { show_node_again(node, true); };
  s.reload_node = [](int32_t node) { show_node_again(node, false); };
  s.invalidate_panel = invalidate_panel;
  s.update_plot_points = [] { Update_plot_points(); };
  s.update_node_data_counts = [] { dbmaint::update_node_data_counts(); };
  return s;
}

NodeCommandsState& node_commands_state() {
  static NodeCommandsState state;
  return state;
}

void reset_node_commands_state() { node_commands_state() = NodeCommandsState{}; }

}  // namespace orvex::commands
