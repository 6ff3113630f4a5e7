// The survey tree's events on the main window: a click shows the clicked node, a check
// box redraws the site map, through the survey tree services (the display's own by
// default); a right click opens the node or file menu the window installed.
#pragma once

#include "commands/survey_tree_services.h"
#include "commands/survey_tree_view.h"
#include "display/decay/decay_edit_saving.h"
#include "processing/nodes/node_tree.h"

#include <cstdint>

namespace orvex::mainwin {

// Which tree a mouse event came from.
enum class TreeKind { structure, file_list };

// The click on tree node hNode: shows it with the saved selections, the only node
// highlighted. Ignored while busy, for handle 0 and for the node on display. Unsaved
// decay edits are settled first through save.
void structure_node_click(
    commands::SurveyTreeView& tree, int32_t hNode,
    const display::DecayEditSave& save = display::save_decay_edits,
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());
// The node on display, shown by another path than a click (the open), settled as a
// click on it would settle it: the selections saved, the node's own line and file
// choices dropped as its load drops them, the selections put back and the display
// refreshed. The node is not loaded again.
void adopt_shown_node(
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());
// A tree check box changed: the site map follows the checked nodes; nothing is written.
void structure_node_check(
    const processing::NodeTree& tree,
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());
// A right button (bit 2 of `button`) opens the tree's menu; other buttons nothing. The
// window installs the menus with its tree: one missing is thrown as not installed.
void tree_mouse_down(TreeKind tree, int32_t button);

}  // namespace orvex::mainwin
