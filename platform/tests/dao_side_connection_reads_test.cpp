// Statements read on a side connection while the connection goes on are taken only where
// they read what the connection itself reads when they are taken: the file held for
// writing, no transaction reading when they start, and no commit to the file by any
// connection, and nothing uncommitted on the connection, before they are taken.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/background_work.h"
#include "dao/recordset/side_connection_reads.h"
#include "dao_test_support.h"

namespace {

namespace fs = std::filesystem;
using kestrine::dao::Database;
using kestrine::dao::DatabaseLock;
using kestrine::dao::SideConnectionReads;
using kestrine::dao::Value;

const std::vector<std::string> kSideStatements = {
    "SELECT Count(ID) AS Num FROM [Files] WHERE Used = No",
    "SELECT DISTINCT Name FROM [Files] ORDER BY Name",
};

// What the connection reads of kSideStatements itself, as the side connection reads give it.
std::vector<SideConnectionReads::Rows> read_here(Database& db) {
  std::vector<SideConnectionReads::Rows> read;
  for (const std::string& sql : kSideStatements) {
    SideConnectionReads::Rows rows;
    for (auto rs = db.OpenRecordset(sql); !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.Fields(0).value()});
    read.push_back(rows);
  }
  return read;
}

std::vector<std::vector<std::vector<std::string>>> texts(
    const std::vector<SideConnectionReads::Rows>& r) {
  std::vector<std::vector<std::vector<std::string>>> t;
  for (const SideConnectionReads::Rows& rows : r) {
    t.emplace_back();
    for (const std::vector<Value>& row : rows) {
      t.back().emplace_back();
      for (const Value& v : row) t.back().back().push_back(v.is_null() ? "<null>" : v.as_text());
    }
  }
  return t;
}

TEST(DaoSideConnectionReads, RowsReadAsideAreTakenOnlyWhereTheConnectionWouldReadTheSame) {
  if (kestrine::base::usable_threads() < 2) GTEST_SKIP() << "one processor reads nothing aside";
  kestrine::testing::ScratchFolder scratch{false, "dao-aside-"};
  struct Case {
    const char* name;
    bool held_for_writing;
    std::function<void(Database& db, const fs::path& path)> before_start;
    std::function<void(Database& db, const fs::path& path)> before_take;
    bool started, taken;
    bool leaves_transaction = false;  // rolled back at the end
  };
  const auto nothing = [](Database&, const fs::path&) {};
  const Case cases[] = {
      {"nothing between", true, nothing, nothing, true, true},
      {"a read transaction between", true, nothing,
       [](Database& db, const fs::path&) {
         db.BeginTrans();
         db.OpenRecordset("SELECT * FROM [Files]");
         db.CommitTrans();
       },
       true, true},
      {"the connection commits a row", true, nothing,
       [](Database& db, const fs::path&) {
         db.Execute("INSERT INTO [Files] (Name, Used) VALUES ('z', No)");
       },
       true, false},
      {"another connection commits a row", true, nothing,
       [](Database&, const fs::path& path) {
         Database other = Database::Open(path);
         other.Execute("UPDATE [Files] SET Used = Yes WHERE Name = 'b'");
         other.Close();
       },
       true, false},
      {"the connection holds a row uncommitted", true, nothing,
       [](Database& db, const fs::path&) {
         db.BeginTrans();
         db.Execute("DELETE FROM [Files] WHERE Name = 'a'");
       },
       true, false, true},
      {"a transaction reading when they would start", true,
       [](Database& db, const fs::path&) {
         db.BeginTrans();
         db.OpenRecordset("SELECT * FROM [Files]");
       },
       nothing, false, false, true},
      {"the file not held for writing", false, nothing, nothing, false, false},
  };
  int files = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path path = scratch.path() / ("aside" + std::to_string(++files) + ".mdb");
    {
      Database made = Database::Create(path);
      made.Execute("CREATE TABLE [Files] (ID COUNTER, Name TEXT(20), Used YESNO)");
      for (const char* name : {"b", "a", "c", "a"})
        made.Execute("INSERT INTO [Files] (Name, Used) VALUES (?, ?)",
                     {Value(std::string(name)), Value(std::string(name) == "c")});
      made.Close();
    }
    Database db = Database::Open(path);
    if (k.held_for_writing) db.Hold(DatabaseLock::for_writing(path));
    k.before_start(db, path);
    SideConnectionReads aside(db, kSideStatements);
    EXPECT_EQ(aside.started(), k.started);
    k.before_take(db, path);
    const auto taken = aside.take();
    ASSERT_EQ(taken.has_value(), k.taken);
    if (taken) {
      EXPECT_EQ(texts(*taken), texts(read_here(db)));
    }
    if (k.leaves_transaction) db.Rollback();
    EXPECT_FALSE(aside.take()) << "once only";
    db.Close();
  }
}

}  // namespace

namespace {

// A statement's parameters are bound on the side connection as the connection binds them:
// a text, a number and a Null give the rows the connection reads with the same values.
TEST(DaoSideConnectionReads, ParametersAreBoundAsTheConnectionBindsThem) {
  if (kestrine::base::usable_threads() < 2) GTEST_SKIP() << "one processor reads nothing aside";
  kestrine::testing::ScratchFolder scratch{false, "dao-aside-"};
  const fs::path path = scratch.path() / "bound.mdb";
  {
    Database made = Database::Create(path);
    made.Execute("CREATE TABLE [Files] (ID COUNTER, Name TEXT(20), Size LONG)");
    for (const auto& [name, size] :
         std::vector<std::pair<const char*, int>>{{"b", 3}, {"a", 5}, {"c", 5}, {"a", 7}})
      made.Execute("INSERT INTO [Files] (Name, Size) VALUES (?, ?)",
                   {Value(std::string(name)), Value(size)});
    made.Close();
  }
  Database db = Database::Open(path);
  db.Hold(DatabaseLock::for_writing(path));
  const std::vector<std::string> statements = {
      "SELECT Count(ID) AS Num FROM [Files] WHERE Name = ? AND Size > ?",
      "SELECT Name FROM [Files] WHERE Size = ? OR Name = ? ORDER BY ID",
      "SELECT Count(ID) AS Num FROM [Files] WHERE Name = ?",
  };
  const std::vector<std::vector<Value>> values = {
      {Value(std::string("a")), Value(4)}, {Value(5), Value(std::string("b"))}, {Value()}};
  std::vector<SideConnectionReads::Rows> here;
  for (size_t k = 0; k < statements.size(); ++k) {
    SideConnectionReads::Rows rows;
    for (auto rs = db.OpenRecordset(statements[k], values[k]); !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.Fields(0).value()});
    here.push_back(rows);
  }
  SideConnectionReads aside(db, statements, values);
  ASSERT_TRUE(aside.started());
  const auto taken = aside.take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(texts(*taken), texts(here));
  EXPECT_EQ(texts(*taken), (std::vector<std::vector<std::vector<std::string>>>{
                               {{"2"}}, {{"b"}, {"a"}, {"c"}}, {{"0"}}}));
  db.Close();
}

}  // namespace
