// What the main window's pointing and navigation handlers keep beside the display state:
// the site map's status bar, scroll bars and dot-size box, the display status bar and the
// survey tree they select nodes in. Reached through display_interaction_state();
// reset_display_interaction_state() starts afresh.
#pragma once

#include "commands/survey_tree_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

struct DisplayInteractionState {
  // The window's survey tree (installed by the window). Selecting a node in it shows
  // that node: the tree reports the new selection as a node click.
  commands::SurveyTreeView* tree = nullptr;

  // Panels 1 and 2 of Status_site_map (X and Y under the pointer); entry 0 unused.
  std::array<std::string, 3> Status_site_map;

  // The centre bars run from -10 to 10 and rest at 0; the zoom bar's value is the site
  // map's scale bar (node_display_state().site_map_scale).
  int32_t HScroll_x_centre = 0;
  int32_t VScroll_y_centre = 0;
  bool VScroll_scale_enabled = true;
  bool VScroll_y_centre_enabled = true;
  // Called after the program itself put a centre bar back to 0 (with display_updating
  // set), so that the window moves its scroll bars; their Change handlers then return.
  // The window installs it; a move that finds none installed fails as not installed.
  std::function<void()> centre_bars_reset;

  std::string Text_dot_size = "10";
};

DisplayInteractionState& display_interaction_state();
void reset_display_interaction_state();

}  // namespace orvex::mainwin
