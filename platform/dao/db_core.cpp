#include "dao/db_core.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>

#include "base/background_work.h"
#include "base/file_access.h"
#include "dao/dao_error.h"
#include "dao/jet_sql/jet_functions.h"
#include "dao/jet_sql/jet_tokens.h"
#include "dao/file/open_database_files.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao::detail {

using jet::iequals;
using jet::lower;
using jet::quote_identifier;

namespace {

// Open connections, so that one can commit the write batches of the others on the
// same file before it reads or writes there.
std::mutex registry_mutex;
// Never destroyed: a connection kept by another static object (a program-wide
// recordset) closes at exit, possibly after this file's statics would be gone.
std::vector<DbCore*>& registry() {
  static auto* cores = new std::vector<DbCore*>();
  return *cores;
}

constexpr const char* kReadOnlyText = "Cannot update. Database or object is read-only.";

}  // namespace

int TableInfo::find(std::string_view column) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (iequals(columns[i].name, column)) return static_cast<int>(i);
  return -1;
}

namespace {
// Texts go in with their terminator known (length -1) unless they hold a NUL: the
// engine then need not copy them again to measure them for the size checks.
int text_length(const std::string& t) {
  return std::memchr(t.data(), 0, t.size()) ? static_cast<int>(t.size()) : -1;
}
}  // namespace

void bind_with(sqlite3_stmt* s, int index, const Value& v, sqlite3_destructor_type keep) {
  switch (v.kind()) {
    case ValueKind::Null:
      sqlite3_bind_null(s, index);
      break;
    case ValueKind::Boolean:
    case ValueKind::Long:
      sqlite3_bind_int64(s, index, v.integer_unchecked());
      break;
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Date:
      sqlite3_bind_double(s, index, v.real_unchecked());
      break;
    case ValueKind::Text: {
      const std::string& t = *v.text_ptr();
      sqlite3_bind_text(s, index, t.c_str(), text_length(t), keep);
      break;
    }
    case ValueKind::Binary: {
      const Bytes& b = v.as_bytes();
      sqlite3_bind_blob(s, index, b.empty() ? "" : reinterpret_cast<const void*>(b.data()),
                        static_cast<int>(b.size()), keep);
      break;
    }
  }
}

void bind_value(sqlite3_stmt* s, int index, const Value& v) {
  bind_with(s, index, v, SQLITE_TRANSIENT);
}

Value read_value(sqlite3_stmt* s, int c, JetType type, bool typed) {
  Value v;
  if (typed) {
    read_value_into(v, s, c, type);
    return v;
  }
  // As stored: a text or a blob reads as a column of that kind would.
  switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(s, c));
    case SQLITE_TEXT:
      read_value_into(v, s, c, JetType::Memo);
      return v;
    default:  // a Null or a blob
      read_value_into(v, s, c, JetType::LongBinary);
      return v;
  }
}

const char* column_decl(const ColumnInfo& c) {
  if (c.counter) return "INTEGER PRIMARY KEY AUTOINCREMENT";
  switch (c.type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
      return "INTEGER";
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency:
    case JetType::Date:
      return "REAL";
    case JetType::Text:
    case JetType::Memo:
      return "TEXT COLLATE NOCASE";
    case JetType::Binary:
    case JetType::LongBinary:
      return "BLOB";
  }
  return "";
}

namespace {
ColumnInfo column_of(const jet::ColumnDef& c) { return {c.name, c.type, c.size, c.counter}; }

std::string column_sql(const ColumnInfo& c) {
  std::string s = quote_identifier(c.name) + " " + column_decl(c);
  // Sizes hold for every way a row is written, also INSERT ... SELECT.
  if (c.type == JetType::Text)
    s += " CHECK (length(" + quote_identifier(c.name) + ") <= " + std::to_string(c.size) + ")";
  // A Yes/No field left out of an insert holds No.
  if (c.type == JetType::Boolean && !c.counter) s += " DEFAULT 0";
  return s;
}

JetType type_from_decl(const std::string& decl) {
  std::string d = jet::upper(decl);
  if (d.find("INT") != std::string::npos) return JetType::Long;
  if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
      d.find("CLOB") != std::string::npos)
    return JetType::Text;
  if (d.find("BLOB") != std::string::npos) return JetType::LongBinary;
  return JetType::Double;
}
// For its lifetime, the connection (none: nothing is done) runs `during`, and runs
// `after` at its end, on errors too.
class PragmaScope {
 public:
  PragmaScope(sqlite3* db, const char* during, const char* after) : db_(db), after_(after) {
    if (db_) sqlite3_exec(db_, during, nullptr, nullptr, nullptr);
  }
  ~PragmaScope() {
    if (db_) sqlite3_exec(db_, after_, nullptr, nullptr, nullptr);
  }
  PragmaScope(const PragmaScope&) = delete;
  PragmaScope& operator=(const PragmaScope&) = delete;

 private:
  sqlite3* db_;
  const char* after_;
};

