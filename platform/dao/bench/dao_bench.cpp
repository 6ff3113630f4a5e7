// Measures the paths the importers and the editor lean on: adding 139-column reading
// rows through a recordset in a bulk scope and one commit per row, beside the same rows
// written with the engine alone; the writers' 22-column location rows added one by one,
// beside the engine's INSERT of them; editing, reading and updating such rows row by row,
// each beside the engine's own statements; and FindFirst on an indexed column of
// 100,000 rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "dao/dao.h"

namespace {

std::filesystem::path temp_file(const char* name) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "dao_bench_XXXXXX").string();
  char* dir = mkdtemp(tmpl.data());
  if (!dir) std::abort();
  return std::filesystem::path(dir) / name;
}

void remove_file(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove_all(p.parent_path(), ec);
}

// A reading row of 139 columns with the mix of types of the readings table.
struct ReadingSchema {
  std::vector<std::string> names;
  std::vector<kestrine::dao::JetType> types;
  std::string create;
};

ReadingSchema reading_schema() {
  ReadingSchema s;
  s.create = "CREATE TABLE [Readings Data Table] (ReadingID COUNTER";
  for (int i = 1; i < 139; ++i) {
    kestrine::dao::JetType t;
    std::string word;
    if (i == 100)
      t = kestrine::dao::JetType::LongBinary, word = "LONGBINARY";  // the reading's raw samples
    else if (i == 101)
      t = kestrine::dao::JetType::Boolean, word = "BIT";
    else if (i % 7 == 0)
      t = kestrine::dao::JetType::Text, word = "Text(32)";
    else if (i % 5 == 0)
      t = kestrine::dao::JetType::Long, word = "LONG";
    else if (i % 3 == 0)
      t = kestrine::dao::JetType::Single, word = "SINGLE";
    else
      t = kestrine::dao::JetType::Double, word = "DOUBLE";
    std::string name = "Col" + std::to_string(i);
    s.names.push_back(name);
    s.types.push_back(t);
    s.create += ", " + name + " " + word;
  }
  s.create += ")";
  return s;
}

std::vector<kestrine::dao::Value> reading_values(const ReadingSchema& schema) {
  std::vector<kestrine::dao::Value> values;
  for (size_t i = 0; i < schema.names.size(); ++i) {
    switch (schema.types[i]) {
      case kestrine::dao::JetType::Text:
        values.emplace_back("Line 100N");
        break;
      case kestrine::dao::JetType::Long:
        values.emplace_back(static_cast<int>(i));
        break;
      case kestrine::dao::JetType::Single:
        values.emplace_back(1.25f * static_cast<float>(i));
        break;
      case kestrine::dao::JetType::LongBinary:
        values.emplace_back(kestrine::dao::Bytes(480, 7));
        break;
      case kestrine::dao::JetType::Boolean:
        values.emplace_back(true);
        break;
      default:
        values.emplace_back(1000.5 + static_cast<double>(i));
        break;
    }
  }
  return values;
}

kestrine::dao::Database reading_database(const std::filesystem::path& path,
                                         const ReadingSchema& schema) {
  kestrine::dao::Database db = kestrine::dao::Database::Create(path);
  db.Execute(schema.create);
  db.Execute(
      "CREATE UNIQUE INDEX [Readings Data Index] ON [Readings Data Table](ReadingID,Col3,Col7) "
      "WITH PRIMARY");
  return db;
}

constexpr int kRowsPerTransaction = 1000;

// The engine's own connection to a file the layer made, with the journal the layer
// writes with, so that a floor and its figure differ by the layer alone.
sqlite3* open_plain_wal(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    std::abort();
  if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    std::abort();
  return db;
}

// A prepared INSERT of the named columns, one parameter each in their order.
template <typename Names>
sqlite3_stmt* prepared_insert(sqlite3* db, const char* table, const Names& names) {
  std::string sql = std::string("INSERT INTO \"") + table + "\" (", vals;
  for (size_t i = 0; i < std::size(names); ++i) {
    sql += (i ? ", " : "") + std::string(names[i]);
    vals += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + vals + ")";
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) !=
      SQLITE_OK)
    std::abort();
  return insert;
}

