// The older UBC 3-D writer's own reading selection: its query texts (the component bound
// as a value, the plot-point clip in the main query) and its rules where they part from
// the current selection's (every electrode clipped, line labels that follow the
// reciprocal exchange, secondary voltages).
#pragma once

#include "export/selection/select_output_dataset.h"

namespace orvex::output {

// The criteria, the Owner parts of the size query (" AND Owner IN(...)") and of the main
// query (" AND Owner  IN(...)" or " "), and the plot-point clip that applies only with
// "Apply Clip Limits" and no active output transform.
SelectionQueries old_dcip3d_queries(const SelectionChoices& choices, const OutputOptions& o);

// Fills output_readings through those queries and rules, averages the records, settles
// their errors and stores the assigned errors where a reading has none. False, with the
// message shown, when nothing may be written; a failure leaves as an exception.
bool select_old_dcip3d_readings(OutputSelectionState& selection, const SelectionChoices& choices,
                                const OutputOptions& options, SelectionResult& result);

}  // namespace orvex::output
