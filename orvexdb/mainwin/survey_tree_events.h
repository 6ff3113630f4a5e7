// The survey tree's events on the main window: a click shows the clicked node, a check
// box redraws the site map, a right click opens the node or file menu. The display
// routines they call are services, so tests can watch their order.
#pragma once

#include "mainwin/survey_tree_view.h"
#include "processing/node_tree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

struct SurveyTreeServices {
  std::function<void()> save_display_selections;
  std::function<void(int32_t node, bool defer_refresh, int32_t& status)> display_node;
  std::function<void()> restore_display_selections;
  std::function<void(bool update_grid)> refresh_display;
  // Rebuilds the site-map data from the checked nodes of the tree.
  std::function<void(const processing::NodeTree& tree)> reset_site_map;
  // Pops up the named window menu ("Current Node" or "Current File") at the pointer;
  // installed by the window.
  std::function<void(const std::string& menu)> popup_menu;
};

// The services start as the display's own routines (the pop-up empty).
SurveyTreeServices& survey_tree_services();
void reset_survey_tree_services();

// Which tree a mouse event came from.
enum class TreeKind { structure, file_list };

// The click on tree node hNode: shows it with the saved selections, the only node
// highlighted. Ignored while busy, for handle 0 and for the node on display.
void structure_node_click(SurveyTreeView& tree, int32_t hNode);
// A tree check box changed: the site map follows the checked nodes; nothing is written.
void structure_node_check(const processing::NodeTree& tree);
// A right button (bit 2 of `button`) opens the tree's menu; other buttons nothing.
void tree_mouse_down(TreeKind tree, int32_t button);

// The lowest tree node whose row holds readings, -1 when none or on any error.
int32_t find_node_with_data();

}  // namespace orvex::mainwin
