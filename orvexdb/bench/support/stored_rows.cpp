#include "bench/support/stored_rows.h"

#include "bench/support/fnv1a.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace orvex::bench {

namespace {

// The tables an import fills (and those the inversion exports fill) and the columns of
// each that hold when or where the run was, not what the files hold.
struct DigestTable {
  const char* name;
  std::vector<std::string_view> left_out;
};

const std::vector<DigestTable>& digest_tables() {
  static const std::vector<DigestTable> tables = {
      {"Readings Data Table", {"DateExamined", "DateEdited"}},
      {"Survey Structure", {"Revised"}},
      {"Survey Data Files", {}},
      {"Output Time Windows", {}},
      {"Stations Table", {}},
      {"Location Lookup Table", {}},
      // What the inversion exports keep for reading their results back.
      {"UBC2D Locations Table", {}},
      {"UBC3D Locations Table", {}},
      {"RESINV3D Locations Table", {}},
  };
  return tables;
}

class Connection {
 public:
  explicit Connection(const std::filesystem::path& path, bool read_only = true) {
    const int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // Opened as the database layer opens its own (each connection used by one thread), so
    // that the floor does not pay for connection locks the program never takes.
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path.string() + ": " + why);
    }
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* get() const { return db_; }
  void exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : "";
      sqlite3_free(error);
      throw std::runtime_error(sql.substr(0, 60) + ": " + why);
    }
  }
  bool has_table(const char* name) const {
    Statement s(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_TRANSIENT);
    return s.step();
  }

  class Statement {
   public:
    Statement(const Connection& c, const std::string& sql) {
      if (sqlite3_prepare_v2(c.get(), sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql.substr(0, 60) + ": " + sqlite3_errmsg(c.get()));
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    bool step() const {
      const int rc = sqlite3_step(st_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(st_)));
    }

   private:
    sqlite3_stmt* st_ = nullptr;
  };

 private:
  sqlite3* db_ = nullptr;
};

using Statement = Connection::Statement;

// The table's columns in their order.
std::vector<std::string> column_names(const Connection& c, const char* table) {
  Statement info(c, std::string("SELECT name FROM pragma_table_info('") + table + "')");
  std::vector<std::string> names;
  while (info.step())
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
  return names;
}

// The table's rows with the columns that are kept, in row order.
std::string kept_columns_select(const Connection& c, const DigestTable& t) {
  std::string columns;
  for (const std::string& name : column_names(c, t.name)) {
    bool left_out = false;
    for (std::string_view l : t.left_out) left_out = left_out || name == l;
    if (left_out) continue;
    if (!columns.empty()) columns += ", ";
    columns += "[" + name + "]";
  }
  return "SELECT " + columns + " FROM [" + t.name + "] ORDER BY rowid";
}

void add_column(Fnv1a& h, sqlite3_stmt* st, int i) {
  const int type = sqlite3_column_type(st, i);
  h.add_value(static_cast<int8_t>(type));
  switch (type) {
    case SQLITE_INTEGER:
      h.add_value(static_cast<int64_t>(sqlite3_column_int64(st, i)));
      break;
    case SQLITE_FLOAT:
      h.add_value(std::bit_cast<uint64_t>(sqlite3_column_double(st, i)));
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                                          : sqlite3_column_blob(st, i);
      const int n = sqlite3_column_bytes(st, i);
      h.add_value(static_cast<int32_t>(n));
      h.add(p, static_cast<std::size_t>(n));
      break;
    }
    default:
      break;
  }
}

// A column's value as text, for a message.
std::string shown_value(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return "Null";
    case SQLITE_BLOB:
      return "blob of " + std::to_string(sqlite3_column_bytes(st, i)) + " bytes";
    default:
      return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  }
}

bool same_column(sqlite3_stmt* a, sqlite3_stmt* b, int i) {
  const int type = sqlite3_column_type(a, i);
  if (type != sqlite3_column_type(b, i)) return false;
  switch (type) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(a, i) == sqlite3_column_int64(b, i);
    case SQLITE_FLOAT:
      return std::bit_cast<uint64_t>(sqlite3_column_double(a, i)) ==
             std::bit_cast<uint64_t>(sqlite3_column_double(b, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* pa = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(a, i))
                                           : sqlite3_column_blob(a, i);
      const void* pb = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(b, i))
                                           : sqlite3_column_blob(b, i);
      const int n = sqlite3_column_bytes(a, i);
      return n == sqlite3_column_bytes(b, i) && (n == 0 || std::memcmp(pa, pb, n) == 0);
    }
    default:
      return true;
  }
}

}  // namespace

