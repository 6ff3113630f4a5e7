// Emptying the display selection before a node is shown.
#pragma once

namespace orvex::display {

// Empties every selection list and puts the selection variables, the current point and
// the saved line and file names to "none", clears the graphics and applies the view.
void clear_form_arrays();

// The saved line and file names to "none": they belong to the node whose lists they
// were chosen in.
void clear_saved_node_choices();

}  // namespace orvex::display
