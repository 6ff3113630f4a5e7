#include "dao/transaction.h"

namespace kestrine::dao {

Transaction::Transaction(Database& db) : db_(db) { db_.BeginTrans(); }

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Rollback();
  } catch (...) {
    // The failure that ended the work is the one reported.
  }
}

void Transaction::commit() {
  db_.CommitTrans();
  open_ = false;
}

void Transaction::rollback() {
  open_ = false;
  db_.Rollback();
}

}  // namespace kestrine::dao
