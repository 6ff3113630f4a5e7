// Copying the rows of one survey-tree node and everything its readings refer to from the
// open survey database into another survey database of the same structure.
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::mainwin {

// Copies the node with its subtree (the path of node names from the root found or made
// in the target), the readings of those nodes with new ReadingIDs, their
// [Survey Data Files] rows and window sets (IDs renumbered and the readings relinked),
// the [Stations Table] and [Location Lookup Table] rows of their lines and the
// transform row "Current". Node counts in the target are recounted. Database errors
// pass to the caller; the caller holds the target's transaction.
void copy_node_rows(kestrine::dao::Database& from, int32_t node_id, kestrine::dao::Database& to);

}  // namespace orvex::mainwin