// Least CPU time of the repetitions: the figure least disturbed by other work on the
// machine (read its CPU time column: rows per second are the rows of one iteration
// divided by it; its items_per_second is the least rate, not the rate of that time).
// Run the three rates together and interleaved:
//   dao_bench --benchmark_filter=Insert --benchmark_repetitions=5
//             --benchmark_enable_random_interleaving=true
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void add_reading_row(kestrine::dao::Recordset& rs, const ReadingSchema& schema,
                     const std::vector<kestrine::dao::Value>& values) {
  rs.AddNew();
  for (size_t i = 0; i < schema.names.size(); ++i) rs.Fields(schema.names[i]) = values[i];
  rs.Update();
}

// Rows of one bulk scope, kept out of line so that an instruction profile can be
// limited to it (valgrind --tool=callgrind --toggle-collect='*insert_reading_rows*').
[[gnu::noinline]] void insert_reading_rows(kestrine::dao::Database& db,
                                           kestrine::dao::Recordset& rs,
                                           const ReadingSchema& schema,
                                           const std::vector<kestrine::dao::Value>& values) {
  kestrine::dao::BulkWrite scope(db);
  for (int r = 0; r < kRowsPerTransaction; ++r) add_reading_row(rs, schema, values);
}

void BM_RecordsetInsert139Columns(benchmark::State& state) {
  ReadingSchema schema = reading_schema();
  auto path = temp_file("insert.mdb");
  kestrine::dao::Database db = reading_database(path, schema);
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  const std::vector<kestrine::dao::Value> values = reading_values(schema);
  for (auto _ : state) insert_reading_rows(db, rs, schema, values);
  state.SetItemsProcessed(state.iterations() * kRowsPerTransaction);
  rs.Close();
  db.Close();
  remove_file(path);
}
BENCHMARK(BM_RecordsetInsert139Columns)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", least);

// The same rows outside any scope or transaction: each Update commits by itself, as
// the editor's and the recomputations' Edit/Update loops do.
void BM_RecordsetInsertCommitPerRow(benchmark::State& state) {
  ReadingSchema schema = reading_schema();
  auto path = temp_file("per_row.mdb");
  kestrine::dao::Database db = reading_database(path, schema);
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  const std::vector<kestrine::dao::Value> values = reading_values(schema);
  constexpr int kRows = 100;
  for (auto _ : state)
    for (int r = 0; r < kRows; ++r) add_reading_row(rs, schema, values);
  state.SetItemsProcessed(state.iterations() * kRows);
  rs.Close();
  db.Close();
  remove_file(path);
}
BENCHMARK(BM_RecordsetInsertCommitPerRow)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", least);