// A connection built to overwrite every freed page with zeros leaves the pages it frees
// as they are, and overwrites only what it writes anyway.
PragmaScope fast_secure_delete(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  bool on = false;
  if (sqlite3_prepare_v2(db, "PRAGMA secure_delete", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    on = sqlite3_column_int(s, 0) == 1;
  sqlite3_finalize(s);
  return {on ? db : nullptr, "PRAGMA secure_delete = FAST", "PRAGMA secure_delete = ON"};
}

// When `on`, statements the connection prepares leave CHECK constraints untested.
// Turning the flag either way makes the engine prepare its cached statements afresh, so
// none keeps the other setting.
PragmaScope unchecked_copy(sqlite3* db, bool on) {
  return {on ? db : nullptr, "PRAGMA ignore_check_constraints = 1",
          "PRAGMA ignore_check_constraints = 0"};
}

// Whether `definition` (a table's CREATE TABLE text) declares `column` exactly as a
// text column of `size` is declared here, its length CHECK included.
bool declares_column(const std::string& definition, const std::string& column, int size) {
  const std::string wanted = column_sql(ColumnInfo{column, JetType::Text, size, false});
  for (size_t at = definition.find(wanted); at != std::string::npos;
       at = definition.find(wanted, at + 1)) {
    const size_t end = at + wanted.size();
    const bool starts = (at >= 1 && definition[at - 1] == '(') ||
                        (at >= 2 && definition.compare(at - 2, 2, ", ") == 0);
    const bool ends = end < definition.size() && (definition[end] == ',' || definition[end] == ')');
    if (starts && ends) return true;
  }
  return false;
}

// A text column copied by SELECT ... INTO, and the column of the table it is read from.
struct CheckedSource {
  std::string table, column;
  int size = 0;
};
}  // namespace

// A savepoint that rolls back unless released: multi-step changes are whole or absent.
class DbCore::Savepoint {
 public:
  explicit Savepoint(DbCore& core)
      : core_(core), name_("dao_step_" + std::to_string(++core.savepoint_seq_)) {
    core_.exec("SAVEPOINT " + name_);
  }
  ~Savepoint() {
    if (!done_ && core_.db_) {
      core_.forget_counters();  // what the rollback undoes is read anew
      core_.transaction_changed();
      sqlite3_exec(core_.db_, ("ROLLBACK TO " + name_).c_str(), nullptr, nullptr, nullptr);
      sqlite3_exec(core_.db_, ("RELEASE " + name_).c_str(), nullptr, nullptr, nullptr);
    }
  }
  void release() {
    core_.exec("RELEASE " + name_);
    done_ = true;
  }

 private:
  DbCore& core_;
  std::string name_;
  bool done_ = false;
};

DbCore::DbCore(sqlite3* db, std::filesystem::path path, bool read_only)
    : db_(db), path_(std::move(path)), read_only_(read_only) {
  // Double-quoted texts are names only, never literals by fallback: a misspelt
  // field must fail, not compare with its own name.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  if (const char* file = sqlite3_db_filename(db_, "main"); file && *file)
    file_identity_ = identity_of(file);
  commits_ = commit_count(file_identity_);
  commits_at_serial_ = commits_->load();
  // Temporary sorts and key sets stay in memory. The page cache keeps the engine's
  // default size: a large one is never recycled while a file grows, so every page
  // written is fresh memory the kernel must fault in and clear, which cost bulk
  // writes more than half their speed. With the write-ahead journal a spill of the
  // cache in mid-transaction appends to the journal without a sync, so a small cache
  // costs no extra sync either.
  try {
    exec("PRAGMA temp_store = MEMORY");
    choose_journal();
    jet::register_functions(db_);
    // The engine ends a transaction by itself on some errors: rows read in it may be
    // out of date from then on.
    sqlite3_rollback_hook(
        db_, [](void* core) { static_cast<DbCore*>(core)->transaction_changed(); }, this);
    // Counted before the commit is made: a reader that compares counts errs on the side of
    // a commit.
    sqlite3_commit_hook(
        db_,
        [](void* count) {
          static_cast<std::atomic<std::uint64_t>*>(count)->fetch_add(1);
          return 0;
        },
        commits_.get());
    ensure_catalogue();
  } catch (...) {
    // The connection stays with the caller, who closes it: statements prepared here
    // must go first, or the close leaves the connection and its memory behind.
    release_statements();
    db_ = nullptr;
    throw;
  }
  std::lock_guard lock(registry_mutex);
  registry().push_back(this);
}

DbCore::~DbCore() {
  try {
    close();
  } catch (const Error&) {
    // Closed all the same; only Close() can tell its caller what was lost.
  }
}

sqlite3* DbCore::db() const {
  if (!db_) raise(err::ObjectClosed, "Object invalid or no longer set.");
  return db_;
}

void DbCore::close() {
  if (!db_) return;
  // Closing goes on when the last batch cannot be committed: it is rolled back below
  // with the rest, and the caller hears of it once the file is closed.
  std::exception_ptr unsaved;
  try {
    flush();
  } catch (const Error&) {
    unsaved = std::current_exception();
  }
  if (!unsaved) unsaved = lost_batch_;
  lost_batch_ = nullptr;
  // The side connections go first: this one's close is then the file's last.
  let_side_checkpoint_end();
  prefetches_.clear();
  commit_watch_.reset();
  forget_counters();
  transaction_changed();
  while (depth_ > 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    depth_ = 0;
  }
  bulk_depth_ = 0;
  release_statements();
  leave_journal();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  checkpoint_due_ = false;  // the close wrote the journal back, as the engine does
  {
    std::lock_guard lock(registry_mutex);
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  // The hold on the file goes only once the engine has let go of it.
  lock_.release();
  if (unsaved) std::rethrow_exception(unsaved);
}

void DbCore::release_statements() {
  for (auto& [sql, s] : stmts_) sqlite3_finalize(s);
  stmts_.clear();
  ++stmt_generation_;
}

sqlite3_stmt* DbCore::statement(const std::string& sql) {
  before_statement();
  auto it = stmts_.find(sql);
  sqlite3_stmt* s = nullptr;
  if (it != stmts_.end()) {
    s = it->second;
  } else {
    int rc = sqlite3_prepare_v3(db(), sql.c_str(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    stmts_.emplace(sql, s);
  }
  // Whoever takes the statement may bind it: what the binder of an INSERT knows of its
  // bindings no longer holds (a new statement may also have the old one's address).
  if (s == insert_bound) insert_binder = nullptr;
  return s;
}

void DbCore::trim_statements() {
  // Criteria and statements built with literals make a new text each time; the cache
  // is emptied now and then, only between calls, when no statement is in use.
  if (stmts_.size() <= 400) return;
  for (auto& [k, v] : stmts_) sqlite3_finalize(v);
  stmts_.clear();
  ++stmt_generation_;
}

void DbCore::fail(int rc) const { raise_engine_error(db_, rc, path_); }

void raise_engine_error(sqlite3* db, int rc, const std::filesystem::path& path) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int ext = db ? sqlite3_extended_errcode(db) : rc;
  std::string desc;
  if (int n = jet::decode_function_error(msg, desc)) raise(n, desc);
  auto after = [&](const char* prefix) -> std::string {
    size_t p = msg.find(prefix);
    return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
  };
  if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
    raise(err::DuplicateKey,
          "The changes you requested to the table were not successful because they would create "
          "duplicate values in the index, primary key, or relationship.");
  if (ext == SQLITE_CONSTRAINT_CHECK)
    raise(err::FieldTooSmall,
          "The field is too small to accept the amount of data you attempted to add. "
          "Try inserting or pasting less data.");
  if (auto t = after("no such table: "); !t.empty())
    raise(err::InputTableNotFound, "Could not find the input table or query '" + t + "'.");
  if (auto c = after("no such column: "); !c.empty())
    raise(3061, "Unknown field name: '" + c + "'.");
  if (msg.find("syntax error") != std::string::npos ||
      msg.find("incomplete input") != std::string::npos)
    raise(err::SyntaxError, "Syntax error in SQL statement: " + msg);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) raise(3260, "Could not update; currently locked.");
  if (rc == SQLITE_NOTADB)
    raise(err::UnrecognisedFormat, "Unrecognized database format '" + path.string() + "'.");
  if (rc == SQLITE_FULL || (rc == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC))
    raise(err::DiskFull, "Not enough space on disk.");
  if (rc == SQLITE_READONLY) raise(err::ReadOnly, kReadOnlyText);
  raise(err::EngineError, msg);
}

void DbCore::exec(const std::string& sql) {
  before_statement();
  // Transactions begin and end here (and in the few raw rollbacks that say so).
  transaction_changed();
  char* e = nullptr;
  int rc = sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, &e);
  sqlite3_free(e);
  if (rc != SQLITE_OK) fail(rc);
}

long DbCore::run(const std::string& sql, const std::vector<Value>& params) {
  StmtUse s(statement(sql));
  int expected = sqlite3_bind_parameter_count(s.get());
  if (expected != static_cast<int>(params.size()))
    raise(3061, "Too few parameters. Expected " + std::to_string(expected) + ".");
  for (size_t i = 0; i < params.size(); ++i)
    bind_value(s.get(), static_cast<int>(i + 1), params[i]);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail(rc);
  return static_cast<long>(sqlite3_changes(db_));
}

int DbCore::schema_version() {
  StmtUse s(statement("PRAGMA schema_version"));
  sqlite3_step(s.get());
  return sqlite3_column_int(s.get(), 0);
}

void DbCore::check_schema() {
  // Inside one read transaction only this connection can change the schema, and its
  // own changes say so: the version read earlier in it still holds.
  if (known_schema_ >= 0 && unchanged_schema()) return;
  int v = schema_version();
  if (v != known_schema_) {
    tables_.clear();
    translations_.clear();
    criteria_translations_.clear();
    known_schema_ = v;
  }
  schema_stamp_ = read_stamp();
}

bool DbCore::unchanged_schema() const {
  return schema_stamp_.changes >= 0 && schema_stamp_.serial == txn_serial_ &&
         sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE;
}

void DbCore::schema_changed() {
  tables_.clear();
  translations_.clear();
  criteria_translations_.clear();
  known_schema_ = -1;
  transaction_changed();
}

const jet::Translation& DbCore::translate(std::string_view jet_sql) {
  check_schema();
  auto it = translations_.find(jet_sql);
  if (it != translations_.end()) return it->second;
  std::string text(jet_sql);
  jet::Translation t = jet::translate(text, this);
  if (translations_.size() > 1000) translations_.clear();
  return translations_.emplace(std::move(text), std::move(t)).first->second;
}

std::string DbCore::translate_criteria(std::string_view table, std::string_view criteria) {
  check_schema();
  std::string key = lower(table);
  key += '\0';
  key += criteria;
  if (auto it = criteria_translations_.find(key); it != criteria_translations_.end())
    return it->second;
  std::string text = jet::translate_expression(criteria, table_columns(table));
  if (criteria_translations_.size() > 1000) criteria_translations_.clear();
  criteria_translations_.emplace(std::move(key), text);
  return text;
}

void DbCore::ensure_catalogue() {
  if (read_only_) {
    // Nothing can be added to a read-only file: without the catalogue the types come
    // from the column declarations.
    StmtUse s(statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    sqlite3_bind_text(s.get(), 1, kCatalogueTable, -1, SQLITE_STATIC);
    has_catalogue_ = sqlite3_step(s.get()) == SQLITE_ROW;
    return;
  }
  has_catalogue_ = true;
  exec(std::string("CREATE TABLE IF NOT EXISTS ") + quote_identifier(kCatalogueTable) +
       " (TableName TEXT COLLATE NOCASE NOT NULL, FieldName TEXT COLLATE NOCASE NOT NULL, "
       "FieldType INTEGER NOT NULL, FieldSize INTEGER NOT NULL, PRIMARY KEY (TableName, "
       "FieldName))");
}

std::shared_ptr<const TableInfo> DbCore::table(std::string_view name) {
  check_schema();
  std::string key = lower(name);
  if (auto it = tables_.find(key); it != tables_.end()) return it->second;
  // The engine finds a connection's own table before the file's of that name.
  if (auto own = own_tables_.find(key); own != own_tables_.end())
    return tables_[key] = std::make_shared<TableInfo>(own->second);
  auto info = std::make_shared<TableInfo>();
  {
    StmtUse s(statement(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return nullptr;
    info->name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  }
  std::unordered_map<std::string, std::pair<int, int>> types;
  if (has_catalogue_) {
    StmtUse s(statement("SELECT FieldName, FieldType, FieldSize FROM " +
                        quote_identifier(kCatalogueTable) + " WHERE TableName = ?1"));
    sqlite3_bind_text(s.get(), 1, info->name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
      types[lower(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)))] = {
          sqlite3_column_int(s.get(), 1), sqlite3_column_int(s.get(), 2)};
  }
  {
    // Pragma texts cannot bind the table name; it goes in as a quoted literal.
    StmtUse s(statement("SELECT name, type, pk FROM pragma_table_info(" +
                        jet::quote_string(info->name) + ")"));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      ColumnInfo c;
      c.name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
      const unsigned char* decl = sqlite3_column_text(s.get(), 1);
      if (auto t = types.find(lower(c.name)); t != types.end()) {
        c.counter = t->second.first == kCatalogueCounterCode;
        c.type = c.counter ? JetType::Long : static_cast<JetType>(t->second.first);
        c.size = t->second.second;
      } else {
        c.type = type_from_decl(decl ? reinterpret_cast<const char*>(decl) : "");
        // An integer key of a file made elsewhere is numbered as a counter is.
        c.counter = c.type == JetType::Long && sqlite3_column_int(s.get(), 2) > 0;
        c.size = c.type == JetType::Text ? 255 : 0;
      }
      if (c.counter) info->counter = static_cast<int>(info->columns.size());
      info->columns.push_back(std::move(c));
    }
  }
  tables_[key] = info;
  return info;
}

std::vector<std::string> DbCore::table_names() {
  std::vector<std::string> names;
  StmtUse s(
      statement("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                "'sqlite\\_%' ESCAPE '\\' "
                "AND name <> ?1 ORDER BY rowid"));
  sqlite3_bind_text(s.get(), 1, kCatalogueTable, -1, SQLITE_STATIC);
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    // A file's table that one of the connection's own hides is not reached by its name.
    if (!holds_own_table(name)) names.emplace_back(name);
  }
  for (const auto& [key, own] : own_tables_) names.push_back(own.name);
  return names;
}

bool DbCore::holds_own_table(std::string_view name) const {
  return own_tables_.count(lower(name)) > 0;
}

bool DbCore::is_view(std::string_view name) {
  StmtUse s(
      statement("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"));
  sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

std::vector<jet::ColumnDef> DbCore::table_columns(std::string_view name) {
  std::vector<jet::ColumnDef> cols;
  if (auto t = table(name))
    for (const auto& c : t->columns) cols.push_back({c.name, c.type, c.size, c.counter});
  return cols;
}

std::vector<std::string> DbCore::result_columns(const std::string& engine_select) {
  std::vector<std::string> names;
  StmtUse s(statement(engine_select));
  for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
    names.emplace_back(sqlite3_column_name(s.get(), i));
  return names;
}

namespace {
void catalogue_insert(DbCore& core, const std::string& table, const ColumnInfo& c) {
  StmtUse s(
      core.statement("INSERT OR REPLACE INTO " + quote_identifier(kCatalogueTable) +
                     " (TableName, FieldName, FieldType, FieldSize) VALUES (?1, ?2, ?3, ?4)"));
  sqlite3_bind_text(s.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.get(), 2, c.name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s.get(), 3, c.counter ? kCatalogueCounterCode : static_cast<int>(c.type));
  sqlite3_bind_int(s.get(), 4, c.size);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) core.fail(rc);
}

void table_exists_error(const std::string& name) {
  raise(err::TableExists, "Table '" + name + "' already exists.");
}
}  // namespace

void DbCore::create_table(const std::string& name, const std::vector<jet::ColumnDef>& columns,
                          int key_column, bool own) {
  if (own ? holds_own_table(name) : table(name) != nullptr) table_exists_error(name);
  std::string sql = (own ? "CREATE TEMP TABLE " : "CREATE TABLE ") + quote_identifier(name) + " (";
  int counters = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (iequals(columns[i].name, columns[j].name))
        raise(err::FieldExists, "Field '" + columns[i].name + "' is defined more than once.");
    if (columns[i].counter && ++counters > 1)
      raise(err::InvalidArgument, "A table can hold only one counter field.");
    // A plain Long to every caller; to the engine the rows' own number, so that each row
    // is stored under its value.
    sql += (i ? ", " : "") + (static_cast<int>(i) == key_column && columns[i].type == JetType::Long
                                  ? quote_identifier(columns[i].name) + " INTEGER PRIMARY KEY"
                                  : column_sql(column_of(columns[i])));
  }
  sql += ")";
  Savepoint sp(*this);
  exec(sql);
  if (own) {
    TableInfo info;
    info.name = name;
    info.own = true;
    for (const auto& c : columns) {
      if (c.counter) info.counter = static_cast<int>(info.columns.size());
      info.columns.push_back(column_of(c));
    }
    own_tables_[lower(name)] = std::move(info);
  } else {
    for (const auto& c : columns) catalogue_insert(*this, name, column_of(c));
  }
  sp.release();
  schema_changed();
}

