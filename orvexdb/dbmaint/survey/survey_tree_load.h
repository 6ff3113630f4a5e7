// The survey tree of the windows, filled from [Survey Structure], and the reading count
// (NumData) of every node.
#pragma once

#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_control.h"

#include <cstdint>

namespace orvex::dbmaint {

// Clears the tree and adds one node per [Survey Structure] row under its owner's node,
// keyed by survey_node_key, labelled with Name and ticked as UseData; nodes are added
// in "ORDER BY Owner,Name" order, a node whose owner is not yet in the tree waiting for
// a later pass, so handles follow that order and every parent ends expanded. The caller
// sets the check boxes beforehand. On failure the message is shown and the status set
// to -1: an empty table leaves the tree untouched; orphans (an owner that names no node,
// an owner loop) leave every other node in the tree. The status is left as it was on
// success, so callers preset it to 0.
void load_survey_structure(db::SurveyDatabase& survey, SurveyTreeControl& tree, int32_t& status);

// Sets NumData of every node to the number of readings filed directly under it (0 for
// a node without readings of its own), through the program-wide [Survey Structure]
// recordset, which is left on the last node updated. Readings whose owner is no node
// are counted nowhere. Database errors pass to the caller; counts written before one
// stay written.
void update_node_data_counts();

}  // namespace orvex::dbmaint
