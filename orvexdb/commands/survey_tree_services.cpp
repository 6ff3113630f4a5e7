#include "commands/survey_tree_services.h"

#include "display/display_refresh.h"
#include "display/node/node_display.h"
#include "display/selection/saved_selections.h"
#include "geometry/geometry_state.h"
#include "processing/site_map/site_map_data.h"

namespace orvex::commands {

SurveyTreeServices program_survey_tree_services() {
  SurveyTreeServices s;
  s.save_display_selections = display::save_current_display_selections;
  s.display_node = [](int32_t node, bool defer_refresh, int32_t& status) {
    display::display_data_for_node_on_form(node, defer_refresh, status);
  };
  s.restore_display_selections = display::restore_current_display_selections;
  s.restore_selections_over_load = display::restore_selections_over_loaded_display;
  s.refresh_display = [](bool update_grid) { display::refresh_database_display(update_grid); };
  s.reset_site_map = [](const processing::NodeTree& tree) {
    // The tree's check boxes choose the nodes; the map stays in survey coordinates.
    processing::reset_sitemap_data(tree, 0, geometry::geometry_state().survey_transform);
  };
  return s;
}

}  // namespace orvex::commands
