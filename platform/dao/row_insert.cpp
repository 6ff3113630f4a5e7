#include "dao/row_insert.h"

#include <sqlite3.h>

#include "dao/dao_error.h"
#include "dao/database.h"
#include "dao/db_core.h"
#include "dao/layer_state.h"

namespace kestrine::dao {

RowInsert::RowInsert(Database& db, std::string_view table,
                     std::initializer_list<std::string_view> columns)
    : core_(db.core_handle()) {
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
  std::string names, marks;
  for (const std::string_view name : columns) {
    const int at = table_->find(name);
    if (at < 0) raise(err::ItemNotFound, "Item not found in this collection.");
    if (at == table_->counter) raise(3164, "Field cannot be updated.");
    const detail::ColumnInfo& c = table_->columns[static_cast<std::size_t>(at)];
    columns_.push_back({c.type, c.size, c.name});
    names += (names.empty() ? "" : ", ") + jet::quote_identifier(c.name);
    marks += marks.empty() ? "?" : ", ?";
  }
  if (table_->counter >= 0) {
    names += (names.empty() ? "" : ", ") +
             jet::quote_identifier(table_->columns[static_cast<std::size_t>(table_->counter)].name);
    marks += marks.empty() ? "?" : ", ?";
  }
  sql_ = "INSERT INTO " + jet::quote_identifier(table_->name) + " (" + names + ") VALUES (" +
         marks + ")";
  values_.resize(columns_.size());
  given_.assign(columns_.size(), 0);
  // Prepared now, so that a statement the engine refuses fails before the first row.
  stmt_ = core_->statement(sql_);
  generation_ = core_->statement_generation();
}

void RowInsert::set(int k, const Value& v) {
  const Column& c = columns_.at(static_cast<std::size_t>(k));
  Value& out = values_[static_cast<std::size_t>(k)];
  if (stores_unchanged(v, c.type, c.size))
    out.assign_keeping_storage(v);
  else
    coerce_into(out, v, c.type, c.size, c.name);
  given_[static_cast<std::size_t>(k)] = 1;
}

std::int64_t RowInsert::insert() {
  detail::DbCore& core = *core_;
  if (!core.open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  // Whatever happens to this row, the next one starts with every column Null.
  struct NextRow {
    std::vector<char>& given;
    ~NextRow() { given.assign(given.size(), 0); }
  } next_row{given_};
  core.before_write();
  if (!stmt_ || generation_ != core.statement_generation()) {
    stmt_ = core.statement(sql_);
    generation_ = core.statement_generation();
  }
  // The counter is reserved after the statement is at hand: looking a statement up
  // writes the numbers handed out so far, and the next would then be read anew.
  const std::int64_t key = table_->counter >= 0 ? core.reserve_counter(*table_) : 0;
  // Every parameter is bound for each row, the values in place: they stay as they are
  // until the statement is reset.
  detail::StmtUse s(stmt_, true);
  core.insert_binder = this;
  core.insert_bound = stmt_;
  const int n = static_cast<int>(columns_.size());
  for (int k = 0; k < n; ++k) {
    if (given_[static_cast<std::size_t>(k)])
      detail::bind_value_in_place(stmt_, k + 1, values_[static_cast<std::size_t>(k)]);
    else
      sqlite3_bind_null(stmt_, k + 1);
  }
  if (table_->counter >= 0) sqlite3_bind_int64(stmt_, n + 1, key);
  const int rc = sqlite3_step(stmt_);
  if (rc != SQLITE_DONE) core.fail(rc);
  std::int64_t stored = key;
  if (table_->counter >= 0)
    core.counter_stored(*table_, key);
  else
    stored = sqlite3_last_insert_rowid(core.db());
  core.after_write();
  return stored;
}

}  // namespace kestrine::dao