void DbCore::add_column(const std::string& table_name, const jet::ColumnDef& c) {
  auto t = table(table_name);
  if (!t)
    raise(err::InputTableNotFound, "Could not find the input table or query '" + table_name + "'.");
  if (t->find(c.name) >= 0)
    raise(err::FieldExists, "Field '" + c.name + "' already exists in table '" + t->name + "'.");
  if (c.counter)
    raise(err::InvalidArgument, "A counter field cannot be added to a table that holds rows.");
  Savepoint sp(*this);
  exec("ALTER TABLE " + quote_identifier(t->name) + " ADD COLUMN " + column_sql(column_of(c)));
  catalogue_insert(*this, t->name, column_of(c));
  sp.release();
  schema_changed();
}

void DbCore::drop_column(const std::string& table_name, const std::string& column) {
  auto t = table(table_name);
  if (!t)
    raise(err::InputTableNotFound, "Could not find the input table or query '" + table_name + "'.");
  int k = t->find(column);
  if (k < 0) raise(err::ItemNotFound, "Item not found in this collection.");
  std::string name = t->columns[static_cast<size_t>(k)].name;
  Savepoint sp(*this);
  exec("ALTER TABLE " + quote_identifier(t->name) + " DROP COLUMN " + quote_identifier(name));
  run("DELETE FROM " + quote_identifier(kCatalogueTable) +
          " WHERE TableName = ?1 AND FieldName = ?2",
      {Value(t->name), Value(name)});
  sp.release();
  schema_changed();
}

