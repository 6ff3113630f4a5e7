// The display routines that the survey tree's events and the node commands call around a
// node's display: passed to them, the display's own by default, so tests can watch their
// order.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <functional>

namespace orvex::commands {

struct SurveyTreeServices {
  std::function<void()> save_display_selections;
  std::function<void(int32_t node, bool defer_refresh, int32_t& status)> display_node;
  std::function<void()> restore_display_selections;
  // The same over a display that holds a load of the choices as they stand.
  std::function<void()> restore_selections_over_load;
  std::function<void(bool update_grid)> refresh_display;
  // Rebuilds the site-map data from the checked nodes of the tree.
  std::function<void(const processing::NodeTree& tree)> reset_site_map;
};

// The display's own routines.
SurveyTreeServices program_survey_tree_services();

}  // namespace orvex::commands