struct StoredReadings::Values {
  std::vector<sqlite3_value*> cells;
  ~Values() {
    for (sqlite3_value* v : cells) sqlite3_value_free(v);
  }
};

std::string stored_rows_digest(const std::filesystem::path& survey) {
  return stored_rows_digest(survey, ReadingTimes::Instruments);
}

std::string stored_rows_digest(const std::filesystem::path& survey, ReadingTimes times) {
  const Connection c(survey);
  Fnv1a h;
  for (DigestTable t : digest_tables()) {
    if (!c.has_table(t.name)) continue;
    if (times == ReadingTimes::Runs && std::string_view(t.name) == "Readings Data Table")
      t.left_out.push_back("ReadingDateTime");
    h.add(t.name, std::strlen(t.name));
    Statement rows(c, kept_columns_select(c, t));
    const int n = sqlite3_column_count(rows.get());
    while (rows.step())
      for (int i = 0; i < n; ++i) add_column(h, rows.get(), i);
  }
  return h.hex();
}

std::string first_stored_difference(const std::filesystem::path& a,
                                    const std::filesystem::path& b) {
  const Connection ca(a), cb(b);
  for (const DigestTable& t : digest_tables()) {
    if (ca.has_table(t.name) != cb.has_table(t.name))
      return std::string("only one survey holds [") + t.name + "]";
    if (!ca.has_table(t.name)) continue;
    const std::string select = kept_columns_select(ca, t);
    if (select != kept_columns_select(cb, t))
      return std::string("the columns of [") + t.name + "] differ";
    Statement ra(ca, select), rb(cb, select);
    const int n = sqlite3_column_count(ra.get());
    for (int64_t row = 1;; ++row) {
      const bool more_a = ra.step(), more_b = rb.step();
      if (more_a != more_b)
        return std::string("[") + t.name + "] ends after row " + std::to_string(row - 1) +
               " in one survey only";
      if (!more_a) break;
      for (int i = 0; i < n; ++i)
        if (!same_column(ra.get(), rb.get(), i))
          return std::string("[") + t.name + "] row " + std::to_string(row) + " column " +
                 sqlite3_column_name(ra.get(), i) + ": " + shown_value(ra.get(), i) + " against " +
                 shown_value(rb.get(), i);
    }
  }
  return {};
}

StoredReadings read_stored_readings(const std::filesystem::path& survey) {
  const Connection c(survey);
  StoredReadings r;
  {
    Statement def(c,
                  "SELECT sql FROM sqlite_master WHERE tbl_name = 'Readings Data Table' AND sql "
                  "IS NOT NULL ORDER BY type DESC");
    while (def.step()) {
      r.create_sql += reinterpret_cast<const char*>(sqlite3_column_text(def.get(), 0));
      r.create_sql += ";\n";
    }
  }
  r.values = std::make_shared<StoredReadings::Values>();
  Statement rows(c, "SELECT * FROM [Readings Data Table] ORDER BY rowid");
  r.columns = sqlite3_column_count(rows.get());
  while (rows.step()) {
    for (int i = 0; i < r.columns; ++i)
      r.values->cells.push_back(sqlite3_value_dup(sqlite3_column_value(rows.get(), i)));
    ++r.rows;
  }
  return r;
}

void remove_survey_file(const std::filesystem::path& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(path.string() + suffix, ec);
}

void copy_survey_file(const std::filesystem::path& source, const std::filesystem::path& target) {
  remove_survey_file(target);
  std::filesystem::copy_file(source, target);
}

