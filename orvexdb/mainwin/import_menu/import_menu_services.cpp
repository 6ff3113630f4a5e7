#include "mainwin/import_menu/import_menu_services.h"

#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "commands/plot_point_upkeep.h"
#include "display/display_refresh.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "display/readings/display_load.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include <stdexcept>

namespace orvex::mainwin {

ImportMenuWindow& import_menu_window() {
  static ImportMenuWindow window;
  return window;
}

void reset_import_menu_window() { import_menu_window() = {}; }

namespace {

void recalculate_whole_tree(int16_t action) {
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) throw std::logic_error("The survey tree is not available");
  // Node 1 is the tree's root: every node, checked or not.
  commands::recalculate_node_readings(*tree, 1, action, "", commands::NodeWalk::AllChildren);
}

void show_node_again(int32_t node) {
  view::view_state().current_node = -1;
  if (node < 1) return;
  int32_t status = 0;
  display::display_data_for_node_on_form(node, false, status);
  highlight_shown_node();
}

}  // namespace

ImportMenuServices program_import_menu_services() {
  ImportMenuServices s;
  s.recalculate_whole_tree = recalculate_whole_tree;
  s.update_plot_points = [] { return commands::Update_plot_points(); };
  s.reset_database_display = [](int32_t& status) { display::reset_database_display(status); };
  s.refresh_database_display = [](bool update_grid) {
    display::refresh_database_display(update_grid);
  };
  s.load_display_data = [] { display::load_display_data(); };
  s.show_node = show_node_again;
  return s;
}

void mark_positions_changed() {
  processing::processing_state().site_map.data.is_valid = 0;
  display::display_controls().Combo_coordinates.deselect();
}

void highlight_shown_node() {
  // The display documents an empty highlight as "no window tree".
  auto& highlight = display::node_display_state().services.highlight_node;
  if (highlight && view::view_state().current_node > 0) highlight(view::view_state().current_node);
}

}  // namespace orvex::mainwin