void DbCore::drop_table(const std::string& table_name) {
  auto t = table(table_name);
  if (!t)
    raise(err::InputTableNotFound, "Could not find the input table or query '" + table_name + "'.");
  Savepoint sp(*this);
  {
    // A table dropped goes whole: its freed pages are not each written out once more as
    // zeros, which cost as much as writing the table. Rows deleted from a table that
    // stays are still overwritten.
    const PragmaScope fast = fast_secure_delete(db_);
    exec("DROP TABLE " + std::string(t->own ? "temp." : "") + quote_identifier(t->name));
  }
  if (t->own)
    own_tables_.erase(lower(t->name));
  else
    run("DELETE FROM " + quote_identifier(kCatalogueTable) + " WHERE TableName = ?1",
        {Value(t->name)});
  sp.release();
  schema_changed();
}

void DbCore::rename_table(const std::string& from, const std::string& to) {
  auto t = table(from);
  if (!t) raise(err::InputTableNotFound, "Could not find the input table or query '" + from + "'.");
  if (to.empty()) raise(err::InvalidArgument, "Invalid table name.");
  if (t->name == to) return;
  if (!iequals(t->name, to) && table(to)) table_exists_error(to);
  Savepoint sp(*this);
  exec("ALTER TABLE " + quote_identifier(t->name) + " RENAME TO " + quote_identifier(to));
  run("UPDATE " + quote_identifier(kCatalogueTable) + " SET TableName = ?1 WHERE TableName = ?2",
      {Value(to), Value(t->name)});
  sp.release();
  schema_changed();
}