namespace {

// The seconds `write` takes in one transaction on the file at `scratch` (a copy of `from`,
// or a new file where `from` is empty), opened as the program opens its files:
// write-ahead journal, synchronous NORMAL. `prepare` runs first, outside the time; the
// file is removed afterwards.
template <class Prepare, class Write>
double timed_write(const std::filesystem::path& from, const std::filesystem::path& scratch,
                   Prepare&& prepare, Write&& write) {
  if (from.empty())
    remove_survey_file(scratch);
  else
    copy_survey_file(from, scratch);
  double seconds = 0;
  {
    const Connection c(scratch, false);
    c.exec("PRAGMA journal_mode = WAL");
    c.exec("PRAGMA synchronous = NORMAL");
    prepare(c);
    const auto start = std::chrono::steady_clock::now();
    c.exec("BEGIN");
    write(c);
    c.exec("COMMIT");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  remove_survey_file(scratch);
  return seconds;
}

}  // namespace

double insert_floor_seconds(const StoredReadings& readings, const std::filesystem::path& scratch) {
  std::string sql = "INSERT INTO [Readings Data Table] VALUES (?";
  for (int i = 1; i < readings.columns; ++i) sql += ",?";
  sql += ")";
  return timed_write(
      {}, scratch, [&](const Connection& c) { c.exec(readings.create_sql); },
      [&](const Connection& c) {
        Statement insert(c, sql);
        const std::vector<sqlite3_value*>& cells = readings.values->cells;
        for (int64_t row = 0; row < readings.rows; ++row) {
          for (int i = 0; i < readings.columns; ++i)
            sqlite3_bind_value(insert.get(), i + 1,
                               cells[static_cast<std::size_t>(row * readings.columns + i)]);
          insert.step();
          sqlite3_reset(insert.get());
        }
      });
}

double select_floor_seconds(const std::filesystem::path& survey, const std::string& sql,
                            int sort_columns) {
  const Connection c(survey);
  // Each value as its type with its number's bits or its bytes' place in one buffer; the
  // sort keys apart as numbers.
  struct Cell {
    uint64_t bits;
    uint32_t bytes;
    int32_t type;
  };
  std::vector<Cell> cells;
  std::vector<char> buffer;
  std::vector<double> keys;
  const auto start = std::chrono::steady_clock::now();
  Statement rows(c, sql);
  const int n = sqlite3_column_count(rows.get());
  int64_t count = 0;
  while (rows.step()) {
    sqlite3_stmt* st = rows.get();
    for (int i = 0; i < n; ++i) {
      Cell cell{0, 0, sqlite3_column_type(st, i)};
      if (cell.type == SQLITE_INTEGER) {
        cell.bits = static_cast<uint64_t>(sqlite3_column_int64(st, i));
      } else if (cell.type == SQLITE_FLOAT) {
        cell.bits = std::bit_cast<uint64_t>(sqlite3_column_double(st, i));
      } else if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) {
        const auto* p = static_cast<const char*>(
            cell.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                                     : sqlite3_column_blob(st, i));
        cell.bits = buffer.size();
        cell.bytes = static_cast<uint32_t>(sqlite3_column_bytes(st, i));
        buffer.insert(buffer.end(), p, p + cell.bytes);
      }
      if (i < sort_columns) keys.push_back(sqlite3_column_double(st, i));
      cells.push_back(cell);
    }
    ++count;
  }
  std::vector<int64_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](int64_t row, int column) {
    return keys[static_cast<std::size_t>(row * sort_columns + column)];
  };
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
    for (int k = 0; k < sort_columns; ++k)
      if (key(a, k) != key(b, k)) return key(a, k) < key(b, k);
    return false;
  });
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double update_floor_seconds(const std::filesystem::path& survey,
                            const std::filesystem::path& scratch, const std::string& table,
                            const std::vector<std::string>& columns) {
  std::string select = "SELECT rowid", update = "UPDATE [" + table + "] SET ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    select += ", [" + columns[i] + "]";
    update += (i ? ", [" : "[") + columns[i] + "] = ?";
  }
  select += " FROM [" + table + "]";
  update += " WHERE rowid = ?";
  const int n = static_cast<int>(columns.size());
  return timed_write(
      survey, scratch, [](const Connection&) {},
      [&](const Connection& c) {
        Statement rows(c, select);
        Statement write(c, update);
        while (rows.step()) {
          for (int i = 0; i < n; ++i)
            sqlite3_bind_value(write.get(), i + 1, sqlite3_column_value(rows.get(), i + 1));
          sqlite3_bind_int64(write.get(), n + 1, sqlite3_column_int64(rows.get(), 0));
          write.step();
          sqlite3_reset(write.get());
        }
      });
}

namespace {

// One statement of the changes a run made: its text, and the values of each time it runs.
struct ChangeStatement {
  std::string sql;
  std::vector<std::vector<sqlite3_value*>> runs;
};

struct StoredChanges {
  std::vector<std::string> creates;
  std::vector<ChangeStatement> statements;
  ~StoredChanges() {
    for (ChangeStatement& s : statements)
      for (std::vector<sqlite3_value*>& run : s.runs)
        for (sqlite3_value* v : run) sqlite3_value_free(v);
  }
};

std::string quoted_columns(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "[" : ", [") + n + "]";
  return list;
}

