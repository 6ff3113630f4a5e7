// Small helpers for the rows this area writes: leaving no row in edit after a failure,
// doing a pass of changes all or not at all, and telling a set position from an unset
// one.
#pragma once

#include "dao/dao.h"

#include <exception>

namespace orvex::dbmaint {

// A row in add or edit mode is dropped; a closed recordset has none.
inline void cancel_pending_edit(kestrine::dao::Recordset& rs) noexcept {
  try {
    if (rs.IsOpen() && rs.GetEditMode() != kestrine::dao::EditMode::None) rs.CancelUpdate();
  } catch (const std::exception&) {
    // Nothing is left to drop.
  }
}

// Runs the work in one transaction; any failure rolls it back and passes on.
template <class Work>
void in_transaction(kestrine::dao::Database& db, Work&& work) {
  db.BeginTrans();
  try {
    work();
  } catch (...) {
    try {
      db.Rollback();
    } catch (const std::exception&) {
      // The first failure is the one to report.
    }
    throw;
  }
  db.CommitTrans();
}

// A coordinate column that holds a position: not Null and above -1e30.
inline bool is_set_position(const kestrine::dao::Value& v) {
  return !v.is_null() && v.as_double() > -1e30;
}

}  // namespace orvex::dbmaint