namespace {
bool copies_held_checks(DbCore& core, const std::string& select_sql,
                        const std::vector<CheckedSource>& checked) {
  // Values read straight from a column whose definition holds the very CHECK the new
  // column gets were tested when they were stored; testing them again is nearly a fifth
  // of a copy's cost. For a compound select, or a view over one, the engine names one
  // member's column only: such a copy is tested, as is one from a column declared
  // without that CHECK (an older file) or with another.
  if (checked.empty()) return false;
  const std::string upper_sql = jet::upper(select_sql);
  for (const char* word : {"UNION", "INTERSECT", "EXCEPT"})
    if (upper_sql.find(word) != std::string::npos) return false;
  {
    StmtUse s(core.statement("SELECT 1 FROM sqlite_master WHERE type = 'view' LIMIT 1"));
    if (sqlite3_step(s.get()) == SQLITE_ROW) return false;
  }
  StmtUse s(core.statement("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"));
  std::string table_name, definition;
  for (const CheckedSource& c : checked) {
    if (c.table != table_name) {
      sqlite3_reset(s.get());
      sqlite3_bind_text(s.get(), 1, c.table.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s.get()) != SQLITE_ROW || !sqlite3_column_text(s.get(), 0)) return false;
      table_name = c.table;
      definition = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    }
    if (!declares_column(definition, c.column, c.size)) return false;
  }
  return true;
}
}  // namespace

