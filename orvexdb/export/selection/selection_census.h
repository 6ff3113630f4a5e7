// How the readings of the chosen lines and nodes fare under the selection's conditions:
// how many there are, and how many each condition leaves out, for the end messages.
#pragma once

#include "export/output_left_out.h"
#include "export/selection/selection_condition.h"

#include "dao/recordset/side_connection_reads.h"

#include <vector>

namespace orvex::output {

// Counts into the tally the readings `chosen` takes (every reading when its text is
// empty) and, under the reason of the first step each fails, those the steps leave out;
// in one query, whatever the number of steps.
void count_selection_steps(LeftOutTally& tally, const BoundCondition& chosen,
                           const std::vector<SelectionStep>& steps);

// The same count, read on a side connection of the survey while the caller opens the
// line's own query on the survey's connection (the count's scan of the readings and the
// line query's scan of their keys then take two processors), and taken once that is open.
// Where the side read may not stand for the survey's own (see
// dao/recordset/side_connection_reads.h) or none could start, take() counts on the survey's
// connection, as count_selection_steps.
class SelectionCensusAside {
 public:
  SelectionCensusAside(const BoundCondition& chosen, const std::vector<SelectionStep>& steps);
  void take(LeftOutTally& tally);

 private:
  // The count's query, kept for the survey's connection when the side read cannot serve.
  BoundCondition query_;
  std::vector<SelectionStep> steps_;
  kestrine::dao::SideConnectionReads aside_;
};

}  // namespace orvex::output
