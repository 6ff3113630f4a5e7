// A long walk of a dynaset inside a read transaction has its next rows fetched on
// connections beside it only where those read what its own connection reads: the file
// held for writing by the walk's connection, and still the file at that name.
#include <filesystem>
#include <functional>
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

class DaoRowsBeside : public ::testing::Test {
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
  static constexpr int kRows = 2000;
  kestrine::testing::ScratchFolder scratch_{false, "dao-beside-"};
};

TEST_F(DaoRowsBeside, AWalkHasRowsFetchedBesideItOnlyWhereTheyAreTheRowsItWouldRead) {
  struct Case {
    const char* name;
    // Opens the file at `path` for the walk, after which `after_open` runs.
    std::function<Database(const fs::path& path)> open;
    std::function<void(const fs::path& path)> after_open;
    bool beside;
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
  kestrine::dao::layer_state().walk_beside = {.after = 4, .least = 8, .batch = 64};
  int n = 0;
  for (const Case& c : cases)
    for (RecordsetType type : {RecordsetType::ReadOnlyDynaset, RecordsetType::Dynaset}) {
      SCOPED_TRACE(std::string(c.name) +
                   (type == RecordsetType::Dynaset ? ", writable" : ", read-only"));
      const fs::path path = scratch_.path() / ("walk" + std::to_string(++n) + ".mdb");
      make_file(path, 1);
      Database db = c.open(path);
      const auto expected = rows(db, "SELECT ID, K, V, T FROM [Walk] ORDER BY K");
      c.after_open(path);
      const long long taken = kestrine::dao::layer_state().rows_taken_beside;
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
      EXPECT_EQ(kestrine::dao::layer_state().rows_taken_beside > taken, c.beside);
      db.Close();
    }
}

}  // namespace
