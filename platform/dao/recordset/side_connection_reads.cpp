#include "dao/recordset/side_connection_reads.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "base/background_work.h"
#include "dao/database.h"
#include "dao/db_core.h"
#include "dao/engine_connection.h"
#include "dao/layer_state.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao {

namespace {

using detail::Connection;

// On the reading thread: touches only its own connection. Rule 2 (top of side_connection_reads.h).
std::optional<std::vector<SideConnectionReads::Rows>> read_on_side_connection(
    const std::filesystem::path& file, const detail::FileIdentity& identity,
    const std::vector<std::string>& sql, const std::vector<std::vector<Value>>& values) {
  try {
    const Connection db = detail::open_prefetch_connection(file, identity);
    if (!db) return std::nullopt;
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::nullopt;
    std::vector<SideConnectionReads::Rows> read;
    for (size_t k = 0; k < sql.size(); ++k) {
      const detail::Statement s = detail::prepare_side_statement(db.get(), sql[k].c_str(), file);
      if (k < values.size())
        for (size_t i = 0; i < values[k].size(); ++i)
          detail::bind_value(s.get(), static_cast<int>(i + 1), values[k][i]);
      const int columns = sqlite3_column_count(s.get());
      SideConnectionReads::Rows rows;
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
          row.push_back(detail::read_value(s.get(), c, JetType::Text, false));
        rows.push_back(std::move(row));
      }
      if (rc != SQLITE_DONE) return std::nullopt;  // the connection's close ends the read
      read.push_back(std::move(rows));
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::nullopt;
    return read;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

SideConnectionReads::SideConnectionReads(Database& db, std::vector<std::string> statements,
                                         std::vector<std::vector<Value>> values) {
  if (!db.IsOpen() || base::usable_threads() < 2) return;
  std::shared_ptr<detail::DbCore> core = db.core_handle();
  // Rule 1 (top of side_connection_reads.h).
  const std::int64_t commits = core->commits_before_side_reads();
  if (commits < 0) return;
  std::vector<std::string> sql;
  try {
    for (const std::string& statement : statements) {
      const jet::Translation& t = core->translate(statement);
      if (t.kind != jet::StatementKind::Select) return;
      sql.push_back(t.sql);
    }
  } catch (const std::exception&) {
    return;  // the connection's own read reports the fault
  }
  const char* name = sqlite3_db_filename(core->db(), "main");
  if (name == nullptr || *name == '\0') return;
  core_ = std::move(core);
  commits_ = commits;
  pending_ = base::start_in_background([file = std::filesystem::path(name),
                                        identity = core_->file_identity(), sql = std::move(sql),
                                        values = std::move(values)] {
    return read_on_side_connection(file, identity, sql, values);
  });
}

// Rule 3 (top of side_connection_reads.h).
std::optional<std::vector<SideConnectionReads::Rows>> SideConnectionReads::take() {
  if (!pending_.valid()) return std::nullopt;
  std::optional<std::vector<Rows>> read = pending_.get();
  const std::shared_ptr<detail::DbCore> core = std::move(core_);
  if (!read || !core || !core->open()) return std::nullopt;
  core->sync_peers();
  if (sqlite3_txn_state(core->db(), "main") == SQLITE_TXN_WRITE) return std::nullopt;
  if (core->count_commits() != commits_) return std::nullopt;
  ++layer_state().side_connection_reads_taken;
  return read;
}

}  // namespace kestrine::dao
