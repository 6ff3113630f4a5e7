// Making the working copy of a node's readings: the [CurReading] table that the
// display and the editors work on (see db/readings/current_reading_dataset.h for its end).
#pragma once

#include <cstdint>

namespace orvex::processing {

// Ends the previous copy (writing it back when open and edited), then copies the rows
// of `node` from [Readings Data Table] into a new [CurReading] and makes it the copy's
// node. A node of 0 or less makes no table and sets the node to 0. Errors pass to the
// caller; the node is changed only after the copy succeeded.
void create_current_reading_table(const int32_t& node);

// Makes the copy of the copy's node again where a command dropped it and nothing was
// shown since (an import that stored nothing): the display still shows that node, and
// its lists and loads read the copy. Errors pass to the caller.
void ensure_current_reading_table();

}  // namespace orvex::processing
