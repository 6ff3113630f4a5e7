#include "dao/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/background_work.h"
#include "base/file_access.h"
#include "base/text.h"
#include "dao/dao_error.h"
#include "dao/db_core.h"
#include "dao/engine_connection.h"
#include "dao/layer_state.h"
#include "dao/recordset/recordset_impl.h"

namespace kestrine::dao {

using detail::Connection;
using detail::DbCore;
using detail::open_connection;
using detail::open_side_connection;
using detail::prepare_side_statement;
using detail::set_up_engine;
using detail::Statement;

namespace {

std::shared_ptr<DbCore> connect(const std::filesystem::path& path, bool create = false,
                                bool want_read_only = false) {
  // A file the user may not write opens read-only: it reads as any other and every
  // write fails with the read-only error.
  const bool read_only = !create && (want_read_only || !base::may_write(path));
  const int flags =
      read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  Connection db = open_connection(path, flags);
  // Reading rows are wide (a kilobyte and more): larger pages hold several each, so
  // bulk imports split and write fewer pages. Only a new, empty file takes it.
  if (create) sqlite3_exec(db.get(), "PRAGMA page_size = 16384", nullptr, nullptr, nullptr);
  auto core = std::make_shared<DbCore>(db.get(), path, read_only);
  db.release();
  return core;
}

// The engine's quick check of the file on a read-only connection of its own, outside the
// layer's shared state (its registry of connections, the statement last run), so that
// it may run on any thread.
std::vector<std::string> quick_check(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    raise(err::FileNotFound, "Could not find file '" + path.string() + "'.");
  Connection db = open_side_connection(path, SQLITE_OPEN_READONLY);
  const Statement s = prepare_side_statement(db.get(), "PRAGMA quick_check(20)", path);
  std::vector<std::string> problems;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    // A row may hold several findings, one a line, under a heading of the schema.
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    std::string_view text = t ? reinterpret_cast<const char*>(t) : "";
    while (!text.empty()) {
      const size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = text.substr(0, end);
      if (!line.empty() && line.rfind("***", 0) != 0 && problems.size() < 20)
        problems.emplace_back(line);
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }
  // Damage can stop the check itself: that is its finding too.
  if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
    problems.emplace_back(sqlite3_errmsg(db.get()));
  else if (rc != SQLITE_DONE)
    detail::raise_engine_error(db.get(), rc, path);
  if (problems.size() == 1 && problems[0] == "ok") problems.clear();
  return problems;
}

// The files the engine keeps beside a database: its journals and the write-ahead index.
constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-shm", "-journal"};

void remove_side_files(const std::filesystem::path& path) {
  std::error_code ec;
  for (const char* side : kSideFiles) {
    std::filesystem::path p = path;
    p += side;
    std::filesystem::remove(p, ec);
  }
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<DbCore> core) : core_(std::move(core)) {
  tabledefs_.core_ = core_;
  querydefs_.core_ = core_;
}

Database Database::Create(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    raise(err::DatabaseExists, "Database '" + path.string() + "' already exists.");
  // Side files without their database are left from a file deleted or renamed while a
  // program had it open: the engine would take their rows into the new file.
  remove_side_files(path);
  try {
    Database d(connect(path, true));
    d.tabledefs_.Refresh();
    d.querydefs_.Refresh();
    return d;
  } catch (...) {
    // The connection is closed by now; the file it began is not left half-made.
    DeleteDatabaseFile(path);
    throw;
  }
}

void Database::DeleteDatabaseFile(const std::filesystem::path& path) {
  remove_side_files(path);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

bool Database::HasSideFiles(const std::filesystem::path& path) {
  std::error_code ec;
  for (const char* side : kSideFiles) {
    std::filesystem::path p = path;
    p += side;
    if (std::filesystem::exists(p, ec)) return true;
  }
  return false;
}

bool Database::KeepsWriteAheadJournal(const std::filesystem::path& path) {
  return detail::in_write_ahead_mode(path);
}

std::vector<std::string> Database::CheckFile(const std::filesystem::path& path) {
  return quick_check(path);
}

bool Database::ConnectionsRunOnThreads() { return sqlite3_threadsafe() != 0; }

base::Background<std::vector<std::string>> Database::CheckFileInBackground(
    const std::filesystem::path& path) {
  set_up_engine();
  // An engine built without its locks has one thread: the check then runs when asked.
  if (ConnectionsRunOnThreads())
    return base::start_in_background([path] { return quick_check(path); });
  return base::run_when_asked([path] { return quick_check(path); });
}

Database Database::Open(const std::filesystem::path& path, bool read_only) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    raise(err::FileNotFound, "Could not find file '" + path.string() + "'.");
  Database d(connect(path, false, read_only));
  d.tabledefs_.Refresh();
  d.querydefs_.Refresh();
  return d;
}

void Database::CheckpointFile(const std::filesystem::path& path) {
  if (detail::journal_holds_nothing(path)) return;
  auto core = connect(path);
  core->checkpoint();
  core->close();
}

namespace {
// While the compaction writes its copy, the pages written so far are handed to the disk
// every few milliseconds, so that the copy's sync at its end (which the copy needs
// before it may take the file's place) waits for the last pages only, not for the whole
// file. It only starts the writing: what reaches the disk and when it must is the
// engine's sync. Its own descriptor of the copy is closed only after the engine has
// closed the copy, so that it drops none of the engine's locks on it.
class WriteBehind {
 public:
  explicit WriteBehind(std::filesystem::path target) : target_(std::move(target)) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Without a thread the copy is written as the engine writes it.
    }
  }
  ~WriteBehind() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    woken_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!woken_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; })) {
      lock.unlock();
      if (fd_ < 0) fd_ = open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd_ >= 0) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
      lock.lock();
    }
  }
  const std::filesystem::path target_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool stop_ = false;
  int fd_ = -1;
  std::thread thread_;
};

