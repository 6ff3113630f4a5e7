// A long walk of a dynaset inside a read transaction has its next rows fetched on
// side connections only where those read what its own connection reads: the file
// held for writing by the walk's connection, still the file at that name, and committed
// to by no other connection since the walk's transaction began.
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dao/layer_state.h"
#include "dao_test_support.h"

namespace {

namespace fs = std::filesystem;
using dao_test::rows;
using kestrine::dao::Database;
using kestrine::dao::DatabaseLock;
using kestrine::dao::Recordset;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

class DaoRowPrefetch : public ::testing::Test {
 protected:
  // A file of kRows rows whose V and T tell `tag`'s file from another.
  static void make_file(const fs::path& path, int tag) {
    Database db = Database::Create(path);
    db.Execute("CREATE TABLE [Walk] (ID COUNTER, K LONG, V DOUBLE, T TEXT(20))");
    kestrine::dao::Transaction t(db);
    for (int i = 0; i < kRows; ++i)
      db.Execute("INSERT INTO [Walk] (K, V, T) VALUES (?, ?, ?)",
                 {Value(i * 7 % kRows), Value(tag * 1000.0 + i * 0.25),
                  Value("f" + std::to_string(tag) + "r" + std::to_string(i))});
    t.commit();
    db.Close();
  }
  // Runs `walk` for a read-only and a writable dynaset of case `name`, each on a fresh file.
  void walk_each_type(const char* name,
                      const std::function<void(RecordsetType type, const fs::path& path)>& walk) {
    for (RecordsetType type : {RecordsetType::ReadOnlyDynaset, RecordsetType::Dynaset}) {
      SCOPED_TRACE(std::string(name) +
                   (type == RecordsetType::Dynaset ? ", writable" : ", read-only"));
      const fs::path path = scratch_.path() / ("walk" + std::to_string(++files_) + ".mdb");
      make_file(path, 1);
      walk(type, path);
    }
  }
  static constexpr int kRows = 2000;
  kestrine::testing::ScratchFolder scratch_{false, "dao-prefetch-"};
  int files_ = 0;
};

TEST_F(DaoRowPrefetch, AWalkHasRowsPrefetchedOnlyWhereTheyAreTheRowsItWouldRead) {
  struct Case {
    const char* name;
    // Opens the file at `path` for the walk, after which `after_open` runs.
    std::function<Database(const fs::path& path)> open;
    std::function<void(const fs::path& path)> after_open;
    bool prefetched;
    // Runs once the walk's transaction has read its first row.
    std::function<void(Database& db, const fs::path& path)> in_transaction = nullptr;
  };
  const auto writer = [](const fs::path& path) {
    DatabaseLock lock = DatabaseLock::for_writing(path);
    Database db = Database::Open(path);
    db.Hold(std::move(lock));
    return db;
  };
  const auto nothing = [](const fs::path&) {};
  const Case cases[] = {
      {"held for writing", writer, nothing, true},
      {"held for reading",
       [](const fs::path& path) {
         DatabaseLock lock = DatabaseLock::for_reading(path);
         Database db = Database::Open(path);
         db.Hold(std::move(lock));
         return db;
       },
       nothing, false},
      {"not held", [](const fs::path& path) { return Database::Open(path); }, nothing, false},
      {"opened read-only", [](const fs::path& path) { return Database::Open(path, true); }, nothing,
       false},
      // The walk's connection reads the file it opened; a file put at its name since is
      // another's.
      {"held for writing, then moved and another file put in its place", writer,
       [](const fs::path& path) {
         fs::path moved = path;
         moved += ".moved";
         fs::rename(path, moved);
         make_file(path, 2);
       },
       false},
      // What another program committed before the hold was taken is not in what the
      // walk's transaction reads.
      {"held for writing once the walk's transaction had begun",
       [](const fs::path& path) { return Database::Open(path); }, nothing, false,
       [](Database& db, const fs::path& path) { db.Hold(DatabaseLock::for_writing(path)); }},
  };
  kestrine::dao::layer_state().walk_prefetch = {.after = 4, .least = 8, .batch = 64};
  for (const Case& c : cases)
    walk_each_type(c.name, [&](RecordsetType type, const fs::path& path) {
      Database db = c.open(path);
      const auto expected = rows(db, "SELECT ID, K, V, T FROM [Walk] ORDER BY K");
      c.after_open(path);
      const long long taken = kestrine::dao::layer_state().rows_taken_prefetched;
      std::vector<std::vector<std::string>> got;
      {
        Recordset rs = db.OpenRecordset("SELECT * FROM [Walk] ORDER BY K", type);
        kestrine::dao::Transaction reading(db);
        for (; !rs.IsEOF(); rs.MoveNext()) {
          if (c.in_transaction && got.size() == 1) c.in_transaction(db, path);
          std::vector<std::string> r;
          for (const char* f : {"ID", "K", "V", "T"}) r.push_back(rs.Fields(f).value().as_text());
          got.push_back(std::move(r));
        }
        reading.commit();
      }
      EXPECT_EQ(got, expected);
      EXPECT_EQ(kestrine::dao::layer_state().rows_taken_prefetched > taken, c.prefetched);
      db.Close();
    });
}

// Whoever commits to the file while a walk reads it, of this program or another that
// passes over the hold, the walk returns the rows of its own transaction.
TEST_F(DaoRowPrefetch, AWalkReturnsTheRowsOfItsTransactionWhateverOthersCommit) {
  // One commit of another: every row changed, a few deleted, one added.
  const char* const kChange =
      "UPDATE [Walk] SET V = V + 0.5, T = 'changed'; DELETE FROM [Walk] WHERE ID IN (97, 500, "
      "1203); INSERT INTO [Walk] (K, V, T) VALUES (-1, -1, 'new')";
  struct Other {
    std::function<void(const std::string& sql)> commit;
    std::function<void()> close;
  };
  const auto another_program = [](const fs::path& path) {
    // The engine's own connection, which knows nothing of the hold.
    sqlite3* c = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(c, 5000);
    return Other{[c](const std::string& sql) {
                   char* error = nullptr;
                   EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
                       << (error ? error : "");
                   sqlite3_free(error);
                 },
                 [c] { sqlite3_close_v2(c); }};
  };
  const auto this_program = [](const fs::path& path) {
    auto db = std::make_shared<Database>(Database::Open(path));
    return Other{[db](const std::string& sql) {
                   for (size_t from = 0, to; from < sql.size(); from = to + 2) {
                     to = std::min(sql.find("; ", from), sql.size());
                     db->Execute(sql.substr(from, to - from));
                   }
                 },
                 [db] { db->Close(); }};
  };
  struct Case {
    const char* name;
    std::function<Other(const fs::path& path)> other;
    // The other commits once the walk has returned this many rows (0: once the walk's
    // transaction has begun, before the walk is opened).
    std::vector<size_t> at;
    // Prefetched rows are taken before the first of them.
    bool prefetched_first;
  };
  const Case cases[] = {
      {"another program, while the walk reads", another_program, {300, 301, 900, 1500}, true},
      {"another program, before the walk is opened", another_program, {0}, false},
      {"another program, after the walk's first row", another_program, {1}, false},
      {"another connection of this program, while the walk reads", this_program, {1, 700}, false},
  };
  const char* const kRead = "SELECT ID, K, V, T FROM [Walk] ORDER BY K";
  for (const Case& c : cases)
    walk_each_type(c.name, [&](RecordsetType type, const fs::path& path) {
      Database db = Database::Open(path);
      db.Hold(DatabaseLock::for_writing(path));
      Other other = c.other(path);
      std::vector<std::vector<std::string>> got, own;
      {
        kestrine::dao::Transaction reading(db);
        size_t commits = 0;
        const auto commit_due = [&] {
          for (; commits < c.at.size() && c.at[commits] <= got.size(); ++commits) {
            if (commits == 0) {
              EXPECT_EQ(kestrine::dao::layer_state().rows_taken_prefetched > 0, c.prefetched_first);
            }
            other.commit(kChange);
          }
        };
        kestrine::dao::reset_layer_state();
        kestrine::dao::layer_state().walk_prefetch = {.after = 4, .least = 8, .batch = 64};
        commit_due();
        Recordset rs = db.OpenRecordset("SELECT * FROM [Walk] ORDER BY K", type);
        for (; !rs.IsEOF(); rs.MoveNext()) {
          std::vector<std::string> r;
          for (const char* f : {"ID", "K", "V", "T"}) r.push_back(rs.Fields(f).value().as_text());
          got.push_back(std::move(r));
          commit_due();
        }
        EXPECT_EQ(commits, c.at.size());
        // What the walk's transaction reads, after the others' commits, in one statement.
        own = rows(db, kRead, RecordsetType::Snapshot);
        rs.Close();
        reading.commit();
      }
      other.close();
      // The rows of one state of the file, the walk's own: the others' commits are in the
      // file, not in the walk.
      EXPECT_EQ(got.size(), own.size());
      size_t differ = 0;
      for (size_t i = 0; i < std::min(got.size(), own.size()); ++i) differ += got[i] != own[i];
      EXPECT_EQ(differ, 0u);
      EXPECT_EQ(rows(db, kRead, RecordsetType::Snapshot) != own, c.at.front() > 0);
      db.Close();
    });
}

// A dynaset's keys in the order of plain columns are read in stretches of rowids, the
// last ones on a side connection where the prefetch rule allows, in the order the engine
// itself gives: whatever the condition (an OR, a parameter, a function of the system's SQL),
// the directions, Nulls and values that only the engine can order, inside a transaction
// or not, and whoever commits before or while the keys are read.
TEST_F(DaoRowPrefetch, AKeyScanSharedWithASideConnectionKeepsTheEnginesOrder) {
  // Another program's commit: K of every row changed (reversing the order), rows gone.
  const auto another_program = [](const fs::path& path, const char* sql) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(c, 5000);
    EXPECT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(c);
  };
  const char* const kChange =
      "UPDATE [Walk] SET K = -K; DELETE FROM [Walk] WHERE ID % 5 = 0; "
      "INSERT INTO [Walk] (K, V, T) VALUES (-1, -1, 'new')";
  enum class Commit { None, BeforeOpen, AfterFirstStretch };
  struct Case {
    const char* name;
    std::string sql;
    std::vector<Value> params = {};
    bool held = true;  // for writing: a side connection may read
    Commit commit = Commit::None;
    bool texts_at_the_end = false;  // texts in K among the last rows, a side connection's
    bool taken_aside = true;
  };
  const char* const kByK = "SELECT * FROM [Walk] ORDER BY K";
  const Case cases[] = {
      {"one column", kByK},
      {"two columns, one descending, with Nulls",
       "SELECT * FROM [Walk] WHERE ID > 3 ORDER BY N DESC, V"},
      // The OR binds looser than the stretch's own condition.
      {"a condition with OR and a parameter",
       "SELECT * FROM [Walk] WHERE K < 300 OR T = ? ORDER BY V DESC",
       {Value("f1r1999")}},
      {"a function of the system's SQL", "SELECT * FROM [Walk] WHERE Int(V / 100) <> 7 ORDER BY K"},
      {"four columns", "SELECT * FROM [Walk] ORDER BY N, K DESC, V, ID DESC"},
      {"not held: read on the connection alone", kByK, {}, false, Commit::None, false, false},
      // Inside the transaction, the side connection would read the other's commit, which
      // the transaction does not see; outside one, it is read by every stretch.
      {"another program commits before the dynaset is opened",
       kByK,
       {},
       true,
       Commit::BeforeOpen,
       false,
       false},
      // One stretch read before the commit, the rest after.
      {"another program commits while the keys are read",
       kByK,
       {},
       true,
       Commit::AfterFirstStretch,
       false,
       false},
      {"texts in the last rows", kByK, {}, true, Commit::None, true, false},
      // Read in a few statements on the connection.
      {"a few rows of many",
       "SELECT * FROM [Walk] WHERE ID Mod 50 = 0 ORDER BY K DESC",
       {},
       true,
       Commit::None,
       false,
       false},
  };
  for (const bool in_transaction : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (in_transaction ? ", in a transaction" : ""));
      const fs::path path = scratch_.path() / ("scan" + std::to_string(++files_) + ".mdb");
      make_file(path, 1);
      {
        Database db = Database::Open(path);
        // Repeats and Nulls in N.
        db.Execute("ALTER TABLE [Walk] ADD COLUMN N LONG");
        db.Execute("UPDATE [Walk] SET N = ID Mod 7 WHERE ID Mod 11 <> 0");
        db.Close();
      }
      if (c.texts_at_the_end)
        another_program(path, "UPDATE [Walk] SET K = 'k' || ID WHERE ID > 1990");
      Database db = Database::Open(path);
      if (c.held) db.Hold(DatabaseLock::for_writing(path));
      kestrine::dao::reset_layer_state();
      kestrine::dao::layer_state().key_scan_share = {
          .after = 64, .stretches = 8, .wait_for_side = true, .after_first_stretch = nullptr};
      if (c.commit == Commit::AfterFirstStretch)
        kestrine::dao::layer_state().key_scan_share.after_first_stretch = [&] {
          another_program(path, kChange);
        };
      std::vector<std::string> got, engine;
      {
        std::optional<kestrine::dao::Transaction> reading;
        if (in_transaction) reading.emplace(db);
        // The transaction reads the file as it stands now.
        rows(db, "SELECT COUNT(*) FROM [Walk]");
        if (c.commit == Commit::BeforeOpen) another_program(path, kChange);
        Recordset rs = db.OpenRecordset(c.sql, RecordsetType::ReadOnlyDynaset, c.params);
        for (; !rs.IsEOF(); rs.MoveNext()) got.push_back(rs.Fields("ID").value().as_text());
        rs.Close();
        kestrine::dao::layer_state().key_scan_share.after_first_stretch = nullptr;
        // The engine's order of the rows the walk's state of the file holds.
        Recordset own = db.OpenRecordset(c.sql, RecordsetType::Snapshot, c.params);
        for (; !own.IsEOF(); own.MoveNext()) engine.push_back(own.Fields("ID").value().as_text());
        if (reading) reading->commit();
      }
      EXPECT_GE(engine.size(), 40u);
      EXPECT_EQ(got, engine);
      // Outside a transaction, every stretch reads the commit made before the open.
      const bool taken = c.taken_aside || (c.commit == Commit::BeforeOpen && !in_transaction);
      EXPECT_EQ(kestrine::dao::layer_state().key_stretches_taken_from_side > 0, taken);
      db.Close();
    }
}

