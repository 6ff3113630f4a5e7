// What the reading editor's commands share when they change the working copy of the
// node on display: finding a repeat's row, the node's Revised date, the audit row and
// one transaction around the rows, the date and the audit row of one command.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string_view>

namespace orvex::display {

// The open working copy's recordset, or nullptr when no copy is open.
kestrine::dao::Recordset* working_copy_rows();

// Moves to the row of the reading; false when the copy holds none.
bool find_reading_row(kestrine::dao::Recordset& rows, int32_t reading_id);

// Sets Revised of the working copy's node to now and returns that date; 0 (nothing
// written) when the node's row is not found. Database errors are raised.
double mark_node_revised();
// Shows a Revised date in Text_revised ("dd-mmm-yyyy"); 0 shows nothing new.
void show_node_revised(double date);
// Both at once, for edits outside a command's transaction: false when the node's row is
// not found (nothing written). Database errors are raised.
bool stamp_current_node_revised();

// An audit row for "Readings Data Table" by the current user.
void audit_readings_change(std::string_view action);

// One transaction over the changes of one command: rolled back unless committed.
class ReadingEditTransaction : public kestrine::dao::Transaction {
 public:
  ReadingEditTransaction();
};

}  // namespace orvex::display