void DbCore::select_into(const std::string& target, const std::string& select_sql,
                         const std::vector<Value>& params, bool counter_as_key) {
  // Nothing may be written to a read-only file: a copy made on it is the connection's own.
  const bool own = read_only_;
  if (own ? holds_own_table(target) : table(target) != nullptr) table_exists_error(target);
  std::vector<jet::ColumnDef> cols;
  std::vector<CheckedSource> checked;
  bool all_checked_copied = true;
  int key_column = -1;
  {
    StmtUse s(statement(select_sql));
    for (size_t i = 0; i < params.size(); ++i)
      bind_value(s.get(), static_cast<int>(i + 1), params[i]);
    int n = sqlite3_column_count(s.get());
    // A column that is not a table's takes the kind of its first value: only then is a
    // row read. Stepping anyway would scan, with no index to seek, up to the first
    // matching row before the copy scans again.
    int rc = SQLITE_DONE;
    bool stepped = false;
    for (int i = 0; i < n; ++i) {
      jet::ColumnDef c;
      c.name = sqlite3_column_name(s.get(), i);
      const char* origin_table = sqlite3_column_table_name(s.get(), i);
      const char* origin_column = sqlite3_column_origin_name(s.get(), i);
      bool typed = false;
      if (origin_table && origin_column) {
        if (auto t = table(origin_table); t && t->find(origin_column) >= 0) {
          const ColumnInfo& o = t->columns[static_cast<size_t>(t->find(origin_column))];
          // A copied counter is a plain Long in the new table.
          c.type = o.type;
          c.size = o.size;
          typed = true;
          if (counter_as_key && o.counter && key_column < 0) key_column = i;
          if (c.type == JetType::Text) {
            const char* origin_db = sqlite3_column_database_name(s.get(), i);
            if (origin_db && std::strcmp(origin_db, "main") == 0)
              checked.push_back({t->name, o.name, o.size});
            else
              all_checked_copied = false;
          }
        }
        for (const auto& prev : cols)
          if (iequals(prev.name, c.name)) c.name = std::string(origin_table) + "." + c.name;
      }
      if (!typed) {
        if (!stepped) {
          rc = sqlite3_step(s.get());
          if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc);
          stepped = true;
        }
        int st = rc == SQLITE_ROW ? sqlite3_column_type(s.get(), i) : SQLITE_FLOAT;
        if (st == SQLITE_INTEGER)
          c.type = JetType::Long;
        else if (st == SQLITE_TEXT)
          c.type = JetType::Memo;
        else if (st == SQLITE_BLOB)
          c.type = JetType::LongBinary;
        else
          c.type = JetType::Double;
      }
      cols.push_back(std::move(c));
    }
  }
  const bool unchecked = all_checked_copied && copies_held_checks(*this, select_sql, checked);
  Savepoint sp(*this);
  try {
    create_table(target, cols, key_column, own);
    {
      const PragmaScope copy = unchecked_copy(db_, unchecked);
      run("INSERT INTO " + std::string(own ? "temp." : "") + quote_identifier(target) + " " +
              select_sql,
          params);
    }
    // The copy of a file that cannot be changed cannot be changed either: a change would
    // look stored and be lost at the close.
    if (own)
      for (const char* change : {"INSERT", "UPDATE", "DELETE"})
        exec("CREATE TRIGGER temp." + quote_identifier(target + " refuses " + change) + " BEFORE " +
             change + " ON " + quote_identifier(target) + " BEGIN SELECT RAISE(ABORT, '#" +
             std::to_string(err::ReadOnly) + "#" + kReadOnlyText + "'); END");
  } catch (...) {
    // The savepoint takes the table back with it.
    if (own) own_tables_.erase(lower(target));
    schema_changed();
    throw;
  }
  sp.release();
  schema_changed();
}

void DbCore::begin_trans() {
  flush();
  if (depth_ == 0) {
    // Counted before the transaction begins, so that a commit after the state it reads
    // is counted after it.
    commit_mark_ = {};
    const std::int64_t count = count_commits();
    exec("BEGIN");
    commit_mark_ = {txn_serial_, count};
  } else {
    exec("SAVEPOINT dao_trans_" + std::to_string(depth_));
  }
  ++depth_;
}

