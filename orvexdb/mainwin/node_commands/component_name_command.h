// "Current Node" > "Set Component Name": one component name for every reading of the node
// and of all its descendants.
#pragma once

namespace orvex::mainwin {

// Returns at once while the program is busy or no node is on display.
void menu_set_component_name();

}  // namespace orvex::mainwin
