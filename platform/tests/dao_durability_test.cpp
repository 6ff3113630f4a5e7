// Writes are in the file when the call returns: another process sees them, a killed
// process loses none, and only a bulk scope holds rows back until it commits.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "dao_test_support.h"
#include "support/killed_child.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;
using kestrine::testing::child_exit_status;
using kestrine::testing::killed_after;

using DaoDurability = SurveyFixture;

// Rows of the readings table as a separate engine connection sees them: only what is
// committed.
int committed_readings(const std::filesystem::path& path, const char* where = "1") {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    std::string sql = std::string("SELECT count(*) FROM \"Readings Data Table\" WHERE ") + where;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return n;
}

struct KillCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> work;  // in the child
  const char* query;                                       // after the kill
  const char* expected;
};

TEST_F(DaoDurability, AKilledProcessLosesNoWriteThatReturned) {
  db_.Close();
  const KillCase cases[] = {
      {"AddNew and Update",
       [](const std::filesystem::path& p) {
         kestrine::dao::Database db = kestrine::dao::Database::Open(p);
         kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
         rs.AddNew();
         rs.Fields("TxLine") = Value("killed");
         rs.Update();
       },
       "SELECT ReadingID, TxLine FROM [Readings Data Table] WHERE TxLine = 'killed'", "5,killed"},
      {"Edit and Update",
       [](const std::filesystem::path& p) {
         kestrine::dao::Database db = kestrine::dao::Database::Open(p);
         kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
         rs.FindFirst("ReadingID = 2");
         rs.Edit();
         rs.Fields("Gain") = Value(9.5);
         rs.Update();
       },
       "SELECT Gain FROM [Readings Data Table] WHERE ReadingID = 2", "9.5"},
      {"Delete",
       [](const std::filesystem::path& p) {
         kestrine::dao::Database db = kestrine::dao::Database::Open(p);
         kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
         rs.FindFirst("ReadingID = 3");
         rs.Delete();
       },
       "SELECT Count(*) FROM [Readings Data Table] WHERE ReadingID = 3", "0"},
      {"rows of a bulk scope that ended",
       [](const std::filesystem::path& p) {
         kestrine::dao::Database db = kestrine::dao::Database::Open(p);
         kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
         kestrine::dao::BulkWrite scope(db);
         for (int i = 0; i < 3; ++i) {
           rs.AddNew();
           rs.Fields("Owner") = Value(77);
           rs.Update();
         }
       },
       "SELECT Count(*) FROM [Readings Data Table] WHERE Owner = 77", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    killed_after([&] { c.work(path_); });
    kestrine::dao::Database db = kestrine::dao::Database::Open(path_);
    EXPECT_EQ(flat(db, c.query), c.expected);
  }
}

TEST_F(DaoDurability, AnotherProcessWritesWhileADynasetIsOpen) {
  // The program keeps recordsets open for the whole session and writes through them.
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  rs.AddNew();
  rs.Fields("TxLine") = Value("parent");
  rs.Update();
  rs.MoveFirst();
  rs.Edit();
  rs.Fields("Gain") = Value(3.5);
  rs.Update();
  EXPECT_EQ(committed_readings(path_, "TxLine = 'parent'"), 1);

  EXPECT_EQ(
      child_exit_status([&] {
        kestrine::dao::Database other = kestrine::dao::Database::Open(path_);
        if (flat(other, "SELECT Gain FROM [Readings Data Table] WHERE ReadingID = 1") != "3.5")
          throw std::runtime_error("the parent's edit is not there");
        other.Execute("INSERT INTO [Readings Data Table] (TxLine) VALUES ('child')");
        kestrine::dao::Recordset mine = other.OpenRecordset("Readings Data Table");
        mine.AddNew();
        mine.Fields("TxLine") = Value("child 2");
        mine.Update();
      }),
      0);
  rs.Requery();
  rs.FindFirst("TxLine = 'child 2'");
  EXPECT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 7);
  // And this process goes on writing after it.
  rs.AddNew();
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 8);
  rs.Update();
  EXPECT_EQ(committed_readings(path_), 8);
}

TEST_F(DaoDurability, BulkScopeCommitsEveryNRowsAndAtItsEnd) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  auto add = [&](int owner) {
    rs.AddNew();
    rs.Fields("Owner") = Value(owner);
    rs.Update();
  };
  {
    kestrine::dao::BulkWrite scope(db_, 3);
    add(50);
    add(50);
    EXPECT_EQ(committed_readings(path_, "Owner = 50"), 0);
    add(50);
    EXPECT_EQ(committed_readings(path_, "Owner = 50"), 3);
    add(50);
    EXPECT_EQ(committed_readings(path_, "Owner = 50"), 3);
    // A statement commits the batch and itself.
    db_.Execute("UPDATE [Readings Data Table] SET Owner = 51 WHERE ReadingID = 1");
    EXPECT_EQ(committed_readings(path_, "Owner = 50"), 4);
    add(50);
    scope.Commit();
    EXPECT_EQ(committed_readings(path_, "Owner = 50"), 5);
    add(50);
  }
  EXPECT_EQ(committed_readings(path_, "Owner = 50"), 6);
  // After the scope each row commits by itself again.
  add(52);
  EXPECT_EQ(committed_readings(path_, "Owner = 52"), 1);
}

TEST_F(DaoDurability, BulkScopeKeepsRowsBeforeAnErrorAndHonoursRollback) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  try {
    kestrine::dao::BulkWrite scope(db_);
    for (int i = 0; i < 3; ++i) {
      rs.AddNew();
      rs.Fields("Owner") = Value(60);
      rs.Update();
    }
    rs.AddNew();
    rs.Fields("TxLine") = Value(std::string(40, 'x'));  // too long for the field
    FAIL() << "an over-long text was taken";
  } catch (const kestrine::dao::Error& e) {
    EXPECT_EQ(e.number(), 3163);
  }
  EXPECT_EQ(committed_readings(path_, "Owner = 60"), 3);

  {
    kestrine::dao::BulkWrite scope(db_);
    rs.AddNew();
    rs.Fields("Owner") = Value(61);
    rs.Update();
    db_.BeginTrans();  // commits the batch first
    rs.AddNew();
    rs.Fields("Owner") = Value(62);
    rs.Update();
    db_.Rollback();
    EXPECT_EQ(error_number([&] { db_.Rollback(); }), 3034);
  }
  EXPECT_EQ(committed_readings(path_, "Owner = 61"), 1);
  EXPECT_EQ(committed_readings(path_, "Owner = 62"), 0);
}

}  // namespace
