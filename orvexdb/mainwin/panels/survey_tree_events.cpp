#include "mainwin/panels/survey_tree_events.h"

#include "commands/node_commands_state.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/selection/form_arrays.h"
#include "mainwin/panels/cell_navigation.h"
#include "view/view_state.h"

#include "base/installed_slot.h"

namespace orvex::mainwin {

void structure_node_click(commands::SurveyTreeView& tree, int32_t hNode,
                          const display::DecayEditSave& save,
                          const commands::SurveyTreeServices& services) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  if (s.node_display_busy || hNode == 0 || hNode == v.current_node) return;
  // Showing another node reloads the readings: unsaved decay edits are settled first.
  if (!settle_unsaved_decay_edits(save)) return;
  services.save_display_selections();
  for (int32_t node = 1; node <= tree.NodeCount(); ++node)
    if (node != hNode && tree.NodeHilited(node)) tree.setNodeHilited(node, false);
  tree.setNodeHilited(hNode, true);
  // The display reports its own failures; the status is not looked at here.
  int32_t status = 0;
  services.display_node(hNode, true, status);
  services.restore_display_selections();
  services.refresh_display(true);
}

void adopt_shown_node(const commands::SurveyTreeServices& services) {
  services.save_display_selections();
  // A load would have emptied the node's lists, and its line and file choices with them.
  display::clear_saved_node_choices();
  services.restore_selections_over_load();
  services.refresh_display(true);
}

void structure_node_check(const processing::NodeTree& tree,
                          const commands::SurveyTreeServices& services) {
  if (display::display_state().display_updating) return;
  services.reset_site_map(tree);
  services.refresh_display(true);
}

void tree_mouse_down(TreeKind tree, int32_t button) {
  if ((button & 2) == 0) return;
  const auto& popup = kestrine::base::installed(commands::node_commands_state().window.popup_menu,
                                                "The survey tree's menu");
  popup(tree == TreeKind::structure ? "Current Node" : "Current File");
}

}  // namespace orvex::mainwin
