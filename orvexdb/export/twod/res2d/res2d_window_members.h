// The output window's choice of the Res2dinv inversion parameter file ("..." beside
// "Inversion parameter file", or a double click on the box).
#pragma once

namespace orvex::output {

class OutputWindow;

// Asks for the ".ivp" file; a choice becomes the run's parameter file and the box shows
// its name. Cancel changes nothing. The current folder is put back either way.
void choose_res2d_parameter_file(OutputWindow& window);

}  // namespace orvex::output
