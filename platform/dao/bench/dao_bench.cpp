// Measures the paths the importers and the editor lean on: adding 139-column reading
// rows through a recordset in a bulk scope and one commit per row, beside the same rows
// written with the engine alone; and FindFirst on an indexed column of 100,000 rows.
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
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    std::abort();
  // The journal the layer writes with, so that the two figures differ by the layer alone.
  if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    std::abort();
  std::string sql = "INSERT INTO \"Readings Data Table\" (";
  for (size_t i = 0; i < schema.names.size(); ++i) sql += (i ? ", " : "") + schema.names[i];
  sql += ") VALUES (";
  for (size_t i = 0; i < schema.names.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) !=
      SQLITE_OK)
    std::abort();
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
