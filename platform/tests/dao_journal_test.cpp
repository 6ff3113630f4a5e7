// The journal the file is written with, and the file left whole and alone when closed,
// checkpointed or opened read-only.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/temp_names.h"
#include "dao_test_support.h"
#include "support/small_disk.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;

using DaoJournal = SurveyFixture;

std::string raw_journal_mode(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  std::string mode;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return mode;
}

bool side_files(const std::filesystem::path& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (std::filesystem::exists(path.string() + suffix)) return true;
  return false;
}

void add_reading(kestrine::dao::Database& db, const char* tx_line) {
  kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
  rs.AddNew();
  rs.Fields("TxLine") = Value(tx_line);
  rs.Update();
}

TEST_F(DaoJournal, WriteAheadWhileOpenAndAPlainFileAfterTheLastClose) {
  add_reading(db_, "first");
  EXPECT_TRUE(std::filesystem::exists(path_.string() + "-wal"));
  kestrine::dao::Database second = kestrine::dao::Database::Open(path_);
  add_reading(second, "second");
  db_.Close();  // the other connection still has the file
  EXPECT_EQ(flat(second, "SELECT Count(*) FROM [Readings Data Table]"), "6");
  add_reading(second, "third");
  second.Close();
  EXPECT_FALSE(side_files(path_));
  EXPECT_EQ(raw_journal_mode(path_), "delete");
  kestrine::dao::Database again = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(flat(again, "SELECT TxLine FROM [Readings Data Table] WHERE ReadingID > 4"),
            "first;second;third");
}

TEST_F(DaoJournal, CheckpointLeavesEverythingInTheFileItself) {
  {
    kestrine::dao::BulkWrite scope(db_);
    add_reading(db_, "pending");
    db_.Checkpoint();  // also commits what the scope holds
  }
  auto copy = dir_ / "copy.mdb";
  std::filesystem::copy_file(path_, copy);  // the file alone, without its side files
  kestrine::dao::Database c = kestrine::dao::Database::Open(copy);
  EXPECT_EQ(flat(c, "SELECT TxLine FROM [Readings Data Table] WHERE ReadingID > 4"), "pending");
}

// The rows of `table` that the file alone holds, its write-ahead journal left out (-1: the
// table is not there), read through a copy at `copy`.
long rows_in_file_alone(const std::filesystem::path& path, const std::filesystem::path& copy,
                        const char* table) {
  kestrine::dao::Database::DeleteDatabaseFile(copy);
  std::filesystem::copy_file(path, copy);
  sqlite3* db = nullptr;
  long rows = -1;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM \"") + table + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      rows = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  kestrine::dao::Database::DeleteDatabaseFile(copy);
  return rows;
}

