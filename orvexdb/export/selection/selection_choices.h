// The reading selection's choices as the output window holds them after "Output Data".
#pragma once

#include "export/selection/select_output_dataset.h"
#include "export/window/output_window.h"

namespace orvex::output {

// The window's lists, dipoles and transform, the data and array types that the press
// made current, the counts the load found and the current window set's Mx interval.
// The clip limits are left for the caller that holds them.
SelectionChoices selection_choices(const OutputWindow& window, const processing::NodeTree* tree);

}  // namespace orvex::output
