// Statements a connection would read, read instead on a read-only side connection of their
// own, on a thread of their own, while the connection goes on with other work, and taken
// a little later. Their rows stand for what the connection reads when they are taken only
// where nothing could tell the two apart:
// 1. they start only on a connection whose rows may be prefetched (check 1 of
//    dao/recordset/row_prefetch.h: the engine's locks for threads, the write-ahead journal, the
//    file held for writing by this program), where it reads in no transaction of the engine's and
//    writes in no bulk scope (DbCore::commits_before_side_reads), having counted the commits to the
//    file: a transaction the connection begins later reads the file as it stands then;
// 2. the side connection reads the file the connection opened, not another put at its name
//    since (check 2 of dao/recordset/row_prefetch.h), every statement in one read transaction begun
//    after the count;
// 3. when taken, the write batches of the program's other connections to the file are
//    committed first, as the connection's own reads do; then the commits to the file by
//    any connection of any program are counted again and must be as many, and the
//    connection must hold nothing uncommitted.
// Values are read as the engine stores them, without the columns' types: for counts and
// texts, which read the same either way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/background_work.h"
#include "dao/dao_value.h"

namespace kestrine::dao {

class Database;
namespace detail {
class DbCore;
}

class SideConnectionReads {
 public:
  using Rows = std::vector<std::vector<Value>>;
  SideConnectionReads() = default;
  // Starts reading the statements (each a SELECT in the layer's SQL) where rule 1 allows;
  // otherwise nothing is read, and take() gives nothing. The values of statement k's
  // parameters, where it has any, are values[k], bound as the connection binds them.
  SideConnectionReads(Database& db, std::vector<std::string> statements,
                      std::vector<std::vector<Value>> values = {});
  SideConnectionReads(SideConnectionReads&&) noexcept = default;
  SideConnectionReads& operator=(SideConnectionReads&&) noexcept = default;
  // Waits for the reading thread.
  ~SideConnectionReads() = default;

  bool started() const { return pending_.valid(); }
  // Each statement's rows, in the order given, where they stand for what the connection
  // reads now (rule 3); nothing where they may not, where a read failed, or where none
  // started. Once only.
  std::optional<std::vector<Rows>> take();

 private:
  std::shared_ptr<detail::DbCore> core_;
  std::int64_t commits_ = -1;
  base::Background<std::optional<std::vector<Rows>>> pending_;
};

}  // namespace kestrine::dao
