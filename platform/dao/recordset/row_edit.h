// One row edit held by a scope: AddNew or Edit on construction, and the edit buffer
// dropped (CancelUpdate) on every way out unless update() stored it, so a failure or an
// early return never leaves a recordset in add or edit mode for its next user.
// A failing cancel is swallowed: the error that ended the edit is the one to report.
#pragma once

#include "dao/recordset/recordset.h"

namespace kestrine::dao {

class RowEdit {
 public:
  // Starts the edit: EditMode::Add adds a new row, EditMode::Edit edits the current row.
  RowEdit(Recordset& rs, EditMode mode);
  ~RowEdit();
  RowEdit(const RowEdit&) = delete;
  RowEdit& operator=(const RowEdit&) = delete;

  static RowEdit add(Recordset& rs) { return RowEdit(rs, EditMode::Add); }
  static RowEdit edit(Recordset& rs) { return RowEdit(rs, EditMode::Edit); }

  // Stores the row (Update). A failed update leaves the edit to be cancelled.
  void update();
  // Drops the edit now, as leaving the scope would.
  void cancel();

 private:
  Recordset& rs_;
  bool open_ = true;
};

}  // namespace kestrine::dao
