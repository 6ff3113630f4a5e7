// The working copy of the readings of the node on show: the [CurReading] table, its
// program-wide record, and writing the copy back into [Readings Data Table].
#pragma once

#include "dao/dao.h"

#include <cstdint>

namespace orvex::db {

struct CurrentReadingDataset {
  // ID in [Survey Structure] of the node whose rows [CurReading] holds; 0 when none.
  int32_t node_id = 0;
  // The display selection of the copy, opened by the display loader.
  kestrine::dao::Recordset recordset;
  bool is_open = false;
  // A row of the open copy changed since it was opened or written back.
  bool is_edited = false;
};

CurrentReadingDataset& current_reading_dataset();
void reset_current_reading_dataset();

// Changes whenever the working copy may be given up or replaced (closed, dropped, reset),
// so that what was read from one copy is not taken for another's.
std::uint64_t working_copy_generation();

// -1 when the open database holds a table named exactly "CurReading", else 0 (also on
// any error).
int16_t cur_reading_table_exists();

// Writes an open, edited copy of a node (ID above 0) back: the node's stored rows are
// replaced by the copy's rows, with their ReadingIDs, in one transaction. Otherwise
// only clears the edited flag. On failure the database is rolled back, the error shown
// and the edited flag kept; returns false then.
bool store_current_reading_dataset();

// Ends the copy: writes it back when open, closes its recordset and drops [CurReading].
// After a failed write-back the copy is kept whole (table, recordset and flags), so the
// node's edits are not lost. Errors are shown.
void close_current_reading_dataset();

// A copy left in the file by an earlier run, open in the record's recordset on one of
// its rows: asks whether to apply it when it differs from the node's stored rows, then
// ends it. A copy whose node no longer exists is reported and discarded.
void check_pending_edits();

// What the open sequence does with a [CurReading] it finds: opens it, lets
// check_pending_edits deal with a copy holding rows, and drops whatever is left.
void handle_left_over_working_copy();

}  // namespace orvex::db
