// Many rows written through one prepared statement: the cheapest ways the layer stores
// rows, for loops that write thousands of them (a work table filled as a file is written,
// one UPDATE by key for each reading). Each row joins the bulk scope or transaction the
// caller holds, as a recordset's Update does; outside both it commits by itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dao/dao_value.h"

struct sqlite3_stmt;

namespace kestrine::dao {

class Database;
namespace detail {
class DbCore;
struct TableInfo;
// A statement of the connection's cache held from run to run, looked up again once the
// cache has let it go.
class HeldStatement {
 public:
  explicit HeldStatement(std::string sql = {}) : sql_(std::move(sql)) {}
  sqlite3_stmt* get(DbCore& core);

 private:
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
  std::uint64_t generation_ = 0;
};
}  // namespace detail

// Rows added to one table through one prepared INSERT:
//
//   kestrine::dao::RowInsert rows(db, "Locations", {"Line", "X", "Y"});
//   for (...) { rows.set(0, line); rows.set(1, x); rows.set(2, y); rows.insert(); }
//
// A value already of its column's kind is bound as it is; any other is converted and
// checked as a recordset's field converts it (a too long text, a number out of range
// raise the same errors). The table's counter numbers each row as AddNew numbers it.
//
// A loop of thousands of rows that needs no row's number at once adds them instead, and
// they are stored `rows_at_once` to a statement, which costs the engine a good deal less
// than a statement a row:
//
//   kestrine::dao::RowInsert rows(db, "Locations", {"Line", "X", "Y"}, 50);
//   for (...) { rows.set(0, line); ...; rows.add(); }
//   rows.flush();  // before the scope commits
class RowInsert {
 public:
  // The columns a row is given, numbered for set() in the order named. Raises when the
  // table or a column is not there, or when a column is the table's counter.
  RowInsert(Database& db, std::string_view table, std::initializer_list<std::string_view> columns,
            int rows_at_once = 1);
  RowInsert(Database& db, std::string_view table, const std::vector<std::string>& columns);
  ~RowInsert();
  RowInsert(const RowInsert&) = delete;
  RowInsert& operator=(const RowInsert&) = delete;

  // The value of column `k` for the next row; a column not set for a row is Null.
  void set(int k, const Value& v);
  void set(int k, double v) { set(k, Value(v)); }
  void set(int k, std::string_view text) { set(k, Value(text)); }
  void set_null(int k) { set(k, Value()); }
  // Stores the row and starts the next one, every column Null; returns the row's counter
  // value (its rowid in a table without one). A failed row is not stored and its
  // values are dropped all the same. Rows kept by add() are stored first.
  std::int64_t insert();

  // Keeps the row and starts the next one, every column Null. Each `rows_at_once` rows
  // kept are stored at once, numbered in the order added; the engine's failure there is
  // raised and none of them is stored. A value refused is raised by set(), as ever.
  void add();
  // Stores the rows kept (those of a failure dropped all the same). The rows kept when
  // the object ends are not stored.
  void flush();
  int rows_kept() const { return kept_; }

 private:
  void prepare(std::string_view table, const std::vector<std::string_view>& columns);
  // Stores `rows` rows of values (each row's columns after the row before) through the
  // statement, which inserts that many; returns the number of the last.
  std::int64_t store(detail::HeldStatement& statement, int rows, const Value* values,
                     const char* given);
  // The INSERT of `rows` rows.
  std::string insert_sql(int rows) const;
  // Stores the rows kept.
  void store_kept();
  struct Column {
    JetType type;
    int size;
    std::string name;
  };
  std::shared_ptr<detail::DbCore> core_;
  std::shared_ptr<const detail::TableInfo> table_;
  std::vector<Column> columns_;
  // The values of the rows kept by add(), each row's columns after the row before, and
  // then those of the row being set; which of them were set.
  std::vector<Value> values_;
  std::vector<char> given_;
  detail::HeldStatement statement_;
  // The rows kept, and the statement that stores rows_at_once of them.
  int rows_at_once_ = 1;
  int kept_ = 0;
  detail::HeldStatement rows_statement_;
  std::string insert_head_, row_marks_;
};

// One action statement of the system's SQL (INSERT, UPDATE or DELETE), translated and
// prepared once and run many times with its ? placeholders bound.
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
  detail::HeldStatement statement_;
};

}  // namespace kestrine::dao
