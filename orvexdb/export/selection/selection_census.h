// How the readings of the chosen lines and nodes fare under the selection's conditions:
// how many there are, and how many each condition leaves out, for the end messages.
#pragma once

#include "export/output_left_out.h"
#include "export/selection/selection_condition.h"

#include <vector>

namespace orvex::output {

// Counts into the tally the readings `chosen` takes (every reading when its text is
// empty) and, under the reason of the first step each fails, those the steps leave out;
// in one query, whatever the number of steps.
void count_selection_steps(LeftOutTally& tally, const BoundCondition& chosen,
                           const std::vector<SelectionStep>& steps);

}  // namespace orvex::output
