#include "dao/prepared_write.h"

#include <sqlite3.h>

#include "dao/dao_error.h"
#include "dao/database.h"
#include "dao/db_core.h"
#include "dao/layer_state.h"

#include <algorithm>

namespace kestrine::dao {

sqlite3_stmt* detail::HeldStatement::get(DbCore& core) {
  if (!stmt_ || generation_ != core.statement_generation()) {
    stmt_ = core.statement(sql_);
    generation_ = core.statement_generation();
  }
  return stmt_;
}

PreparedWrite::PreparedWrite(Database& db, std::string_view sql)
    : core_(db.core_handle()), text_(sql) {
  layer_state().current_sql = text_;
  core_->trim_statements();
  core_->sync_peers();
  using K = jet::StatementKind;
  const jet::Translation& tr = core_->translate(sql);
  if (tr.kind == K::Select || tr.kind == K::SelectInto)
    raise(3065, "Cannot execute a select query.");
  if (tr.kind != K::Insert && tr.kind != K::Update && tr.kind != K::Delete)
    raise(err::InvalidArgument, "Invalid argument.");
  statement_ = detail::HeldStatement(tr.sql);
  statement_.get(*core_);
}

long PreparedWrite::run(const std::vector<Value>& params) {
  layer_state().current_sql = text_;
  detail::DbCore& core = *core_;
  if (!core.open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  core.before_write();
  sqlite3_stmt* const stmt = statement_.get(core);
  // Held from one run to the next, past DbCore::statement(): it binds the statement.
  if (stmt == core.insert_bound) core.insert_binder = nullptr;
  detail::StmtUse s(stmt);
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != static_cast<int>(params.size()))
    raise(3061, "Too few parameters. Expected " + std::to_string(expected) + ".");
  // The values stay as they are until the statement is reset.
  for (std::size_t i = 0; i < params.size(); ++i)
    detail::bind_value_in_place(stmt, static_cast<int>(i + 1), params[i]);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) core.fail(rc);
  const long changed = static_cast<long>(sqlite3_changes(core.db()));
  core.after_write();
  return changed;
}

RowInsert::RowInsert(Database& db, std::string_view table,
                     std::initializer_list<std::string_view> columns, int rows_at_once)
    : core_(db.core_handle()), rows_at_once_(std::max(1, rows_at_once)) {
  prepare(table, std::vector<std::string_view>(columns));
}

RowInsert::RowInsert(Database& db, std::string_view table, const std::vector<std::string>& columns)
    : core_(db.core_handle()) {
  prepare(table, std::vector<std::string_view>(columns.begin(), columns.end()));
}

RowInsert::~RowInsert() {
  // The statement stays in the connection's cache; a recordset that binds it next
  // binds every value again.
  if (core_ && core_->open() && core_->insert_binder == this) core_->insert_binder = nullptr;
}

void RowInsert::prepare(std::string_view table, const std::vector<std::string_view>& columns) {
  layer_state().current_sql = "INSERT INTO [" + std::string(table) + "]";
  core_->trim_statements();
  core_->sync_peers();
  table_ = core_->table(table);
  if (!table_)
    raise(err::InputTableNotFound,
          "Could not find the input table or query '" + std::string(table) + "'.");
  std::string names;
  for (const std::string_view name : columns) {
    const int at = table_->find(name);
    if (at < 0) raise(err::ItemNotFound, "Item not found in this collection.");
    if (at == table_->counter) raise(3164, "Field cannot be updated.");
    const detail::ColumnInfo& c = table_->columns[static_cast<std::size_t>(at)];
    columns_.push_back({c.type, c.size, c.name});
    names += (names.empty() ? "" : ", ") + jet::quote_identifier(c.name);
  }
  if (table_->counter >= 0)
    names += (names.empty() ? "" : ", ") +
             jet::quote_identifier(table_->columns[static_cast<std::size_t>(table_->counter)].name);
  const int per_row = static_cast<int>(columns_.size()) + (table_->counter >= 0 ? 1 : 0);
  insert_head_ = "INSERT INTO " + jet::quote_identifier(table_->name) + " (" + names + ") VALUES ";
  row_marks_ = "(";
  for (int k = 0; k < per_row; ++k) row_marks_ += k == 0 ? "?" : ", ?";
  row_marks_ += ")";
  statement_ = detail::HeldStatement(insert_sql(1));
  // No more rows to a statement than the engine takes parameters.
  const int parameters = sqlite3_limit(core_->db(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  rows_at_once_ = std::max(1, std::min(rows_at_once_, parameters / std::max(1, per_row)));
  if (rows_at_once_ > 1) rows_statement_ = detail::HeldStatement(insert_sql(rows_at_once_));
  values_.resize(columns_.size() * static_cast<std::size_t>(rows_at_once_));
  given_.assign(values_.size(), 0);
  // Prepared now, so that a statement the engine refuses fails before the first row.
  statement_.get(*core_);
  if (rows_at_once_ > 1) rows_statement_.get(*core_);
}

std::string RowInsert::insert_sql(int rows) const {
  std::string sql = insert_head_;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) sql += ", ";
    sql += row_marks_;
  }
  return sql;
}