// The floor for the figure above: the same table (made by the layer, so with the same
// column declarations, checks and index) filled by one hand-written prepared INSERT
// bound straight from the values, the counter numbered by the engine.
[[gnu::noinline]] void insert_reading_rows_plain(sqlite3* db, sqlite3_stmt* insert,
                                                 const ReadingSchema& schema,
                                                 const std::vector<kestrine::dao::Value>& values,
                                                 const std::string& text) {
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  for (int r = 0; r < kRowsPerTransaction; ++r) {
    for (size_t i = 0; i < schema.names.size(); ++i) {
      int k = static_cast<int>(i) + 1;
      switch (schema.types[i]) {
        case kestrine::dao::JetType::Text:
          sqlite3_bind_text(insert, k, text.c_str(), -1, SQLITE_STATIC);
          break;
        case kestrine::dao::JetType::Long:
        case kestrine::dao::JetType::Boolean:
          sqlite3_bind_int64(insert, k, values[i].as_long());
          break;
        case kestrine::dao::JetType::LongBinary: {
          const kestrine::dao::Bytes& b = values[i].as_bytes();
          sqlite3_bind_blob(insert, k, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
          break;
        }
        default:
          sqlite3_bind_double(insert, k, values[i].as_double());
          break;
      }
    }
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

void BM_PlainSqliteInsert139Columns(benchmark::State& state) {
  ReadingSchema schema = reading_schema();
  auto path = temp_file("plain.mdb");
  reading_database(path, schema).Close();
  sqlite3* db = open_plain_wal(path);
  sqlite3_stmt* insert = prepared_insert(db, "Readings Data Table", schema.names);
  const std::vector<kestrine::dao::Value> values = reading_values(schema);
  const std::string text = "Line 100N";
  for (auto _ : state) insert_reading_rows_plain(db, insert, schema, values, text);
  state.SetItemsProcessed(state.iterations() * kRowsPerTransaction);
  sqlite3_finalize(insert);
  sqlite3_close_v2(db);
  remove_file(path);
}
BENCHMARK(BM_PlainSqliteInsert139Columns)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", least);

// The inversion locations rows the 3-D and 2-D writers add one by one, one per datum:
// a counter, four line names, a Long and sixteen Doubles, set by name in the table's
// order, in a bulk scope; beside it the same rows through one prepared INSERT.
constexpr const char* kLocationTable =
    "CREATE TABLE [Locations] (ID COUNTER,TxLine TEXT(32),RxLine TEXT(32),Tx2Line TEXT(32),"
    "Rx2Line TEXT(32),DownholeDataType LONG,C1 DOUBLE,C2 DOUBLE,P1 DOUBLE,P2 DOUBLE,C1X DOUBLE,"
    "C1Y DOUBLE,C1Z DOUBLE,C2X DOUBLE,C2Y DOUBLE,C2Z DOUBLE,P1X DOUBLE,P1Y DOUBLE,P1Z DOUBLE,"
    "P2X DOUBLE,P2Y DOUBLE,P2Z DOUBLE)";
const char* const kLocationColumns[] = {
    "TxLine", "RxLine", "Tx2Line", "Rx2Line", "DownholeDataType",
    "C1",     "C2",     "P1",      "P2",      "C1X",
    "C1Y",    "C1Z",    "C2X",     "C2Y",     "C2Z",
    "P1X",    "P1Y",    "P1Z",     "P2X",     "P2Y",
    "P2Z"};
constexpr int kLocationNames = 4;

[[gnu::noinline]] void insert_location_rows(kestrine::dao::Database& db,
                                            kestrine::dao::Recordset& rs, double base) {
  using kestrine::dao::Value;
  kestrine::dao::BulkWrite scope(db);
  for (int r = 0; r < kRowsPerTransaction; ++r) {
    const double station = base + r;
    rs.AddNew();
    for (int k = 0; k < kLocationNames; ++k) rs.Fields(kLocationColumns[k]) = Value("100N");
    rs.Fields(kLocationColumns[kLocationNames]) = Value(0);
    for (size_t k = kLocationNames + 1; k < std::size(kLocationColumns); ++k)
      rs.Fields(kLocationColumns[k]) = Value(station + static_cast<double>(k));
    rs.Update();
  }
}

void BM_RecordsetInsertLocationRows(benchmark::State& state) {
  auto path = temp_file("locations.mdb");
  kestrine::dao::Database db = kestrine::dao::Database::Create(path);
  db.Execute(kLocationTable);
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Locations]");
  double base = 0;
  for (auto _ : state) insert_location_rows(db, rs, base += kRowsPerTransaction);
  state.SetItemsProcessed(state.iterations() * kRowsPerTransaction);
  rs.Close();
  db.Close();
  remove_file(path);
}
BENCHMARK(BM_RecordsetInsertLocationRows)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", least);

[[gnu::noinline]] void insert_location_rows_plain(sqlite3* db, sqlite3_stmt* insert, double base) {
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  for (int r = 0; r < kRowsPerTransaction; ++r) {
    const double station = base + r;
    for (int k = 0; k < kLocationNames; ++k)
      sqlite3_bind_text(insert, k + 1, "100N", -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, kLocationNames + 1, 0);
    for (int k = kLocationNames + 1; k < static_cast<int>(std::size(kLocationColumns)); ++k)
      sqlite3_bind_double(insert, k + 1, station + k);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// The floor: the table made by the layer (the same declarations, checks and counter),
// the counter numbered by the engine.
void BM_PlainSqliteInsertLocationRows(benchmark::State& state) {
  auto path = temp_file("locations_plain.mdb");
  {
    kestrine::dao::Database made = kestrine::dao::Database::Create(path);
    made.Execute(kLocationTable);
    made.Close();
  }
  sqlite3* db = open_plain_wal(path);
  sqlite3_stmt* insert = prepared_insert(db, "Locations", kLocationColumns);
  double base = 0;
  for (auto _ : state) insert_location_rows_plain(db, insert, base += kRowsPerTransaction);
  state.SetItemsProcessed(state.iterations() * kRowsPerTransaction);
  sqlite3_finalize(insert);
  sqlite3_close_v2(db);
  remove_file(path);
}
BENCHMARK(BM_PlainSqliteInsertLocationRows)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", least);

// Per-row paths over a file of kFileRows reading rows: an edit loop through a dynaset (the
// import's recomputations), a dynaset read of a few of the wide row's fields (the
// display's working copy) and a bound UPDATE a row through Execute (the plot-point
// upkeep's write-back), each beside the engine's own statements doing the same.
constexpr int kFileRows = 2000;

// The fields the per-row cases read or write: two Doubles, a Single and a Long.
const char* const kEdited[] = {"Col1", "Col2", "Col3", "Col5"};
// Ten fields of the row of different types, as a display reads them.
const char* const kRead[] = {"ReadingID", "Col1",  "Col2",  "Col3",  "Col5",
                             "Col7",      "Col10", "Col11", "Col14", "Col101"};

struct RowFile {
  ReadingSchema schema = reading_schema();
  std::filesystem::path path;
  kestrine::dao::Database db;
  explicit RowFile(const char* name, int rows = kFileRows) : path(temp_file(name)) {
    db = reading_database(path, schema);
    const std::vector<kestrine::dao::Value> values = reading_values(schema);
    kestrine::dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Readings Data Table]");
    kestrine::dao::BulkWrite scope(db);
    for (int r = 0; r < rows; ++r) add_reading_row(rs, schema, values);
  }
  ~RowFile() {
    db.Close();
    remove_file(path);
  }
  // A second connection for the engine's own statements (the layer's is left idle).
  sqlite3* plain() const {
    sqlite3* c = nullptr;
    if (sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      std::abort();
    // As the layer writes: the write-ahead journal without a sync at each commit.
    if (sqlite3_exec(c, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      std::abort();
    return c;
  }
};

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
    std::abort();
  return s;
}

[[gnu::noinline]] void edit_rows(kestrine::dao::Database& db, kestrine::dao::Recordset& rs,
                                 double base) {
  kestrine::dao::BulkWrite scope(db);
  double v = base;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), v += 1) {
    rs.Edit();
    rs.Fields(kEdited[0]) = kestrine::dao::Value(v);
    rs.Fields(kEdited[1]) = kestrine::dao::Value(v * 2);
    rs.Fields(kEdited[2]) = kestrine::dao::Value(static_cast<float>(v) / 4);
    rs.Fields(kEdited[3]) = kestrine::dao::Value(static_cast<int>(v) % 1000);
    rs.Update();
  }
}

void BM_RecordsetEditUpdate(benchmark::State& state) {
  RowFile file("edit.mdb");
  kestrine::dao::Recordset rs = file.db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  double base = 0;
  for (auto _ : state) edit_rows(file.db, rs, base += kFileRows);
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_RecordsetEditUpdate)->Unit(benchmark::kMillisecond);

// Floor: the keys read once in order (as the dynaset keeps them) and one prepared UPDATE
// of the four columns a row.
void BM_PlainSqliteEditUpdate(benchmark::State& state) {
  RowFile file("edit_plain.mdb");
  sqlite3* db = file.plain();
  std::vector<sqlite3_int64> keys;
  sqlite3_stmt* key_select =
      prepare(db, "SELECT rowid FROM \"Readings Data Table\" ORDER BY rowid");
  while (sqlite3_step(key_select) == SQLITE_ROW)
    keys.push_back(sqlite3_column_int64(key_select, 0));
  sqlite3_finalize(key_select);
  sqlite3_stmt* update =
      prepare(db,
              "UPDATE \"Readings Data Table\" SET Col1 = ?1, Col2 = ?2, Col3 = ?3, Col5 = ?4 "
              "WHERE rowid = ?5");
  double base = 0;
  for (auto _ : state) {
    double v = base += kFileRows;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    for (sqlite3_int64 key : keys) {
      sqlite3_bind_double(update, 1, v);
      sqlite3_bind_double(update, 2, v * 2);
      sqlite3_bind_double(update, 3, static_cast<float>(v) / 4);
      sqlite3_bind_int64(update, 4, static_cast<int>(v) % 1000);
      sqlite3_bind_int64(update, 5, key);
      if (sqlite3_step(update) != SQLITE_DONE) std::abort();
      sqlite3_reset(update);
      v += 1;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
  sqlite3_finalize(update);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PlainSqliteEditUpdate)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] double read_rows(kestrine::dao::Recordset& rs) {
  double sum = 0;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    for (const char* f : kRead) {
      kestrine::dao::Value v = rs.Fields(f).value();
      if (v.kind() != kestrine::dao::ValueKind::Text) sum += v.as_double();
    }
  return sum;
}

// A writable dynaset over the 139-column rows, ten of its fields read a row.
void BM_DynasetReadTenFields(benchmark::State& state) {
  RowFile file("read.mdb");
  kestrine::dao::Recordset rs = file.db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  for (auto _ : state) benchmark::DoNotOptimize(read_rows(rs));
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_DynasetReadTenFields)->Unit(benchmark::kMillisecond);

// The same walk inside a transaction: the moves share one read transaction of the engine.
void BM_DynasetReadTenFieldsInTransaction(benchmark::State& state) {
  RowFile file("read_transaction.mdb");
  kestrine::dao::Recordset rs = file.db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  for (auto _ : state) {
    kestrine::dao::Transaction t(file.db);
    benchmark::DoNotOptimize(read_rows(rs));
    t.commit();
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_DynasetReadTenFieldsInTransaction)->Unit(benchmark::kMillisecond);

// A read-only dynaset over the same rows, which fetches only the fields read: outside a
// transaction each move is a keyed fetch in a read transaction of its own, and inside
// one the walk fetches the rows ahead of it in batches.
void BM_ReadOnlyDynasetReadTenFields(benchmark::State& state) {
  RowFile file("read_only.mdb");
  kestrine::dao::Recordset rs = file.db.OpenRecordset(
      "SELECT * FROM [Readings Data Table]", kestrine::dao::RecordsetType::ReadOnlyDynaset);
  for (auto _ : state) benchmark::DoNotOptimize(read_rows(rs));
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_ReadOnlyDynasetReadTenFields)->Unit(benchmark::kMillisecond);

// A read-only walk inside a transaction, its fields read by `read`.
void read_only_walk_in_transaction(benchmark::State& state, const char* name,
                                   double (*read)(kestrine::dao::Recordset&)) {
  RowFile file(name);
  kestrine::dao::Recordset rs = file.db.OpenRecordset(
      "SELECT * FROM [Readings Data Table]", kestrine::dao::RecordsetType::ReadOnlyDynaset);
  for (auto _ : state) {
    kestrine::dao::Transaction t(file.db);
    benchmark::DoNotOptimize(read(rs));
    t.commit();
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
}

void BM_ReadOnlyDynasetReadTenFieldsInTransaction(benchmark::State& state) {
  read_only_walk_in_transaction(state, "read_only_transaction.mdb", read_rows);
}
BENCHMARK(BM_ReadOnlyDynasetReadTenFieldsInTransaction)->Unit(benchmark::kMillisecond);

// The same walk reading each field by reference, as the line walks of the exports read.
[[gnu::noinline]] double read_rows_by_reference(kestrine::dao::Recordset& rs) {
  double sum = 0;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    for (const char* f : kRead) {
      const kestrine::dao::Value& v = rs.Fields(f).value_ref();
      if (v.kind() != kestrine::dao::ValueKind::Text) sum += v.as_double();
    }
  return sum;
}

void BM_ReadOnlyDynasetReadTenFieldsByReferenceInTransaction(benchmark::State& state) {
  read_only_walk_in_transaction(state, "read_only_reference.mdb", read_rows_by_reference);
}
BENCHMARK(BM_ReadOnlyDynasetReadTenFieldsByReferenceInTransaction)->Unit(benchmark::kMillisecond);

// A long read-only walk inside a transaction on a file held for writing, as the program
// holds a survey: its next rows are prefetched on side connections. Counter: prefetched (the
// share of the rows taken from prefetched batches).
void BM_ReadOnlyDynasetLongWalkHeldInTransaction(benchmark::State& state) {
  constexpr int kRows = 10 * kFileRows;
  RowFile file("read_only_held.mdb", kRows);
  file.db.Hold(kestrine::dao::DatabaseLock::for_writing(file.path));
  kestrine::dao::Recordset rs = file.db.OpenRecordset(
      "SELECT * FROM [Readings Data Table]", kestrine::dao::RecordsetType::ReadOnlyDynaset);
  const long long taken = kestrine::dao::layer_state().rows_taken_prefetched;
  for (auto _ : state) {
    kestrine::dao::Transaction t(file.db);
    benchmark::DoNotOptimize(read_rows(rs));
    t.commit();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["prefetched"] =
      static_cast<double>(kestrine::dao::layer_state().rows_taken_prefetched - taken) /
      static_cast<double>(state.iterations() * kRows);
}
BENCHMARK(BM_ReadOnlyDynasetLongWalkHeldInTransaction)->Unit(benchmark::kMillisecond);

// Rows whose sort order (Col5, then Col1 descending) differs from their order in the table.
void shuffle_sort_columns(sqlite3* db) {
  if (sqlite3_exec(db,
                   "UPDATE \"Readings Data Table\" SET Col5 = (rowid * 7919) % 500, "
                   "Col1 = rowid % 7",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    std::abort();
}

// As an export reads a line: a read-only dynaset opened on a sorted query in a
// transaction, its keys sorted apart from their order in the table, walked once.
void BM_ReadOnlyDynasetOpenSortedAndWalk(benchmark::State& state) {
  RowFile file("read_only_sorted.mdb");
  {
    sqlite3* db = file.plain();
    shuffle_sort_columns(db);
    sqlite3_close_v2(db);
  }
  for (auto _ : state) {
    kestrine::dao::Transaction t(file.db);
    kestrine::dao::Recordset rs =
        file.db.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY Col5, Col1 DESC",
                              kestrine::dao::RecordsetType::ReadOnlyDynaset);
    benchmark::DoNotOptimize(read_rows(rs));
    rs.Close();
    t.commit();
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_ReadOnlyDynasetOpenSortedAndWalk)->Unit(benchmark::kMillisecond);

// Floors of the walks: one prepared SELECT of the ten columns in the walk's order,
// stepped through.
void plain_read_ten_fields(benchmark::State& state, const char* name, const char* order,
                           bool shuffled) {
  RowFile file(name);
  sqlite3* db = file.plain();
  if (shuffled) shuffle_sort_columns(db);
  std::string sql = "SELECT ";
  for (const char* f : kRead) sql += std::string(sql.size() > 7 ? ", " : "") + f;
  sqlite3_stmt* s = prepare(db, sql + " FROM \"Readings Data Table\" ORDER BY " + order);
  for (auto _ : state) {
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int i = 0; i < 10; ++i)
        if (sqlite3_column_type(s, i) != SQLITE_TEXT) sum += sqlite3_column_double(s, i);
    sqlite3_reset(s);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
}

void BM_PlainSqliteReadTenFieldsSorted(benchmark::State& state) {
  plain_read_ten_fields(state, "read_plain_sorted.mdb", "Col5, Col1 DESC, rowid", true);
}
BENCHMARK(BM_PlainSqliteReadTenFieldsSorted)->Unit(benchmark::kMillisecond);

// The same walk over a snapshot of the rows (read once when it opens, outside the timing).
void BM_SnapshotReadTenFields(benchmark::State& state) {
  RowFile file("snapshot.mdb");
  kestrine::dao::Recordset rs = file.db.OpenRecordset("SELECT * FROM [Readings Data Table]",
                                                      kestrine::dao::RecordsetType::Snapshot);
  for (auto _ : state) benchmark::DoNotOptimize(read_rows(rs));
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_SnapshotReadTenFields)->Unit(benchmark::kMillisecond);

// Floor of the dynaset and snapshot walks in the table's order.
void BM_PlainSqliteReadTenFields(benchmark::State& state) {
  plain_read_ten_fields(state, "read_plain.mdb", "rowid", false);
}
BENCHMARK(BM_PlainSqliteReadTenFields)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void execute_rows(kestrine::dao::Database& db, double base) {
  kestrine::dao::Transaction t(db);
  for (int id = 1; id <= kFileRows; ++id)
    db.Execute("UPDATE [Readings Data Table] SET Col1 = ?, Col2 = ? WHERE ReadingID = ?",
               {kestrine::dao::Value(base + id), kestrine::dao::Value(base - id),
                kestrine::dao::Value(id)});
  t.commit();
}

// One bound UPDATE a row through Execute inside a transaction.
void BM_ExecuteBoundUpdate(benchmark::State& state) {
  RowFile file("execute.mdb");
  double base = 0;
  for (auto _ : state) execute_rows(file.db, base += kFileRows);
  state.SetItemsProcessed(state.iterations() * kFileRows);
}
BENCHMARK(BM_ExecuteBoundUpdate)->Unit(benchmark::kMillisecond);

// Floor: the same UPDATE prepared once, bound and stepped a row.
void BM_PlainSqliteBoundUpdate(benchmark::State& state) {
  RowFile file("execute_plain.mdb");
  sqlite3* db = file.plain();
  sqlite3_stmt* update =
      prepare(db, "UPDATE \"Readings Data Table\" SET Col1 = ?1, Col2 = ?2 WHERE ReadingID = ?3");
  double base = 0;
  for (auto _ : state) {
    base += kFileRows;
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    for (int id = 1; id <= kFileRows; ++id) {
      sqlite3_bind_double(update, 1, base + id);
      sqlite3_bind_double(update, 2, base - id);
      sqlite3_bind_int64(update, 3, id);
      if (sqlite3_step(update) != SQLITE_DONE) std::abort();
      sqlite3_reset(update);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kFileRows);
  sqlite3_finalize(update);
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PlainSqliteBoundUpdate)->Unit(benchmark::kMillisecond);

void BM_FindFirstIndexed100k(benchmark::State& state) {
  auto path = temp_file("find.mdb");
  kestrine::dao::Database db = kestrine::dao::Database::Create(path);
  db.Execute(
      "CREATE TABLE [Stations Table] (ID LONG, SurveyLine TEXT(32), Station DOUBLE, MapX DOUBLE, "
      "MapY DOUBLE)");
  db.Execute(
      "CREATE UNIQUE INDEX [Stations Table Index] ON [Stations Table](ID, SurveyLine, Station) "
      "WITH PRIMARY");
  const int rows = 100000;
  {
    kestrine::dao::Recordset rs = db.OpenRecordset("Stations Table");
    db.BeginTrans();
    for (int i = 0; i < rows; ++i) {
      rs.AddNew();
      rs.Fields("ID") = kestrine::dao::Value(i + 1);
      rs.Fields("SurveyLine") = kestrine::dao::Value("Line " + std::to_string(i / 100) + "N");
      rs.Fields("Station") = kestrine::dao::Value(static_cast<double>(i % 100) * 25.0);
      rs.Fields("MapX") = kestrine::dao::Value(500000.0 + i);
      rs.Fields("MapY") = kestrine::dao::Value(7000000.0 + i);
      rs.Update();
    }
    db.CommitTrans();
  }
  kestrine::dao::Recordset rs =
      db.OpenRecordset("SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
  unsigned seed = 12345;
  for (auto _ : state) {
    seed = seed * 1103515245u + 12345u;
    int id = static_cast<int>(seed % rows) + 1;
    rs.FindFirst("ID = " + std::to_string(id));
    if (rs.NoMatch()) state.SkipWithError("row not found");
    benchmark::DoNotOptimize(rs.Fields("MapX").value());
  }
  rs.Close();
  db.Close();
  remove_file(path);
}
BENCHMARK(BM_FindFirstIndexed100k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
