#pragma once
// A scope for long write loops: rows commit in batches instead of one by one.
#include <memory>

namespace kestrine::dao {

class Database;
namespace detail {
class DbCore;
}

class BulkWrite {
 public:
  static constexpr int kDefaultRowsPerCommit = 5000;
  explicit BulkWrite(Database& db, int rows_per_commit = kDefaultRowsPerCommit);
  // Commits the rows written in the scope; a failure there is not raised (use Commit).
  ~BulkWrite();
  BulkWrite(const BulkWrite&) = delete;
  BulkWrite& operator=(const BulkWrite&) = delete;

  // Commits what the scope has written so far; raises the engine's error.
  void Commit();

 private:
  std::shared_ptr<detail::DbCore> core_;
};

}  // namespace kestrine::dao
