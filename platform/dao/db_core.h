#pragma once
// Internal: the engine connection behind a Database and its recordsets.
#include <sqlite3.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/background_work.h"
#include "dao/dao_value.h"
#include "dao/file/database_lock.h"
#include "dao/engine_connection.h"
#include "dao/jet_sql/jet_translate.h"

namespace kestrine::dao::detail {

class CommitWatch;
class RowPrefetch;

struct ColumnInfo {
  std::string name;
  JetType type = JetType::Double;
  int size = 0;
  bool counter = false;  // a Long the layer numbers
};

struct TableInfo {
  std::string name;  // as stored
  std::vector<ColumnInfo> columns;
  int counter = -1;  // index of the counter column
  // The connection's own (a copy made on a read-only file): in memory, not in the file.
  bool own = false;
  int find(std::string_view column) const;
};

// Resets a cached statement when it leaves scope, so that no statement stays
// active between calls (a DROP TABLE must never find one running).
class StmtUse {
 public:
  // `keep_bindings` for statements whose every parameter is bound before each step.
  explicit StmtUse(sqlite3_stmt* s, bool keep_bindings = false) : s_(s), clear_(!keep_bindings) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    if (clear_) sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
  bool clear_;
};

void bind_value(sqlite3_stmt* s, int index, const Value& v);
void bind_with(sqlite3_stmt* s, int index, const Value& v, sqlite3_destructor_type keep);
// Binds texts and bytes without a copy: `v` must stay as it is until the statement
// has been stepped and reset. Numbers, the most of a reading row, bind here directly.
inline void bind_value_in_place(sqlite3_stmt* s, int index, const Value& v) {
  switch (v.kind()) {
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Date:
      sqlite3_bind_double(s, index, v.real_unchecked());
      break;
    case ValueKind::Boolean:
    case ValueKind::Long:
      sqlite3_bind_int64(s, index, v.integer_unchecked());
      break;
    default:
      bind_with(s, index, v, SQLITE_STATIC);
      break;
  }
}
Value read_value(sqlite3_stmt* s, int column, JetType type, bool typed);
// The engine's value `v` of a typed number column as read_value reads it (a Yes/No field is
// never Null: a row written without it, or by an older file, reads No), without a Value.
inline Number number_of(sqlite3_value* v, JetType type) {
  if (sqlite3_value_type(v) == SQLITE_NULL)
    return type == JetType::Boolean ? Number{ValueKind::Boolean, 0, 0.0} : Number{};
  switch (type) {
    case JetType::Boolean:
      return {ValueKind::Boolean, sqlite3_value_int64(v) != 0 ? -1 : 0, 0.0};
    case JetType::Single:
      return {ValueKind::Single, 0, static_cast<float>(sqlite3_value_double(v))};
    case JetType::Double:
    case JetType::Currency:
      return {ValueKind::Double, 0, sqlite3_value_double(v)};
    case JetType::Date:
      return {ValueKind::Date, 0, sqlite3_value_double(v)};
    default:  // Byte, Integer, Long
      return {ValueKind::Long, static_cast<std::int64_t>(sqlite3_value_int64(v)), 0.0};
  }
}
// number_of a statement's column: one look-up of the column for its type and its number
// (the connection is used by one thread at a time, so its unprotected value may be read).
inline Number read_number(sqlite3_stmt* s, int column, JetType type) {
  return number_of(sqlite3_column_value(s, column), type);
}
// read_value of a typed column into `out`, keeping out's storage: a number, the most of
// a reading row, is stored without a value built, moved and destroyed on the way; a text
// or a blob is copied into the storage `out` holds already.
inline void read_value_into(Value& out, sqlite3_stmt* s, int column, JetType type) {
  if (is_number_type(type)) {
    out.assign_keeping_storage(Value(read_number(s, column, type)));
  } else if (sqlite3_column_type(s, column) == SQLITE_NULL) {
    out.assign_keeping_storage(Value());
  } else if (type == JetType::Text || type == JetType::Memo) {
    const unsigned char* p = sqlite3_column_text(s, column);
    out.assign_text({reinterpret_cast<const char*>(p),
                     static_cast<std::size_t>(sqlite3_column_bytes(s, column))});
  } else {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, column));
    out.assign_bytes(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
  }
}
const char* column_decl(const ColumnInfo& c);