// Rows fetched ahead of a walk, on its own connection or on a side one, hold each number
// as a row read by itself does, whatever the engine keeps in the column: Null, an integer
// in a column of reals, a real or a text in one of integers, the extremes; and more
// numbers than the engine passes to one function call.
TEST_F(DaoRowPrefetch, RowsFetchedAheadHoldTheNumbersOfTheRowsReadAlone) {
  const fs::path path = scratch_.path() / "kinds.mdb";
  std::vector<std::string> columns = {"B", "Y", "I", "L", "C", "S", "D", "W"};
  {
    std::string create =
        "CREATE TABLE [Kinds] (ID COUNTER, B YESNO, Y BYTE, I SHORT, L LONG, C CURRENCY, "
        "S SINGLE, D DOUBLE, W DATETIME, T TEXT(20)";
    for (int k = 0; k < 110; ++k) {
      columns.push_back("X" + std::to_string(k));
      create += ", " + columns.back() + (k % 2 == 0 ? " DOUBLE" : " LONG");
    }
    Database db = Database::Create(path);
    db.Execute(create + ")");
    db.Close();
  }
  // Stored past the layer, which would make each value its column's type.
  const char* const kStored[] = {"NULL",
                                 "0",
                                 "1",
                                 "-1",
                                 "2.5",
                                 "'12abc'",
                                 "'3.5'",
                                 "-0.0",
                                 "1e300",
                                 "3",
                                 "X'0102'",
                                 "9007199254740993",
                                 "-9223372036854775808",
                                 "1.5e-310"};
  constexpr int kKinds = static_cast<int>(std::size(kStored));
  {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (int r = 0; r < 600; ++r) {
      std::string names = "T", values = "'row " + std::to_string(r) + "'";
      for (std::size_t k = 0; k < columns.size(); ++k) {
        names += ", " + columns[k];
        values += ", " + std::string(kStored[(static_cast<std::size_t>(r) + 3 * k) % kKinds]);
      }
      sql += "INSERT INTO [Kinds] (" + names + ") VALUES (" + values + ");";
    }
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(c);
  }
  // Each field as read: its kind, its integer and the bits of its real.
  const auto row_of = [&](Recordset& rs) {
    std::vector<std::string> r;
    for (const std::string& f : columns) {
      const Value v = rs.Fields(f).value();
      r.push_back(std::to_string(static_cast<int>(v.kind())) + ":" +
                  std::to_string(v.integer_unchecked()) + ":" +
                  std::to_string(std::bit_cast<std::uint64_t>(v.real_unchecked())));
    }
    r.push_back(rs.Fields("T").value().as_text());
    return r;
  };
  const char* const kSql = "SELECT * FROM [Kinds] ORDER BY ID DESC";
  kestrine::dao::layer_state().walk_prefetch = {.after = 4, .least = 8, .batch = 64};
  for (const bool side : {true, false}) {
    SCOPED_TRACE(side ? "on side connections" : "on the walk's connection");
    DatabaseLock lock = DatabaseLock::for_writing(path);
    Database db = Database::Open(path);
    db.Hold(std::move(lock));
    std::vector<std::vector<std::string>> alone, ahead;
    {
      Recordset rs = db.OpenRecordset(kSql, RecordsetType::Snapshot);
      for (; !rs.IsEOF(); rs.MoveNext()) alone.push_back(row_of(rs));
    }
    const long long taken = kestrine::dao::layer_state().rows_taken_prefetched;
    {
      Recordset rs = db.OpenRecordset(kSql, RecordsetType::ReadOnlyDynaset);
      std::optional<kestrine::dao::Transaction> reading;
      if (side) reading.emplace(db);
      for (; !rs.IsEOF(); rs.MoveNext()) ahead.push_back(row_of(rs));
      if (reading) reading->commit();
    }
    EXPECT_EQ(kestrine::dao::layer_state().rows_taken_prefetched > taken, side);
    ASSERT_EQ(ahead.size(), 600u);
    EXPECT_EQ(ahead, alone);
    db.Close();
  }
}

}  // namespace