// Writes the compacted copy of the file `db` is open on; the target is removed when the
// copy fails.
void vacuum_into(sqlite3* db, const std::filesystem::path& source,
                 const std::filesystem::path& target) {
  WriteBehind write_behind(target);
  const Statement s = prepare_side_statement(db, "VACUUM INTO ?1", source);
  const std::string t = target.string();
  sqlite3_bind_text(s.get(), 1, t.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) {
    std::error_code ec;
    std::filesystem::remove(target, ec);  // nothing half-written stays behind
    detail::raise_engine_error(db, rc, source);
  }
}
}  // namespace

void Database::CompactDatabase(const std::filesystem::path& source,
                               const std::filesystem::path& target, bool as_it_stands) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    raise(err::FileNotFound, "Could not find file '" + source.string() + "'.");
  if (std::filesystem::exists(target, ec))
    raise(err::DatabaseExists, "Database '" + target.string() + "' already exists.");
  if (as_it_stands) {
    // A writable connection, though nothing is written through it: the engine keeps
    // the rows' own numbers in the copy only for a source it could write.
    Connection db = open_side_connection(source, SQLITE_OPEN_READWRITE);
    vacuum_into(db.get(), source, target);
    return;
  }
  auto core = connect(source);
  core->checkpoint();
  vacuum_into(core->db(), source, target);
}

bool Database::IsOpen() const { return core_ && core_->open(); }

const std::filesystem::path& Database::Name() const { return core().path(); }

DbCore& Database::core() const {
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  return *core_;
}

void Database::Close() {
  if (core_) core_->close();
}

void Database::Hold(DatabaseLock lock) {
  // A file made or put in place after the hold was taken is held from now on.
  lock.follow_file();
  core().hold(std::move(lock));
}

void Database::Execute(std::string_view sql, const std::vector<Value>& params) {
  run_statement(sql, params, false);
}

void Database::ExecuteKeyedCopy(std::string_view sql, const std::vector<Value>& params) {
  run_statement(sql, params, true);
}

void Database::run_statement(std::string_view sql, const std::vector<Value>& params,
                             bool keyed_copy) {
  layer_state().current_sql.assign(sql);
  DbCore& c = core();
  c.trim_statements();
  c.sync_peers();
  c.flush();
  using K = jet::StatementKind;
  const jet::Translation& cached = c.translate(sql);
  records_affected_ = 0;
  // Rows are written straight from the cached translation: running them changes no
  // schema, so the cache stays as it is.
  if (cached.kind == K::Insert || cached.kind == K::Update || cached.kind == K::Delete) {
    records_affected_ = c.run(cached.sql, params);
    return;
  }
  // Copy: executing DDL clears the translation cache the reference points into.
  const jet::Translation tr = cached;
  switch (tr.kind) {
    case K::Select:
      raise(3065, "Cannot execute a select query.");
    case K::SelectInto:
      // A saved query may repeat a row's key (a join, a union): only a table's rows keep theirs.
      c.select_into(tr.table, tr.sql, params,
                    keyed_copy && tr.shape.updatable && !c.is_view(tr.shape.table));
      break;
    case K::CreateTable:
      c.create_table(tr.table, tr.columns);
      break;
    case K::AlterAddColumn:
      for (const auto& col : tr.columns) c.add_column(tr.table, col);
      break;
    case K::AlterDropColumn:
      c.drop_column(tr.table, tr.column);
      break;
    case K::DropTable:
      c.drop_table(tr.table);
      break;
    case K::CreateIndex:
      if (!c.table(tr.table))
        raise(err::InputTableNotFound,
              "Could not find the input table or query '" + tr.table + "'.");
      c.run(tr.sql, params);
      c.schema_changed();
      break;
    case K::DropIndex:
      c.run(tr.sql, params);
      c.schema_changed();
      break;
    case K::Insert:
    case K::Update:
    case K::Delete:
      break;  // run above
  }
  if (tr.kind == K::SelectInto) records_affected_ = static_cast<long>(sqlite3_changes(c.db()));
}