// Rows of table Big, "row 0" to "row <kRows - 1>": more pages than the engine's checkpoint
// at commit waits for (1,000).
constexpr int kRows = 1'100;
void make_big_table(kestrine::dao::Database& db) {
  db.Execute("CREATE TABLE Big (Label TEXT(64), Padding MEMO)");
  db.BeginTrans();
  for (int i = 0; i < kRows; ++i)
    db.Execute("INSERT INTO Big (Label, Padding) VALUES (?, ?)",
               {Value("row " + std::to_string(i)), Value(std::string(15'000, 'p'))});
  db.CommitTrans();
}

// A copy made under a CheckpointHold is written once: its commit leaves the journal, the
// idle step writes it into the file (not inside a transaction), a crash before then
// loses nothing, and once the hold has ended any commit checkpoints as before.
TEST_F(DaoJournal, AHeldCommitLeavesItsCheckpointToTheIdleStepAndLaterCommitsCheckpoint) {
  make_big_table(db_);
  const std::filesystem::path alone = dir_ / "alone.mdb";
  ASSERT_EQ(rows_in_file_alone(path_, alone, "Big"), kRows);  // an ordinary commit
  EXPECT_FALSE(db_.CheckpointDue());

  {
    kestrine::dao::CheckpointHold hold(db_);
    db_.Execute("SELECT * INTO Held FROM Big");
  }
  EXPECT_TRUE(db_.CheckpointDue());
  EXPECT_EQ(rows_in_file_alone(path_, alone, "Held"), -1);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM Held"), std::to_string(kRows));

  // A crash now leaves the file and its journal as they are: the next open has the copy.
  const std::filesystem::path crashed = dir_ / "crashed.mdb";
  std::filesystem::copy_file(path_, crashed);
  std::filesystem::copy_file(path_.string() + "-wal", crashed.string() + "-wal");
  {
    kestrine::dao::Database after = kestrine::dao::Database::Open(crashed);
    EXPECT_EQ(flat(after, "SELECT Count(*) FROM Held"), std::to_string(kRows));
    EXPECT_EQ(flat(after, "SELECT Label FROM Held WHERE Label = 'row 1099'"), "row 1099");
  }

  db_.BeginTrans();
  db_.CheckpointWhenIdle();  // waits while a transaction is open
  EXPECT_TRUE(db_.CheckpointDue());
  db_.Rollback();
  db_.CheckpointWhenIdle();
  EXPECT_FALSE(db_.CheckpointDue());
  db_.AwaitCheckpoint();
  EXPECT_EQ(rows_in_file_alone(path_, alone, "Held"), kRows);

  {
    kestrine::dao::CheckpointHold hold(db_);
    db_.Execute("SELECT * INTO [Held Again] FROM Big");
  }
  EXPECT_EQ(rows_in_file_alone(path_, alone, "Held Again"), -1);
  db_.Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Line 400N', 1)");
  EXPECT_EQ(rows_in_file_alone(path_, alone, "Held Again"), kRows);
}

// The idle write-back runs on a connection of its own while this one goes on: rows
// written and read meanwhile are as written, and are in the file once a later write-back
// or the close has run. A close while it runs waits for it and leaves the file whole and
// alone.
TEST_F(DaoJournal, TheIdleWriteBackLetsTheConnectionGoOnAndTheCloseWaitsForIt) {
  make_big_table(db_);
  const std::filesystem::path alone = dir_ / "alone.mdb";
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed while it runs" : "awaited");
    const std::string held = closed ? "Held2" : "Held1";
    {
      kestrine::dao::CheckpointHold hold(db_);
      db_.Execute("SELECT * INTO " + held + " FROM Big");
    }
    ASSERT_TRUE(db_.CheckpointDue());
    db_.CheckpointWhenIdle();
    EXPECT_FALSE(db_.CheckpointDue());
    if (closed) {
      // Soon after it started, while it writes (it waits for nothing the test does).
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      db_.Close();
      EXPECT_FALSE(side_files(path_));
      EXPECT_EQ(raw_journal_mode(path_), "delete");
    } else {
      // Writes and reads meanwhile.
      for (int i = 0; i < 20; ++i) add_reading(db_, ("meanwhile " + std::to_string(i)).c_str());
      db_.Execute("UPDATE " + held + " SET Label = 'changed' WHERE Label = 'row 7'");
      EXPECT_EQ(flat(db_, "SELECT Count(*) FROM " + held + " WHERE Label = 'changed'"), "1");
      db_.AwaitCheckpoint();
      // A commit meanwhile checkpoints as the engine does after a hold: where it held the
      // journal first, the write-back is due again and the next idle step makes it.
      if (db_.CheckpointDue()) {
        db_.CheckpointWhenIdle();
        db_.AwaitCheckpoint();
      }
      EXPECT_FALSE(db_.CheckpointDue());
      EXPECT_EQ(rows_in_file_alone(path_, alone, held.c_str()), kRows);
      db_.Checkpoint();
    }
    kestrine::dao::Database::DeleteDatabaseFile(alone);
    std::filesystem::copy_file(path_, alone);
    kestrine::dao::Database file = kestrine::dao::Database::Open(alone);
    EXPECT_EQ(flat(file, "SELECT Count(*) FROM " + held), std::to_string(kRows));
    EXPECT_EQ(flat(file, "SELECT Count(*) FROM " + held + " WHERE Label = 'changed'"),
              closed ? "0" : "1");
    EXPECT_EQ(flat(file,
                   "SELECT Count(*) FROM [Readings Data Table] WHERE TxLine LIKE "
                   "'meanwhile *'"),
              "20");
    file.Close();
  }
}

TEST_F(DaoJournal, ReadOnlyOpenReadsAndRefusesEveryWrite) {
  add_reading(db_, "kept");
  db_.Close();
  kestrine::dao::Database ro = kestrine::dao::Database::Open(path_, true);
  EXPECT_TRUE(ro.ReadOnly());
  EXPECT_EQ(flat(ro, "SELECT TxLine FROM [Readings Data Table] WHERE ReadingID = 5"), "kept");
  ro.GetTableDefs().Refresh();
  EXPECT_EQ(ro.GetTableDefs()("Readings Data Table").Fields()("TxLine").size, 32);
  const std::function<void()> writes[] = {
      [&] { ro.Execute("INSERT INTO [Readings Data Table] (TxLine) VALUES ('x')"); },
      [&] { add_reading(ro, "x"); },
      [&] {
        kestrine::dao::Recordset rs = ro.OpenRecordset("Survey Structure");
        rs.Edit();
        rs.Fields("Name") = Value("x");
        rs.Update();
      },
      [&] { ro.Execute("CREATE TABLE [New] (A LONG)"); },
  };
  for (const auto& w : writes) EXPECT_EQ(error_number(w), 3027);
  ro.Close();
  EXPECT_FALSE(side_files(path_));
}

// Access rights do not bind root, and tests run as root in CI: there the checks run in a
// child that has become an ordinary user owning the test folder.
template <typename Checks>
void as_ordinary_user(const std::filesystem::path& dir, Checks checks) {
  if (geteuid() != 0) {
    checks();
    return;
  }
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
  for (const auto& e : std::filesystem::directory_iterator(dir))
    ASSERT_EQ(chown(e.path().c_str(), kNobody, kNobody), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    checks();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks as an ordinary user failed (their messages are above)";
}

TEST_F(DaoJournal, FilesAndFoldersWithoutWriteAccess) {
  add_reading(db_, "kept");
  db_.Close();
  as_ordinary_user(dir_, [&] {
    chmod(path_.c_str(), 0444);
    {
      kestrine::dao::Database ro = kestrine::dao::Database::Open(path_);
      EXPECT_TRUE(ro.ReadOnly());
      EXPECT_EQ(flat(ro, "SELECT Count(*) FROM [Readings Data Table]"), "5");
      EXPECT_EQ(error_number([&] { add_reading(ro, "x"); }), 3027);
    }
    chmod(path_.c_str(), 0644);
    chmod(dir_.c_str(), 0555);  // no side file can be made: the rollback journal is used
    {
      kestrine::dao::Database db = kestrine::dao::Database::Open(path_);
      EXPECT_FALSE(db.ReadOnly());
      EXPECT_EQ(flat(db, "SELECT Count(*) FROM [Readings Data Table]"), "5");
    }
    chmod(dir_.c_str(), 0755);
  });
  EXPECT_FALSE(side_files(path_));
}

// Rows written in write-ahead mode by a program killed before it closed the file: the
// journal and its index stay beside it.
void leave_in_write_ahead_mode(const std::filesystem::path& file, bool killed) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const int rc = sqlite3_exec(db,
                                "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                "INSERT INTO [Readings Data Table] (TxLine) VALUES ('left')",
                                nullptr, nullptr, nullptr);
    if (!killed) sqlite3_close(db);
    _exit(rc == SQLITE_OK ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(side_files(file), killed);
}

// A file left in write-ahead mode on a medium nobody may write reads as it stands,
// whether its journal was written back or still holds rows beside it, with or without
// the index of the journal.
TEST_F(DaoJournal, AFileLeftInWriteAheadModeReadsOnAReadOnlyMedium) {
  db_.Close();
  kestrine::testing::SmallDisk disk(16 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const struct {
    const char* name;
    bool killed;
    bool index_kept;
  } cases[] = {
      {"closed.mdb", false, false}, {"killed.mdb", true, true}, {"copied.mdb", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = disk / c.name;
    std::filesystem::copy_file(path_, file);
    leave_in_write_ahead_mode(file, c.killed);
    if (!c.index_kept) std::filesystem::remove(file.string() + "-shm");
  }
  ASSERT_TRUE(disk.make_read_only());
  for (const auto& c : cases) {
    const char* name = c.name;
    SCOPED_TRACE(name);
    kestrine::dao::Database ro = kestrine::dao::Database::Open(disk / name);
    EXPECT_TRUE(ro.ReadOnly());
    EXPECT_EQ(flat(ro, "SELECT Count(*) FROM [Readings Data Table] WHERE TxLine = 'left'"), "1");
    EXPECT_EQ(error_number([&] { add_reading(ro, "x"); }), 3027);
  }
  // Nothing was left behind where the journal was read from a copy.
  for (const auto& e : std::filesystem::directory_iterator(kestrine::base::temp_folder()))
    EXPECT_EQ(e.path().filename().string().rfind("kestrine-read-", 0), std::string::npos)
        << e.path();
}

// The same rule for everyone, root included: a file nobody may write opens read-only.
TEST_F(DaoJournal, AFileMarkedReadOnlyOpensReadOnlyForEveryUser) {
  add_reading(db_, "kept");
  db_.Close();
  chmod(path_.c_str(), 0444);
  {
    kestrine::dao::Database ro = kestrine::dao::Database::Open(path_);
    EXPECT_TRUE(ro.ReadOnly());
    EXPECT_EQ(error_number([&] { add_reading(ro, "x"); }), 3027);
  }
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  chmod(path_.c_str(), 0644);
}

}  // namespace
