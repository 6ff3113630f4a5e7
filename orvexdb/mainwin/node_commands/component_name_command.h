// "Current Node" > "Set Component Name": one component name for every reading of the node
// and of all its descendants.
#pragma once

#include "commands/survey_tree_services.h"

namespace orvex::mainwin {

// Returns at once while the program is busy or no node is on display. The node is shown
// again through `services`, whether or not the name was set.
void menu_set_component_name(
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());

}  // namespace orvex::mainwin
