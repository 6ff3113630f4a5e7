// The reading selection's choices as the output window holds them after "Output Data".
#pragma once

#include "export/output_writer.h"
#include "export/selection/select_output_dataset.h"
#include "export/window/output_window.h"

namespace orvex::output {

// The window's lists, dipoles and transform, the data and array types the press chose,
// the counts the load found, the clip limits of its "Area Selection" and the current
// window set's Mx interval.
SelectionChoices selection_choices(const OutputWindow& window, const processing::NodeTree* tree,
                                   int32_t data_type, int32_t survey_type);

// The window's boxes and lists that writers read besides the options and the selection.
OutputWindowChoices output_window_choices(const OutputWindow& window);

// The request's choices with the line pair of its line entry.
SelectionChoices choices_with_chosen_line(const OutputRequest& request);

}  // namespace orvex::output