// A table's changes from `b` (before) to `a` (after), rows matched by rowid.
void table_changes(const Connection& b, const Connection& a, const char* table,
                   StoredChanges& changes) {
  const bool in_before = b.has_table(table);
  const std::vector<std::string> names = column_names(a, table);
  if (!in_before) {
    Statement def(a, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    sqlite3_bind_text(def.get(), 1, table, -1, SQLITE_TRANSIENT);
    if (!def.step()) return;
    changes.creates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(def.get(), 0)));
  } else if (names != column_names(b, table)) {
    throw std::runtime_error(std::string("the columns of [") + table + "] differ");
  }
  const int n = static_cast<int>(names.size());
  const std::string select =
      "SELECT rowid, " + quoted_columns(names) + " FROM [" + table + "] ORDER BY rowid";
  std::string insert =
      "INSERT INTO [" + std::string(table) + "] (rowid, " + quoted_columns(names) + ") VALUES (?";
  for (int i = 0; i < n; ++i) insert += ", ?";
  insert += ")";
  // Each set of differing columns has its statement.
  std::map<std::string, std::size_t> statement_of;
  const auto statement = [&](const std::string& sql) -> ChangeStatement& {
    const auto [it, added] = statement_of.try_emplace(sql, changes.statements.size());
    if (added) changes.statements.push_back({sql, {}});
    return changes.statements[it->second];
  };
  Statement ra(a, select);
  std::unique_ptr<Statement> rb = in_before ? std::make_unique<Statement>(b, select) : nullptr;
  bool more_a = ra.step(), more_b = rb && rb->step();
  while (more_a || more_b) {
    const int64_t id_a = more_a ? sqlite3_column_int64(ra.get(), 0) : INT64_MAX;
    const int64_t id_b = more_b ? sqlite3_column_int64(rb->get(), 0) : INT64_MAX;
    if (id_a < id_b) {
      std::vector<sqlite3_value*> values;
      for (int i = 0; i <= n; ++i)
        values.push_back(sqlite3_value_dup(sqlite3_column_value(ra.get(), i)));
      statement(insert).runs.push_back(std::move(values));
      more_a = ra.step();
      continue;
    }
    if (id_b < id_a) {
      std::vector<sqlite3_value*> values{sqlite3_value_dup(sqlite3_column_value(rb->get(), 0))};
      statement("DELETE FROM [" + std::string(table) + "] WHERE rowid = ?")
          .runs.push_back(std::move(values));
      more_b = rb->step();
      continue;
    }
    std::string set;
    std::vector<sqlite3_value*> values;
    for (int i = 1; i <= n; ++i) {
      if (same_column(ra.get(), rb->get(), i)) continue;
      set += (set.empty() ? "[" : ", [") + names[static_cast<std::size_t>(i - 1)] + "] = ?";
      values.push_back(sqlite3_value_dup(sqlite3_column_value(ra.get(), i)));
    }
    if (!set.empty()) {
      values.push_back(sqlite3_value_dup(sqlite3_column_value(ra.get(), 0)));
      statement("UPDATE [" + std::string(table) + "] SET " + set + " WHERE rowid = ?")
          .runs.push_back(std::move(values));
    }
    more_a = ra.step();
    more_b = rb->step();
  }
}

}  // namespace

double stored_changes_floor_seconds(const std::filesystem::path& before,
                                    const std::filesystem::path& after,
                                    const std::filesystem::path& scratch) {
  StoredChanges changes;
  {
    const Connection b(before), a(after);
    for (const DigestTable& t : digest_tables())
      if (a.has_table(t.name)) table_changes(b, a, t.name, changes);
  }
  return timed_write(
      before, scratch, [](const Connection&) {},
      [&](const Connection& c) {
        for (const std::string& create : changes.creates) c.exec(create);
        for (const ChangeStatement& s : changes.statements) {
          Statement write(c, s.sql);
          for (const std::vector<sqlite3_value*>& run : s.runs) {
            for (std::size_t i = 0; i < run.size(); ++i)
              sqlite3_bind_value(write.get(), static_cast<int>(i + 1), run[i]);
            write.step();
            sqlite3_reset(write.get());
          }
        }
      });
}

}  // namespace orvex::bench
