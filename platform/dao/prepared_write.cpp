#include "dao/prepared_write.h"

#include <sqlite3.h>

#include "dao/dao_error.h"
#include "dao/database.h"
#include "dao/db_core.h"
#include "dao/layer_state.h"

namespace kestrine::dao {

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
  sql_ = tr.sql;
  stmt_ = core_->statement(sql_);
  generation_ = core_->statement_generation();
}

long PreparedWrite::run(const std::vector<Value>& params) {
  layer_state().current_sql = text_;
  detail::DbCore& core = *core_;
  if (!core.open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  core.before_write();
  if (!stmt_ || generation_ != core.statement_generation()) {
    stmt_ = core.statement(sql_);
    generation_ = core.statement_generation();
  }
  detail::StmtUse s(stmt_);
  const int expected = sqlite3_bind_parameter_count(stmt_);
  if (expected != static_cast<int>(params.size()))
    raise(3061, "Too few parameters. Expected " + std::to_string(expected) + ".");
  // The values stay as they are until the statement is reset.
  for (std::size_t i = 0; i < params.size(); ++i)
    detail::bind_value_in_place(stmt_, static_cast<int>(i + 1), params[i]);
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) core.fail(rc);
  const long changed = static_cast<long>(sqlite3_changes(core.db()));
  core.after_write();
  return changed;
}

}  // namespace kestrine::dao
