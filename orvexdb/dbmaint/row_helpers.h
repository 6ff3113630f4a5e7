// Small helpers for the rows this area writes: doing a pass of changes all or not at
// all, and telling a set position from an unset one.
#pragma once

#include "dao/dao.h"

namespace orvex::dbmaint {

// Runs the work in one transaction; any failure rolls it back and passes on.
template <class Work>
void in_transaction(kestrine::dao::Database& db, Work&& work) {
  kestrine::dao::Transaction transaction(db);
  work();
  transaction.commit();
}

// A coordinate column that holds a position: not Null and above -1e30.
inline bool is_set_position(const kestrine::dao::Value& v) {
  return !v.is_null() && v.as_double() > -1e30;
}

}  // namespace orvex::dbmaint