void DbCore::commit_trans() {
  if (depth_ == 0)
    raise(err::TransactionNotStarted,
          "You tried to commit or rollback a transaction without first beginning a transaction.");
  if (depth_ == 1)
    exec("COMMIT");
  else
    exec("RELEASE dao_trans_" + std::to_string(depth_ - 1));
  --depth_;
}

void DbCore::rollback() {
  if (depth_ == 0)
    raise(err::TransactionNotStarted,
          "You tried to commit or rollback a transaction without first beginning a transaction.");
  if (depth_ == 1) {
    exec("ROLLBACK");
  } else {
    std::string sp = "dao_trans_" + std::to_string(depth_ - 1);
    exec("ROLLBACK TO " + sp);
    exec("RELEASE " + sp);
  }
  --depth_;
}

void DbCore::begin_bulk(int rows_per_commit) {
  db();
  if (bulk_depth_++ == 0 || rows_per_commit < bulk_limit_)
    bulk_limit_ = std::max(1, rows_per_commit);
}

void DbCore::end_bulk() {
  if (bulk_depth_ == 0) return;
  if (--bulk_depth_ == 0) flush();
}

void DbCore::before_write() {
  if (depth_ > 0 || batch_) return;
  sync_peers();
  if (bulk_depth_ == 0) return;  // the statement commits by itself
  exec("BEGIN");
  batch_ = true;
  batch_rows_ = 0;
}

void DbCore::after_write(int rows) {
  if (batch_ && (batch_rows_ += rows) >= bulk_limit_) flush();
}

void DbCore::flush() {
  if (!batch_ || !db_) return;
  batch_ = false;
  batch_rows_ = 0;
  if (sqlite3_get_autocommit(db_)) return;  // an engine error ended it already
  try {
    exec("COMMIT");
  } catch (const Error&) {
    batch_ = sqlite3_get_autocommit(db_) == 0;  // still open: a later flush tries again
    batch_failure_ = std::current_exception();
    // Rolled back: the rows are lost. Whoever flushed hears of it now, and the close of
    // the file once more, since a caller may have passed over it.
    if (!batch_ && !lost_batch_) lost_batch_ = batch_failure_;
    throw;
  }
}

