// Emptying the display selection before a node is shown.
#pragma once

namespace orvex::display {

// Empties every selection list and puts the selection variables, the current point and
// the saved line and file names to "none", clears the graphics and applies the view.
void clear_form_arrays();

}  // namespace orvex::display