Recordset Database::OpenRecordset(std::string_view source, const std::vector<Value>& params) {
  return OpenRecordset(source, RecordsetType::Dynaset, params);
}

Recordset Database::OpenRecordset(std::string_view source, RecordsetType type,
                                  const std::vector<Value>& params) {
  layer_state().current_sql = std::string(source);
  DbCore& c = core();
  c.trim_statements();
  c.sync_peers();
  return Recordset(detail::open_recordset(core_, std::string(source), params, type));
}

TableDefs& Database::GetTableDefs() {
  core();
  return tabledefs_;
}

QueryDefs& Database::GetQueryDefs() {
  core();
  return querydefs_;
}

void Database::BeginTrans() { core().begin_trans(); }
void Database::CommitTrans() { core().commit_trans(); }
void Database::Rollback() { core().rollback(); }
void Database::Flush() { core().flush(); }
void Database::Checkpoint() { core().checkpoint(); }

void Database::CheckpointWhenIdle() {
  if (core_ && core_->open()) core_->checkpoint_if_due();
}

void Database::AwaitCheckpoint() {
  if (core_ && core_->open()) core_->side_checkpoint_done(true);
}

bool Database::CheckpointDue() const { return core_ && core_->open() && core_->checkpoint_due(); }

CheckpointHold::CheckpointHold(Database& db) : core_(db.core_handle()) { core_->hold_checkpoint(); }

CheckpointHold::~CheckpointHold() { core_->release_checkpoint_hold(); }
bool Database::ReadOnly() const { return core().read_only(); }

bool Database::HoldsUncommittedWrites() const {
  return sqlite3_txn_state(core().db(), nullptr) == SQLITE_TXN_WRITE;
}

bool Database::IsRowKey(std::string_view table, std::string_view column) {
  DbCore& c = core();
  const auto t = c.table(table);
  if (!t || t->find(column) < 0) return false;
  // The engine's row key is the one column of an integer primary key, declared INTEGER.
  detail::StmtUse s(c.statement("SELECT name, type FROM pragma_table_info(?1, ?2) WHERE pk > 0"));
  sqlite3_bind_text(s.get(), 1, t->name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.get(), 2, t->own ? "temp" : "main", -1, SQLITE_STATIC);
  int keys = 0;
  bool named = false;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    ++keys;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    named = name && type && base::equal_ignoring_ascii_case(name, column) &&
            base::equal_ignoring_ascii_case(type, "INTEGER");
  }
  if (rc != SQLITE_DONE) c.fail(rc);
  return keys == 1 && named;
}

bool Database::HoldsOwnTable(std::string_view table) const { return core().holds_own_table(table); }

std::string Database::Version() const {
  core();
  return std::string("SQLite ") + sqlite3_libversion();
}

std::vector<std::string> Database::QueryPlan(std::string_view sql) {
  layer_state().current_sql = std::string(sql);
  DbCore& c = core();
  const jet::Translation tr = c.translate(sql);
  std::vector<std::string> lines;
  detail::StmtUse s(c.statement("EXPLAIN QUERY PLAN " + tr.sql));
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    int detail_col = sqlite3_column_count(s.get()) - 1;  // the "detail" column is last
    const unsigned char* d = sqlite3_column_text(s.get(), detail_col);
    lines.emplace_back(d ? reinterpret_cast<const char*>(d) : "");
  }
  if (rc != SQLITE_DONE) c.fail(rc);
  return lines;
}

}  // namespace kestrine::dao