void DbCore::drop_batch() {
  if (!batch_ || !db_) return;
  if (!lost_batch_)
    lost_batch_ = batch_failure_
                      ? batch_failure_
                      : std::make_exception_ptr(
                            Error(err::EngineError, "The last rows written were not committed."));
  batch_ = false;
  batch_rows_ = 0;
  forget_counters();
  transaction_changed();
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool DbCore::reads_as_committed() const {
  // The transaction is the one begun in begin_trans, no other since (an end by the engine
  // itself or a rollback changes the serial).
  return db_ && sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ &&
         txn_serial_ != held_at_serial_ && commits_->load() == commits_at_serial_ && depth_ > 0 &&
         commit_mark_.serial == txn_serial_ && commit_mark_.count >= 0;
}

// Check 3 of the prefetch rule (dao/recordset/row_prefetch.h).
bool DbCore::prefetch_reads_as_own() {
  if (!reads_as_committed()) return false;
  // The watch is there: reads_as_committed needs a counted mark of this transaction,
  // and only count_commits counts one, making the watch first where there is none; the
  // watch goes only with the connection, which reads_as_committed needs open.
  if (commit_watch_->count() == commit_mark_.count) return true;
  commit_mark_.count = -1;
  return false;
}

// Check 1 of the prefetch rule (dao/recordset/row_prefetch.h).
bool DbCore::may_prefetch() const {
  return db_ && sqlite3_threadsafe() != 0 && journal_mode_ == "wal" && !read_only_ &&
         lock_.holds() && lock_.writes();
}

std::int64_t DbCore::count_commits() {
  if (!may_prefetch()) return -1;
  if (!commit_watch_) {
    const char* file = sqlite3_db_filename(db_, "main");
    if (!file || !*file) return -1;
    commit_watch_ = std::make_unique<CommitWatch>(file, file_identity_);
  }
  return commit_watch_->count();
}

// Rule 1 of dao/recordset/side_connection_reads.h.
std::int64_t DbCore::commits_before_side_reads() {
  if (!db_ || sqlite3_txn_state(db_, "main") != SQLITE_TXN_NONE || in_bulk()) return -1;
  return count_commits();
}

std::vector<std::unique_ptr<RowPrefetch>>& DbCore::prefetches() {
  // Asked each time: the hold on the file may have changed since.
  if (!may_prefetch()) {
    prefetches_.clear();
    return prefetches_;
  }
  if (prefetches_.empty()) {
    // The engine's own name of the file, whatever folder the program is in by now.
    const char* file = sqlite3_db_filename(db_, "main");
    // A batch of rows costs more to fetch than most walks spend on it: a few are fetched
    // at once, leaving a thread of the machine to the walk. Two at least: with one, the
    // batch after the walk's is fetched only once the walk has taken its own, so the walk
    // waits for every stretch the fetch is the slower of the two. (A machine of one thread
    // fetches one at a time.)
    const std::size_t threads = base::usable_threads();
    const std::size_t at_once = threads < 2 ? 1 : std::clamp<std::size_t>(threads - 1, 2, 3);
    if (file && *file)
      for (std::size_t i = 0; i < at_once; ++i)
        prefetches_.push_back(std::make_unique<RowPrefetch>(file, file_identity_));
  }
  return prefetches_;
}

void DbCore::sync_peers() {
  std::vector<DbCore*> peers;
  {
    std::lock_guard lock(registry_mutex);
    if (registry().size() < 2) return;
    const std::filesystem::path me = base::resolved_path(path_);
    for (DbCore* c : registry())
      if (c != this && c->batch_ && base::resolved_path(c->path_) == me) peers.push_back(c);
  }
  for (DbCore* c : peers) c->flush();
}

std::int64_t DbCore::reserve_counter(const TableInfo& t) {
  CounterHint& hint = counter_hints_[t.name];
  // (An engine error can end the transaction by itself: then the numbers are read anew.)
  if (counters_current_ && hint.row > 0 && sqlite3_get_autocommit(db_) == 0) {
    std::int64_t next = std::max(hint.seq, hint.reserved) + 1;
    if (next <= 2147483647) return hint.reserved = next;
  }
  // Otherwise the number is taken with one keyed update that holds only while the
  // stored number is still the one seen last; anything else (another statement or
  // connection, a rollback, a dropped table) makes it miss and the number is read anew.
  const bool in_transaction = sqlite3_get_autocommit(db()) == 0;
  if (hint.row > 0 && hint.seq < 2147483647) {
    if (!counter_stmt_ || counter_generation_ != stmt_generation_) {
      counter_stmt_ = statement(
          "UPDATE sqlite_sequence SET seq = ?1 WHERE rowid = ?2 AND seq = ?3 AND name = ?4");
      counter_generation_ = stmt_generation_;
    }
    StmtUse s(counter_stmt_, true);  // every parameter is bound each time
    sqlite3_bind_int64(s.get(), 1, hint.seq + 1);
    sqlite3_bind_int64(s.get(), 2, hint.row);
    sqlite3_bind_int64(s.get(), 3, hint.seq);
    sqlite3_bind_text(s.get(), 4, t.name.c_str(), static_cast<int>(t.name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) fail(rc);
    if (sqlite3_changes(db_) == 1) {
      hint.reserved = ++hint.seq;
      counters_current_ = in_transaction;
      return hint.seq;
    }
  }
  hint = CounterHint{};
  std::int64_t seq = 0, row = 0;
  {
    StmtUse s(statement("SELECT seq, rowid FROM sqlite_sequence WHERE name = ?1"));
    sqlite3_bind_text(s.get(), 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) == SQLITE_ROW) {
      seq = sqlite3_column_int64(s.get(), 0);
      row = sqlite3_column_int64(s.get(), 1);
    }
  }
  std::int64_t next = seq + 1;
  if (next > 2147483647) raise(err::Overflow, "Overflow");
  if (row > 0) {
    StmtUse s(statement("UPDATE sqlite_sequence SET seq = ?1 WHERE rowid = ?2"));
    sqlite3_bind_int64(s.get(), 1, next);
    sqlite3_bind_int64(s.get(), 2, row);
    check(sqlite3_step(s.get()));
  } else {
    StmtUse s(statement("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"));
    sqlite3_bind_text(s.get(), 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.get(), 2, next);
    check(sqlite3_step(s.get()));
    row = sqlite3_last_insert_rowid(db_);
  }
  hint.row = row;
  hint.seq = hint.reserved = next;
  counters_current_ = in_transaction;
  return next;
}

void DbCore::counter_stored(const TableInfo& t, std::int64_t key) {
  auto it = counter_hints_.find(t.name);
  if (it != counter_hints_.end() && key > it->second.seq) it->second.seq = key;
}

void DbCore::settle_counters() {
  counters_current_ = false;
  for (auto& [name, hint] : counter_hints_) {
    if (hint.reserved <= hint.seq) continue;
    // Numbers handed out but not stored (a cancelled AddNew) stay spent.
    StmtUse s(statement(
        "UPDATE sqlite_sequence SET seq = ?1 WHERE rowid = ?2 AND seq = ?3 AND name = ?4"));
    sqlite3_bind_int64(s.get(), 1, hint.reserved);
    sqlite3_bind_int64(s.get(), 2, hint.row);
    sqlite3_bind_int64(s.get(), 3, hint.seq);
    sqlite3_bind_text(s.get(), 4, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) fail(rc);
    if (sqlite3_changes(db_) == 1)
      hint.seq = hint.reserved;
    else
      hint = CounterHint{};
  }
}

void DbCore::forget_counters() {
  counters_current_ = false;
  counter_hints_.clear();
}

}  // namespace kestrine::dao::detail

namespace kestrine::dao {

std::vector<std::filesystem::path> open_database_files() {
  std::vector<std::filesystem::path> files;
  std::lock_guard lock(detail::registry_mutex);
  for (const detail::DbCore* core : detail::registry())
    if (!core->path().empty()) files.push_back(core->path());
  return files;
}

}  // namespace kestrine::dao