void RowInsert::set(int k, const Value& v) {
  const Column& c = columns_.at(static_cast<std::size_t>(k));
  // The row's values go straight to its place among the rows kept.
  const std::size_t at =
      static_cast<std::size_t>(kept_) * columns_.size() + static_cast<std::size_t>(k);
  Value& out = values_[at];
  if (stores_unchanged(v, c.type, c.size))
    out.assign_keeping_storage(v);
  else
    coerce_into(out, v, c.type, c.size, c.name);
  given_[at] = 1;
}

std::int64_t RowInsert::store(detail::HeldStatement& statement, int rows, const Value* values,
                              const char* given) {
  detail::DbCore& core = *core_;
  if (!core.open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  core.before_write();
  sqlite3_stmt* const stmt = statement.get(core);
  // Every parameter is bound for each row, the values in place: they stay as they are
  // until the statement is reset.
  detail::StmtUse s(stmt, true);
  core.insert_binder = this;
  core.insert_bound = stmt;
  const int n = static_cast<int>(columns_.size());
  const bool counted = table_->counter >= 0;
  const int per_row = n + (counted ? 1 : 0);
  std::int64_t key = 0;
  for (int row = 0; row < rows; ++row) {
    const int first = row * per_row + 1;
    for (int k = 0; k < n; ++k) {
      const std::size_t at = static_cast<std::size_t>(row * n + k);
      if (given[at])
        detail::bind_value_in_place(stmt, first + k, values[at]);
      else
        sqlite3_bind_null(stmt, first + k);
    }
    // The counter is reserved once the statement is at hand: looking a statement up
    // writes the numbers handed out so far, and the next would then be read anew.
    if (counted) {
      key = core.reserve_counter(*table_);
      sqlite3_bind_int64(stmt, first + n, key);
    }
  }
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) core.fail(rc);
  // The numbers rise row by row: the last is the highest stored.
  if (counted)
    core.counter_stored(*table_, key);
  else
    key = sqlite3_last_insert_rowid(core.db());
  core.after_write(rows);
  return key;
}

std::int64_t RowInsert::insert() {
  const std::size_t at = static_cast<std::size_t>(kept_) * columns_.size();
  // Whatever happens to this row, the next one starts with every column Null.
  const auto next_row = [&] {
    std::fill_n(given_.begin() + static_cast<std::ptrdiff_t>(at), std::ssize(columns_), 0);
  };
  try {
    // The rows added before it are stored first: its own failure keeps them.
    flush();
    const std::int64_t key = store(statement_, 1, values_.data() + at, given_.data() + at);
    next_row();
    return key;
  } catch (...) {
    next_row();
    throw;
  }
}

void RowInsert::add() {
  if (++kept_ == rows_at_once_) store_kept();
}

void RowInsert::flush() {
  if (kept_ > 0) store_kept();
}

void RowInsert::store_kept() {
  const int rows = kept_;
  // Stored or failed, the rows are no longer kept, and the next starts with every column
  // Null.
  kept_ = 0;
  const auto next_rows = [&] {
    std::fill_n(given_.begin(), static_cast<std::ptrdiff_t>(rows) * std::ssize(columns_), 0);
  };
  try {
    if (rows == 1) {
      store(statement_, 1, values_.data(), given_.data());
    } else if (rows == rows_at_once_) {
      store(rows_statement_, rows, values_.data(), given_.data());
    } else {
      detail::HeldStatement fewer(insert_sql(rows));
      store(fewer, rows, values_.data(), given_.data());
    }
    next_rows();
  } catch (...) {
    next_rows();
    throw;
  }
}

}  // namespace kestrine::dao
