// One transaction held by a scope: begun on construction, rolled back when the scope
// ends without commit(), so a command that fails midway leaves nothing of itself behind.
// A failing rollback is swallowed: the error that ended the work is the one to report.
#pragma once

#include "dao/database.h"

namespace kestrine::dao {

class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  // Rolls back now, where the caller must know that nothing was kept (a trial run); a
  // failure is reported and the scope does not try again.
  void rollback();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace kestrine::dao