class DbCore : public jet::SchemaLookup {
 public:
  DbCore(sqlite3* db, std::filesystem::path path, bool read_only);
  ~DbCore() override;

  sqlite3* db() const;
  const std::filesystem::path& path() const { return path_; }
  bool open() const { return db_ != nullptr; }
  // Closes the connection in any case; throws afterwards when a write batch could not
  // be committed (its rows are then lost): the one still open, or one lost earlier.
  void close();
  // Keeps the hold on the file until the connection closes.
  void hold(DatabaseLock lock) {
    lock_ = std::move(lock);
    held_at_serial_ = txn_serial_;
  }

  sqlite3_stmt* statement(const std::string& sql);
  // Changes whenever cached statements are finalised, so that a holder of a
  // statement pointer knows to look it up again.
  std::uint64_t statement_generation() const { return stmt_generation_; }
  // The recordset whose row the bindings of a cached INSERT hold, and that INSERT: a
  // recordset adding rows leaves a column Null from one row to the next unbound only
  // while no other recordset has bound that statement since (see Recordset::Update).
  const void* insert_binder = nullptr;
  sqlite3_stmt* insert_bound = nullptr;
  // Frees cached statements; only at the start of a call of the layer's interface.
  void trim_statements();
  [[noreturn]] void fail(int rc) const;
  void check(int rc) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) fail(rc);
  }
  void exec(const std::string& sql);
  // Runs a statement with bound values; returns the rows changed.
  long run(const std::string& sql, const std::vector<Value>& params);

  // Translation with the layer's schema knowledge, cached for repeated texts.
  const jet::Translation& translate(std::string_view jet_sql);
  // Criteria over the columns of `table` in the engine's SQL, cached for repeated texts
  // as the translations are: a search repeated per row translates its text once.
  std::string translate_criteria(std::string_view table, std::string_view criteria);

  // What a row read now is read against: valid (`changes` >= 0) only inside a read
  // transaction, which fixes what the file holds for this connection. While `unchanged`
  // holds for a stamp, no write of this connection, no end of that transaction and no
  // rollback to a savepoint has come since, so a row read then is still as stored.
  struct ReadStamp {
    std::uint64_t serial = 0;
    std::int64_t changes = -1;
  };
  ReadStamp read_stamp() const {
    if (!db_ || sqlite3_txn_state(db_, "main") == SQLITE_TXN_NONE) return {};
    return {txn_serial_, sqlite3_total_changes64(db_)};
  }
  bool unchanged(const ReadStamp& s) const {
    return s.changes >= 0 && s.serial == txn_serial_ && db_ &&
           sqlite3_total_changes64(db_) == s.changes &&
           sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE;
  }

  // Schema: nullptr when the table does not exist.
  std::shared_ptr<const TableInfo> table(std::string_view name);
  void schema_changed();
  std::vector<std::string> table_names();
  bool is_view(std::string_view name);
  bool holds_own_table(std::string_view name) const;

  // Data definition, each whole or not at all.
  // `key_column`, where given, is a Long that keys the rows (the engine's row number).
  void create_table(const std::string& name, const std::vector<jet::ColumnDef>& columns,
                    int key_column = -1, bool own = false);
  void add_column(const std::string& table, const jet::ColumnDef& column);
  void drop_column(const std::string& table, const std::string& column);
  void drop_table(const std::string& table);
  void rename_table(const std::string& from, const std::string& to);
  // `counter_as_key`: a copied counter keys the new table's rows, as it keyed the source's
  // (only for a select of one table's rows, whose counter values cannot repeat). On a
  // read-only file the copy is the connection's own, its rows as copied (see
  // Database::Execute).
  void select_into(const std::string& target, const std::string& select_sql,
                   const std::vector<Value>& params, bool counter_as_key = false);

  // Transactions. Outside a caller's transaction every write commits when it returns,
  // except inside a bulk scope: there rows go into a write batch, a transaction the
  // layer opens itself and commits every `bulk_rows` rows and when the scope ends.
  void begin_trans();
  void commit_trans();
  void rollback();
  int trans_depth() const { return depth_; }
  void begin_bulk(int rows_per_commit);
  void end_bulk();
  bool in_bulk() const { return bulk_depth_ > 0; }
  void before_write();
  // After a statement that wrote `rows` rows.
  void after_write(int rows = 1);
  void flush();
  // Rolls the batch back (when its commit cannot be made).
  void drop_batch();
  // Commits the batch and writes the write-ahead journal back into the file, so that
  // the file alone holds everything (before it is copied).
  void checkpoint();
  // While held, commits leave the write-ahead journal as it is (see CheckpointHold);
  // when the last hold ends, the engine's own checkpoint at commit is back as it was and
  // a checkpoint of what the held commits wrote is due.
  void hold_checkpoint();
  void release_checkpoint_hold();
  // The due checkpoint, passive, when no hold and no transaction is open and none is
  // under way; true when it ran or started. A transaction open now leaves it due for the
  // next call. Where the engine has its locks for threads it runs on a connection of its
  // own on a thread of its own, so that the window goes on while the pages are written
  // back; commits meanwhile stay in the journal for a later checkpoint.
  bool checkpoint_if_due();
  bool checkpoint_due() const { return checkpoint_due_; }
  // Collects the checkpoint checkpoint_if_due started, waiting for it when `wait`, and
  // raises its failure; false while it is still under way.
  bool side_checkpoint_done(bool wait);
  bool read_only() const { return read_only_; }
  // Journal the connection runs with ("wal", or "delete" where the write-ahead
  // journal cannot work).
  const std::string& journal_mode() const { return journal_mode_; }
  // Commits the write batches of other connections to the same file, so that what
  // they wrote is there to read here.
  void sync_peers();

  // Where statements of this connection may be read on a side connection now (see
  // dao/recordset/side_connection_reads.h, rule 1): the count of the file's commits by every
  // connection but the count's own, -1 where they may not.
  std::int64_t commits_before_side_reads();
  // The count now, where rows may be prefetched for this connection; -1 otherwise.
  std::int64_t count_commits();
  const FileIdentity& file_identity() const { return file_identity_; }

  // The side connections of this one that prefetch the next rows of a walk, a batch each at
  // once (see RowPrefetch), made when first asked for. None where no rows are prefetched
  // this connection's: an engine built without its locks for threads, a connection without
  // the write-ahead journal (whose readers wait on each other) or one that does not hold
  // the file for writing, so that another program of ours could commit between what it
  // reads and what a side connection reads.
  std::vector<std::unique_ptr<RowPrefetch>>& prefetches();
  // Those made so far.
  std::vector<std::unique_ptr<RowPrefetch>>& prefetches_made() { return prefetches_; }
  // Inside a read transaction begun by begin_trans that has written nothing, begun after
  // the file came to be held for writing, with no commit to the file by any connection of
  // this program since it began, nor by any other seen since.
  bool reads_as_committed() const;
  // reads_as_committed, and no commit to the file since the transaction began by any
  // other connection, of this program or another: what a side connection of this one has
  // read since that began is what this one reads (see row_prefetch.h). Once a commit has
  // come, both are false for the rest of the transaction.
  bool prefetch_reads_as_own();

  // Next counter value of a table, reserved so that it is never handed out twice.
  std::int64_t reserve_counter(const TableInfo& t);
  // A recordset stored a row with the counter value `key` (its table numbers on
  // from the highest value stored).
  void counter_stored(const TableInfo& t, std::int64_t key);

  // jet::SchemaLookup
  std::vector<jet::ColumnDef> table_columns(std::string_view table) override;
  std::vector<std::string> result_columns(const std::string& engine_select) override;

 private:
  class Savepoint;
  // Finalises every cached statement.
  void release_statements();
  void ensure_catalogue();
  void choose_journal();
  void leave_journal();
  int schema_version();
  void check_schema();
  bool unchanged_schema() const;

  sqlite3* db_;
  std::filesystem::path path_;
  std::unordered_map<std::string, sqlite3_stmt*> stmts_;
  std::unordered_map<std::string, std::shared_ptr<TableInfo>> tables_;
  // The connection's own tables by their names in lower case, with their columns: the
  // file's catalogue of types cannot be written for them.
  std::map<std::string, TableInfo> own_tables_;
  // Looked up by the caller's text as it comes, without a copy.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, jet::Translation, TextHash, std::equal_to<>> translations_;
  // By the table's name in lower case, a NUL, and the criteria.
  std::unordered_map<std::string, std::string> criteria_translations_;
  // Where a table's number sits in sqlite_sequence, what it was when last seen and
  // the highest number handed out. While `counters_current_` holds, no statement but
  // the recordsets' own inserts has run since the numbers were last written inside
  // this write transaction, so the seen numbers are the stored ones and further
  // numbers can be handed out without a statement; they are written before anything
  // else runs (settle_counters).
  struct CounterHint {
    std::int64_t row = 0;
    std::int64_t seq = 0;
    std::int64_t reserved = 0;
  };
  void settle_counters();
  void forget_counters();
  void before_statement() {
    if (counters_current_) settle_counters();
  }
  std::unordered_map<std::string, CounterHint> counter_hints_;
  bool counters_current_ = false;
  sqlite3_stmt* counter_stmt_ = nullptr;
  std::uint64_t counter_generation_ = 0;
  std::uint64_t stmt_generation_ = 0;
  // Counts the starts and ends of transactions, rollbacks to savepoints and changes of
  // the schema made through this connection (see ReadStamp).
  std::uint64_t txn_serial_ = 0;
  void transaction_changed() {
    ++txn_serial_;
    commits_at_serial_ = commits_->load();
  }
  int known_schema_ = -1;
  // The schema version was read inside the read transaction of this stamp: it cannot
  // have changed while the stamp's transaction lasts (DDL here bumps the serial).
  ReadStamp schema_stamp_;
  int depth_ = 0;
  bool batch_ = false;
  int batch_rows_ = 0;
  int bulk_depth_ = 0;
  int bulk_limit_ = 0;
  bool read_only_ = false;
  bool has_catalogue_ = false;
  std::string journal_mode_;
  int checkpoint_holds_ = 0;
  int held_autocheckpoint_ = 0;  // the engine's setting the first hold found
  bool checkpoint_due_ = false;
  // The checkpoint under way on its own connection: the engine's result.
  base::Background<int> side_checkpoint_;
  // Waits for it where what follows writes the journal back itself, its failure left to that.
  void let_side_checkpoint_end() noexcept;
  int savepoint_seq_ = 0;
  DatabaseLock lock_;
  bool may_prefetch() const;
  std::vector<std::unique_ptr<RowPrefetch>> prefetches_;
  // Counts the commits to the file by other connections; made when first needed.
  std::unique_ptr<CommitWatch> commit_watch_;
  // Its count just before the transaction of `serial` began (-1: not counted, or others
  // have committed since).
  struct CommitMark {
    std::uint64_t serial = 0;
    std::int64_t count = -1;
  } commit_mark_;
  FileIdentity file_identity_;  // of the file as the connection was opened
  // The program's commits to the file, and their count when txn_serial_ last changed.
  std::shared_ptr<std::atomic<std::uint64_t>> commits_;
  std::uint64_t commits_at_serial_ = 0;
  // txn_serial_ when the file came to be held (a transaction open then began before).
  std::uint64_t held_at_serial_ = 0;
  // The last failed commit of a write batch, and the failure of one that was rolled back
  // (until the close reports it).
  std::exception_ptr batch_failure_;
  std::exception_ptr lost_batch_;
};

// How long a statement waits for a file another connection holds for a moment.
inline constexpr int kBusyWaitMs = 5000;

// The layer's error for the engine's failure `rc` on connection `db` (null when there is
// none) of the file at `path`. Touches nothing the layer shares.
[[noreturn]] void raise_engine_error(sqlite3* db, int rc, const std::filesystem::path& path);

// Name of the layer's own table that keeps each column's type and size.
inline constexpr const char* kCatalogueTable = "~Kestrine Field Types";
// How the catalogue marks a counter; files already written hold it.
inline constexpr int kCatalogueCounterCode = 101;

}  // namespace kestrine::dao::detail
