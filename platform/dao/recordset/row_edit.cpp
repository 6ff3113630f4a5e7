#include "dao/recordset/row_edit.h"

#include "dao/dao_error.h"

namespace kestrine::dao {

RowEdit::RowEdit(Recordset& rs, EditMode mode) : rs_(rs) {
  if (mode == EditMode::Add) {
    rs_.AddNew();
  } else if (mode == EditMode::Edit) {
    rs_.Edit();
  } else {
    raise(err::InvalidArgument, "Invalid argument.");
  }
}

RowEdit::~RowEdit() {
  if (!open_) return;
  try {
    cancel();
  } catch (...) {
    // The failure that ended the edit is the one reported.
  }
}

void RowEdit::update() {
  rs_.Update();
  open_ = false;
}

void RowEdit::cancel() {
  if (!open_) return;
  open_ = false;
  if (rs_.IsOpen() && rs_.GetEditMode() != EditMode::None) rs_.CancelUpdate();
}

}  // namespace kestrine::dao
