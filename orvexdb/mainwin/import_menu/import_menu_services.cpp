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

ImportMenuServices& import_menu_services() {
  static ImportMenuServices services;
  return services;
}

void reset_import_menu_services() { import_menu_services() = {}; }

void recalculate_whole_tree(int16_t action) {
  ImportMenuServices& s = import_menu_services();
  if (s.recalculate_whole_tree) return s.recalculate_whole_tree(action);
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) throw std::logic_error("The survey tree is not available");
  // Node 1 is the tree's root: every node, checked or not.
  commands::assign_node_values(*tree, 1, action, "", commands::NodeWalk::AllChildren);
}

int32_t update_all_plot_points() {
  ImportMenuServices& s = import_menu_services();
  return s.update_plot_points ? s.update_plot_points() : commands::Update_plot_points();
}

void reset_main_display() {
  ImportMenuServices& s = import_menu_services();
  int32_t status = 0;
  if (s.reset_database_display)
    s.reset_database_display(status);
  else
    display::reset_database_display(status);
}

void refresh_main_display(bool update_grid) {
  ImportMenuServices& s = import_menu_services();
  if (s.refresh_database_display)
    s.refresh_database_display(update_grid);
  else
    display::refresh_database_display(update_grid);
}

void show_node_again(int32_t node) {
  ImportMenuServices& s = import_menu_services();
  if (s.show_node) return s.show_node(node);
  view::view_state().current_node = -1;
  if (node < 1) return;
  int32_t status = 0;
  display::display_data_for_node_on_form(node, false, status);
  highlight_shown_node();
}

void load_main_display_data() {
  ImportMenuServices& s = import_menu_services();
  if (s.load_display_data)
    s.load_display_data();
  else
    display::load_display_data();
}

void mark_positions_changed() {
  processing::processing_state().site_map.data.is_valid = 0;
  display::display_controls().Combo_coordinates.deselect();
}

void highlight_shown_node() {
  auto& highlight = display::node_display_state().services.highlight_node;
  if (highlight && view::view_state().current_node > 0) highlight(view::view_state().current_node);
}

}  // namespace orvex::mainwin
