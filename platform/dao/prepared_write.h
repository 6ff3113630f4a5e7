// One action statement of the system's SQL (INSERT, UPDATE or DELETE), translated and
// prepared once and run many times with its ? placeholders bound: for loops that write
// thousands of rows (one UPDATE by key for each reading). Each run joins the bulk scope
// or transaction the caller holds, as a recordset's Update does; outside both it
// commits by itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao_value.h"

struct sqlite3_stmt;

namespace kestrine::dao {

class Database;
namespace detail {
class DbCore;
}

class PreparedWrite {
 public:
  // Raises where Execute would: a statement that is not an action on rows, or one the
  // engine refuses.
  PreparedWrite(Database& db, std::string_view sql);
  PreparedWrite(const PreparedWrite&) = delete;
  PreparedWrite& operator=(const PreparedWrite&) = delete;

  // Runs the statement with `params` bound in order; returns the rows it changed.
  long run(const std::vector<Value>& params);

 private:
  std::shared_ptr<detail::DbCore> core_;
  std::string text_;  // as the caller gave it, for the errors
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
  std::uint64_t generation_ = 0;
};

}  // namespace kestrine::dao
