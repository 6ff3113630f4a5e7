// Opening a survey database file: the backup and compaction on real files, failures
// that leave the file as it was, the create modes, the obsolete location tables and the
// table list; then the open sequence of the main window, the close and Save As.
#include "support/application_environment.h"
#include "commands/main_window_services.h"
#include "mainwin/startup/command_line.h"
#include "mainwin/database/database_file_open.h"
#include "commands/shell_services.h"
#include "commands/survey_tree_services.h"
#include "commands/survey_tree_view.h"
#include "mainwin/panels/survey_tree_events.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin/database/survey_close.h"
#include "mainwin/database/survey_open.h"

#include "db/db_helpers.h"
#include "display/node/node_display_state.h"
#include "import/import_state.h"
#include "qeltree/vb_tree_view.h"
#include "../support/scripted_file_dialogs.h"
#include "../support/shell_window_double.h"
#include "../support/survey_db_test_support.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "support/file_bytes.h"
#include "support/killed_child.h"
#include "support/small_disk.h"
#include "debuglog/debug_log_state.h"
#include "desktop/desktop.h"

#include <QApplication>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace orvex::mainwin {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Database;
using kestrine::dao::Value;
using kestrine::prompt::Answer;

// One text result of a statement run on the file as the engine itself sees it.
std::string engine_answer(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string answer = "(no answer)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return answer;
}

// The cell pointers of a table's first page, inverted: the engine's check finds it.
void damage_table(const std::string& file, const std::string& table, std::size_t bytes) {
  const std::uintmax_t page =
      std::stoull(engine_answer(
          file, ("SELECT rootpage - 1 FROM sqlite_master WHERE name = '" + table + "'").c_str())) *
      std::stoull(engine_answer(file, "PRAGMA page_size"));
  ASSERT_TRUE(kestrine::testing::flip_bytes(file, page + 8, bytes));
  ASSERT_NE(engine_answer(file, "PRAGMA quick_check"), "ok");
}

class DatabaseFileTest : public util::testing::UtilTest {
 protected:
  // A database file with one table of three rows, one of them deleted, and the free
  // pages of a large table dropped.
  std::string make_database(const std::string& name) {
    const std::string p = path(name);
    Database d = Database::Create(p);
    d.Execute("CREATE TABLE [Things] (ID LONG, Label TEXT(255))");
    for (int i = 1; i <= 3; ++i)
      d.Execute("INSERT INTO [Things] (ID, Label) VALUES (?, ?)",
                {Value(i), Value(std::string(200, 'x'))});
    d.Execute("DELETE FROM [Things] WHERE ID = 2");
    d.Execute("CREATE TABLE [Scratch] (Notes MEMO)");
    for (int i = 0; i < 20; ++i)
      d.Execute("INSERT INTO [Scratch] (Notes) VALUES (?)", {Value(std::string(8000, 'y'))});
    d.Execute("DROP TABLE [Scratch]");
    d.Close();
    return p;
  }
  struct Opened {
    bool open = false;
    std::string opened_path;
    std::vector<std::string> tables;
    Database database;
  };
  Opened open(int16_t mode, std::string p) {
    Opened o;
    int32_t count = 0;
    Open_DB(mode, p, o.opened_path, o.database, o.open, count, o.tables);
    if (o.open) {
      EXPECT_EQ(count, static_cast<int32_t>(o.tables.size()) - 1);
    }
    return o;
  }
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".compacting") != std::string::npos ||
          e.path().filename().string().find(".backing-up") != std::string::npos)
        names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(DatabaseFileTest, AnOpenKeepsTheFileAsItWasAsItsBackupAndCompactsItIntoPlace) {
  const std::string p = make_database("survey.mdb");
  write_file("survey.bak", "an older backup");
  const std::string before = read_file("survey.mdb");
  ASSERT_NE(engine_answer(p, "PRAGMA freelist_count"), "0");
  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_EQ(o.opened_path, p);
  EXPECT_TRUE(read_file("survey.bak") == before);
  EXPECT_TRUE(leftovers().empty());
  // The working file is compacted and sound.
  EXPECT_EQ(engine_answer(p, "PRAGMA freelist_count"), "0");
  EXPECT_EQ(engine_answer(p, "PRAGMA integrity_check"), "ok");
  auto rs = o.database.OpenRecordset("SELECT COUNT(*) FROM [Things]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 2);
  rs.Close();
  EXPECT_EQ(o.tables, (std::vector<std::string>{"", "Things"}));
  o.database.Close();
}

// A program killed after its commits and before any checkpoint leaves the rows in the
// write-ahead journal only: the backup holds them as the opened file does.
TEST_F(DatabaseFileTest, TheBackupHoldsRowsAKilledProgramLeftInItsJournal) {
  const std::string p = make_database("survey.mdb");
  // Held outside the child's work, so that the child is killed with the file open.
  std::optional<Database> held;
  kestrine::testing::killed_after([&p, &held] {
    Database& d = held.emplace(Database::Open(p));
    d.BeginTrans();
    for (int i = 10; i < 15; ++i)
      d.Execute("INSERT INTO [Things] (ID, Label) VALUES (?, 'committed')", {Value(i)});
    d.CommitTrans();
    d.Execute("INSERT INTO [Things] (ID, Label) VALUES (15, 'committed alone')");
  });
  // The file alone lacks the rows: a plain copy of it would too.
  ASSERT_GT(fs::file_size(p + "-wal"), 0u);
  fs::copy_file(p, path("alone.mdb"));
  ASSERT_EQ(engine_answer(path("alone.mdb"), "SELECT COUNT(*) FROM [Things]"), "2");

  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  o.database.Close();
  for (const char* file : {"survey.bak", "survey.mdb"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(engine_answer(path(file), "SELECT COUNT(*) FROM [Things]"), "8");
    EXPECT_EQ(engine_answer(path(file), "PRAGMA integrity_check"), "ok");
  }
  // The backup is whole in itself: no journal of its own beside it.
  EXPECT_FALSE(fs::exists(path("survey.bak-wal")));
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(DatabaseFileTest, AFileNamedLikeABackupGetsABackupOfItsOwn) {
  EXPECT_EQ(backup_path("/d/survey.mdb"), fs::path("/d/survey.bak"));
  EXPECT_EQ(backup_path("/d/survey.BAK"), fs::path("/d/survey.BAK.bak"));
  const std::string p = make_database("survey.bak");
  const std::string before = read_file("survey.bak");
  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_TRUE(read_file("survey.bak.bak") == before);
}

TEST_F(DatabaseFileTest, FailuresLeaveTheFilesAsTheyWere) {
  // Not a database: the open fails before anything is renamed; the backup stays.
  write_file("junk.mdb", std::string("\x01\x02 not a database at all", 24));
  write_file("junk.bak", "the good backup");
  Opened o = open(kOpenDatabase, path("junk.mdb"));
  EXPECT_FALSE(o.open);
  EXPECT_EQ(o.opened_path, "");
  EXPECT_EQ(read_file("junk.mdb"), std::string("\x01\x02 not a database at all", 24));
  EXPECT_EQ(read_file("junk.bak"), "the good backup");
  EXPECT_TRUE(leftovers().empty());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("Error opening database in Open_DB: ", 0), 0u);

  prompt_->clear();
  EXPECT_FALSE(open(kOpenDatabase, path("missing.mdb")).open);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The database " + path("missing.mdb") + " does not exist"});

  // Creating over an existing file asks first; No leaves it.
  prompt_->clear();
  const std::string kept = make_database("kept.mdb");
  const std::string kept_bytes = read_file("kept.mdb");
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer(kept);
  prompt_->queue_answer(Answer::No);
  EXPECT_FALSE(open(kCreateDatabase, kept).open);
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"That file already exists. Overwrite?",
                                                        "Database creation cancelled"}));
  EXPECT_EQ(read_file("kept.mdb"), kept_bytes);
  kestrine::desktop::install_file_dialogs(previous);
}

TEST_F(DatabaseFileTest, ReplacingAtAGivenPathAsksNothingAndKeepsTheOldFileAsBackup) {
  const std::string p = make_database("run.mdb");
  const std::string before = read_file("run.mdb");
  Opened o = open(kReplaceDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_TRUE(prompt_->shown().empty());
  EXPECT_EQ(o.tables, std::vector<std::string>{""});
  EXPECT_EQ(read_file("run.bak"), before);
}

TEST_F(DatabaseFileTest, ObsoleteLocationTablesGoAndEngineTablesAreNotListed) {
  struct Case {
    const char* stations_columns;
    bool stations_kept;
  };
  const Case cases[] = {{"ID LONG, Line TEXT(32), Easting DOUBLE", false},
                        {"ID LONG, SurveyLine TEXT(32), Station DOUBLE, LocalX DOUBLE, "
                         "LocalY DOUBLE, MapX DOUBLE, MapY DOUBLE, Elevation DOUBLE",
                         true}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string p = path("legacy" + std::to_string(++n) + ".mdb");
    {
      Database d = Database::Create(p);
      d.Execute("CREATE TABLE [Locations Table] (ID LONG)");
      d.Execute(std::string("CREATE TABLE [Stations Table] (") + c.stations_columns + ")");
      d.Execute("INSERT INTO [Stations Table] (ID) VALUES (1)");
      for (const char* t : {"MSysX", "msysY", "~tmp", "Readings"})
        d.Execute(std::string("CREATE TABLE [") + t + "] (ID LONG)");
      d.Close();
    }
    Opened o = open(kOpenDatabase, p);
    ASSERT_TRUE(o.open);
    std::vector<std::string> expected{"", "Readings"};
    if (c.stations_kept) expected.push_back("Stations Table");
    std::sort(o.tables.begin() + 1, o.tables.end());
    EXPECT_EQ(o.tables, expected);
    o.database.Close();
  }
  // A file with only [Locations Table] opens too.
  const std::string p = path("only.mdb");
  {
    Database d = Database::Create(p);
    d.Execute("CREATE TABLE [Locations Table] (ID LONG)");
    d.Close();
  }
  EXPECT_TRUE(open(kOpenDatabase, p).open);
}

// A copy that fails part-way leaves a partial file behind it, as a full disk does.
FileCopy failing_copy(std::errc error, bool partial_only = false) {
  return [error, partial_only](const fs::path& from, const fs::path& to) {
    const std::string bytes = kestrine::testing::file_bytes(from);
    std::ofstream(to, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    if (!partial_only)
      throw fs::filesystem_error("cannot copy file", from, to, std::make_error_code(error));
  };
}

TEST_F(DatabaseFileTest, ACopyThatFailsNeverTakesTheFilesPlace) {
  struct Case {
    const char* name;
    FileCopy copy;
    const char* message_start;
  };
  const Case cases[] = {
      {"disk full", failing_copy(std::errc::no_space_on_device), "The disk is full: "},
      {"copy short without an error", failing_copy(std::errc::io_error, true),
       "The backup copy of "},
      // Any other failure passes on as it is, with the files as they were.
      {"input/output error", failing_copy(std::errc::io_error),
       "filesystem error: cannot copy file"},
  };
  const std::string p = make_database("survey.mdb");
  write_file("survey.bak", "the last good backup");
  const std::string before = read_file("survey.mdb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    try {
      back_up_and_compact(p, c.copy);
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
    EXPECT_TRUE(read_file("survey.mdb") == before);
    EXPECT_EQ(read_file("survey.bak"), "the last good backup");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
  EXPECT_EQ(engine_answer(p, "PRAGMA integrity_check"), "ok");
}

TEST_F(DatabaseFileTest, OnAFullDiskTheOpenSaysSoAndTheFileStaysWhole) {
  kestrine::testing::SmallDisk disk(4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string made = make_database("made.mdb");
  const auto size = fs::file_size(made);
  struct Case {
    const char* name;
    std::uintmax_t room;
  };
  // Room for half the copy; for the copy but not the compacted file.
  const Case cases[] = {{"copy", size / 2}, {"compaction", size + 8192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disk.unfill();
    const fs::path p = disk / "survey.mdb";
    fs::copy_file(made, p, fs::copy_options::overwrite_existing);
    std::ofstream(disk / "survey.bak") << "the last good backup";
    const std::string before = kestrine::testing::file_bytes(p);
    ASSERT_TRUE(disk.fill(c.room));
    prompt_->clear();
    Opened o = open(kOpenDatabase, p.string());
    EXPECT_FALSE(o.open);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("Error opening database in Open_DB: The disk is full: ", 0),
              0u)
        << prompt_->texts()[0];
    EXPECT_TRUE(kestrine::testing::file_bytes(p) == before);
    EXPECT_EQ(kestrine::testing::file_bytes(disk / "survey.bak"), "the last good backup");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "survey.bak", "survey.mdb"}));
    EXPECT_EQ(engine_answer(p.string(), "PRAGMA integrity_check"), "ok");
  }
  // With room again the open works.
  disk.unfill();
  prompt_->clear();
  Opened o = open(kOpenDatabase, (disk / "survey.mdb").string());
  EXPECT_TRUE(o.open);
  o.database.Close();
}

TEST_F(DatabaseFileTest, AFileOrFolderThatCannotBeWrittenOpensReadOnlyAsItIs) {
  const std::string made = make_database("made.mdb");
  fs::create_directory(path("locked"));
  struct Case {
    const char* name;
    std::string file;
    fs::perms file_perms, folder_perms;
    const char* reason;
  };
  using P = fs::perms;
  const P rw = P::owner_read | P::owner_write | P::group_read | P::others_read;
  const P r = P::owner_read | P::group_read | P::others_read;
  const P folder = P::owner_all | P::group_read | P::group_exec;
  const Case cases[] = {
      {"file", path("marked.mdb"), r, folder, "the file is read-only"},
      {"folder", path("locked/survey.mdb"), rw, P::owner_read | P::owner_exec,
       "its folder cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy_file(made, c.file);
    fs::permissions(c.file, c.file_perms);
    fs::permissions(fs::path(c.file).parent_path(), c.folder_perms);
    const std::string before = read_file(fs::path(c.file).lexically_relative(dir_).string());
    prompt_->clear();
    Opened o = open(kOpenDatabase, c.file);
    ASSERT_TRUE(o.open);
    EXPECT_TRUE(o.database.ReadOnly());
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The survey " + c.file +
                                                         " is opened read-only: " + c.reason +
                                                         ". Nothing can be changed in it."});
    EXPECT_EQ(o.tables, (std::vector<std::string>{"", "Things"}));
    EXPECT_THROW(o.database.Execute("DELETE FROM [Things]"), kestrine::dao::Error);
    o.database.Close();
    fs::permissions(fs::path(c.file).parent_path(), folder);
    // No backup, no compaction, the mode kept.
    EXPECT_FALSE(fs::exists(backup_path(c.file)));
    EXPECT_EQ(fs::status(c.file).permissions() & P::all, c.file_perms);
    EXPECT_TRUE(read_file(fs::path(c.file).lexically_relative(dir_).string()) == before);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

TEST_F(DatabaseFileTest, TheCompactedFileKeepsTheFilesPermissions) {
  const std::string p = make_database("survey.mdb");
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(p, mode);
  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_FALSE(o.database.ReadOnly());
  o.database.Close();
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, mode);
}

// The file's identity: a file replaced by a compacted copy is another file.
ino_t file_id(const std::string& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another program with the survey open to change it, until it is killed.
struct WritingElsewhere {
  explicit WritingElsewhere(const std::string& file)
      : child([file] {
          static Database held;
          held = Database::Open(file);
          held.Hold(kestrine::dao::DatabaseLock::for_writing(file));
        }) {}
  std::string in_use_text() const {
    return "is open in another program (process " + std::to_string(child.pid()) + " (";
  }
  kestrine::testing::LiveChild child;
};

TEST_F(DatabaseFileTest, ASurveyAnotherProgramWritesOpensReadOnlyAndIsNeverReplaced) {
  const std::string p = make_database("survey.mdb");
  WritingElsewhere other(p);
  ASSERT_TRUE(other.child.worked());
  const std::string before = read_file("survey.mdb");
  const ino_t id = file_id(p);

  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_TRUE(o.database.ReadOnly());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  const std::string said = prompt_->texts()[0];
  EXPECT_EQ(said.rfind("The survey " + p +
                           " is opened read-only: it is open in another program (process " +
                           std::to_string(other.child.pid()) + " (",
                       0),
            0u)
      << said;
  EXPECT_TRUE(said.ends_with(". Nothing can be changed in it.")) << said;
  o.database.Close();
  EXPECT_EQ(file_id(p), id);
  EXPECT_FALSE(fs::exists(path("survey.bak")));

  // No create deletes or replaces it, and none asks first.
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  for (const int16_t mode : {kReplaceDatabase, kCreateDatabase, kExportDatabase}) {
    SCOPED_TRACE(mode);
    prompt_->clear();
    dialogs->answer(p);
    EXPECT_FALSE(open(mode, p).open);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("Error opening database in Open_DB: The database '" + p +
                                            "' " + other.in_use_text(),
                                        0),
              0u)
        << prompt_->texts()[0];
    EXPECT_EQ(file_id(p), id);
    EXPECT_TRUE(read_file("survey.mdb") == before);
    EXPECT_FALSE(fs::exists(path("survey.bak")));
  }
  kestrine::desktop::install_file_dialogs(previous);

  // Once that program is gone (killed, its lock file left), the file is the user's again.
  ASSERT_TRUE(other.child.kill());
  prompt_->clear();
  o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_FALSE(o.database.ReadOnly());
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_NE(file_id(p), id);
  EXPECT_TRUE(read_file("survey.bak") == before);
  o.database.Close();
}

TEST_F(DatabaseFileTest, AFileOpenElsewhereIsBackedUpButNotReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> open_elsewhere;
  };
  const Case cases[] = {
      {"a reader of this program",
       [](const std::string& file) {
         static Database held;
         held = Database::Open(file, true);
         held.Hold(kestrine::dao::DatabaseLock::for_reading(file));
         held.OpenRecordset("SELECT COUNT(*) FROM [Things]").Close();
       }},
      // Another client of the engine keeps no lock of ours, but the engine's journal.
      {"another engine client",
       [](const std::string& file) {
         static Database held;
         held = Database::Open(file);
         held.OpenRecordset("SELECT COUNT(*) FROM [Things]").Close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = make_database("survey.mdb");
    fs::remove(path("survey.bak"));
    kestrine::testing::LiveChild other([&] { c.open_elsewhere(p); });
    ASSERT_TRUE(other.worked());
    const std::string before = read_file("survey.mdb");
    const ino_t id = file_id(p);
    back_up_and_compact(p);
    EXPECT_EQ(file_id(p), id);
    EXPECT_TRUE(read_file("survey.bak") == before);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    // Alone with it, the open compacts it into place.
    ASSERT_TRUE(other.kill());
    back_up_and_compact(p);
    EXPECT_NE(file_id(p), id);
    EXPECT_EQ(engine_answer(p, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(engine_answer(p, "SELECT COUNT(*) FROM [Things]"), "2");
    Database::DeleteDatabaseFile(p);
  }
}

// A survey bound to another name by a mount (a file bound into a container) stays one
// file whichever name opens it: a compacted file renamed over one name would leave the
// other with the old file, and a mount point cannot be renamed over at all.
TEST_F(DatabaseFileTest, ASurveyBoundToAnotherNameByAMountStaysOneFileAndIsNotCompacted) {
  fs::create_directory(path("sandbox"));
  const std::string p = path("survey.mdb");
  // The mount point's name holds a blank, which the mount table writes escaped.
  const std::string mount_point = path("sandbox/bound survey.mdb");
  for (const bool by_mount_point : {true, false}) {
    SCOPED_TRACE(by_mount_point ? "opened by the mount point" : "opened by the file bound");
    make_database("survey.mdb");
    kestrine::testing::BoundFile bound(p, mount_point);
    if (!bound.bound()) GTEST_SKIP() << "no right to mount: no bind mount can be made";
    const std::string opened = by_mount_point ? mount_point : p;
    const std::string other = by_mount_point ? p : mount_point;
    const std::string before = read_file("survey.mdb");
    const ino_t id = file_id(p);
    ASSERT_EQ(file_id(mount_point), id);

    prompt_->clear();
    Opened o = open(kOpenDatabase, opened);
    ASSERT_TRUE(o.open) << ::testing::PrintToString(prompt_->texts());
    EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
    EXPECT_FALSE(o.database.ReadOnly());
    o.database.Execute("UPDATE [Things] SET Label = 'changed'");
    o.database.Close();

    EXPECT_EQ(file_id(p), id);
    EXPECT_EQ(file_id(mount_point), id);
    EXPECT_EQ(engine_answer(other, "SELECT COUNT(*) FROM [Things] WHERE Label = 'changed'"), "2");
    // The backup is made beside the name opened, and nothing else is left.
    const fs::path backup = backup_path(opened);
    EXPECT_TRUE(kestrine::testing::file_bytes(backup) == before);
    fs::remove(backup);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(path("sandbox")), fs::directory_iterator()), 1);
    Database::DeleteDatabaseFile(p);
  }
}

// A survey another program has open is not opened by a name made after that program's
// open (a hard link, a bind mount): the engine would read it through a journal and an
// index of that name's own, beside it, missing what the other program writes. The open
// is refused, naming the program and its name; by the program's own name it opens
// read-only as before.
TEST_F(DatabaseFileTest, ASurveyAnotherProgramHasOpenIsNotOpenedByAnotherName) {
  const std::string p = make_database("survey.mdb");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> open_elsewhere;
  };
  std::optional<WritingElsewhere> writer;
  std::optional<kestrine::testing::LiveChild> reader;
  const Case cases[] = {
      {"a writer",
       [&](const std::string& file) {
         writer.emplace(file);
         ASSERT_TRUE(writer->child.worked());
       }},
      {"a reader",
       [&](const std::string& file) {
         writer.reset();
         reader.emplace([file] {
           static Database held;
           held = Database::Open(file, true);
           held.Hold(kestrine::dao::DatabaseLock::for_reading(file));
           held.OpenRecordset("SELECT COUNT(*) FROM [Things]").Close();
         });
         ASSERT_TRUE(reader->worked());
       }},
  };
  fs::create_directory(path("sandbox"));
  const std::string hard = path("hard.mdb");
  const std::string mount_point = path("sandbox/bound.mdb");
  bool mounted = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open_elsewhere(p);
    // Both names come after that program's open.
    fs::create_hard_link(p, hard);
    kestrine::testing::BoundFile bound(p, mount_point);
    std::vector<std::string> names{hard};
    if (bound.bound()) names.push_back(mount_point);
    mounted = bound.bound();
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      prompt_->clear();
      Opened o = open(kOpenDatabase, name);
      EXPECT_FALSE(o.open);
      ASSERT_EQ(prompt_->texts().size(), 1u) << ::testing::PrintToString(prompt_->texts());
      const std::string said = prompt_->texts()[0];
      const std::string who =
          writer ? " (process " + std::to_string(writer->child.pid()) + " (" : " by the name";
      EXPECT_EQ(said.rfind("Error opening database in Open_DB: The survey " + name +
                               " is open in another program" + who,
                           0),
                0u)
          << said;
      EXPECT_NE(said.find(" by the name " + p +
                          ", and by this name it would not show what "
                          "that program writes. Open it by that name."),
                std::string::npos)
          << said;
      for (const char* side : {"-wal", "-shm", "-journal", ".lock"})
        EXPECT_FALSE(fs::exists(name + side)) << side;
      EXPECT_FALSE(fs::exists(backup_path(name)));
    }
    // By its own name it opens read-only, as another program's survey does.
    prompt_->clear();
    Opened o = open(kOpenDatabase, p);
    ASSERT_TRUE(o.open) << ::testing::PrintToString(prompt_->texts());
    EXPECT_TRUE(o.database.ReadOnly() || !writer);
    o.database.Close();
    fs::remove(hard);
  }
  if (!mounted) GTEST_SKIP() << "no right to mount: only the hard link was tried";
}

TEST_F(DatabaseFileTest, CopiesAnOpenLeftWhenItWasKilledGoAtTheNextOpen) {
  const std::string p = make_database("survey.mdb");
  for (const char* name :
       {"survey.mdb.backing-up0", "survey.mdb.compacting2", "survey.mdb.compacting2-wal",
        "survey.mdb.backing-up-notes", "other.mdb.compacting0"})
    write_file(name, "left");
  back_up_and_compact(p);
  std::vector<std::string> left = leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"other.mdb.compacting0", "survey.mdb.backing-up-notes"}));
  EXPECT_FALSE(fs::exists(path("survey.mdb.compacting2-wal")));
}

// The check reads the file on a thread of its own while the copies are made from it:
// whatever either side meets, the copies take their places only when the check found
// the file sound, and what the check says comes before what the copies met.
TEST_F(DatabaseFileTest, TheCheckBesideTheCopiesDecidesWhetherTheyTakeTheirPlaces) {
  const std::string p = path("survey.mdb");
  // Puts a file where the compaction writes its copy: the compaction fails.
  const FileCopy compaction_blocked = [](const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to);
    std::ofstream(from.string() + ".compacting0") << "in the way";
  };
  enum class File { Sound, Damaged, NotASurvey };
  struct Case {
    const char* name;
    File file;
    FileCopy copy;
    std::string message;  // how the failure begins; empty: backed up and compacted
  };
  const std::string damaged = "The survey file " + p + " is damaged: ";
  const std::string unrecognised = "Unrecognized database format '" + p + "'.";
  const Case cases[] = {
      {"sound", File::Sound, {}, ""},
      {"damaged", File::Damaged, {}, damaged},
      {"compaction failing", File::Sound, compaction_blocked,
       "Database '" + p + ".compacting0' already exists."},
      {"damaged, compaction failing", File::Damaged, compaction_blocked, damaged},
      {"damaged, copy failing", File::Damaged, failing_copy(std::errc::io_error), damaged},
      // The check cannot run on a file that is no database: it says so, not the copy.
      {"check failing to run", File::NotASurvey, {}, unrecognised},
      {"check failing to run, copy failing", File::NotASurvey, failing_copy(std::errc::io_error),
       unrecognised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database::DeleteDatabaseFile(p);
    if (c.file == File::NotASurvey)
      write_file("survey.mdb", std::string(8192, 'n'));
    else
      make_database("survey.mdb");
    if (c.file == File::Damaged) damage_table(p, "Things", 16);
    write_file("survey.bak", "the last good backup");
    const std::string before = read_file("survey.mdb");
    const ino_t id = file_id(p);
    std::string message;
    std::vector<std::string> problems;
    try {
      back_up_and_compact(p, c.copy);
    } catch (const DamagedSurveyFile& e) {
      message = e.what();
      problems = e.problems();
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    if (c.message.empty()) {
      EXPECT_EQ(message, "");
      EXPECT_TRUE(read_file("survey.bak") == before);
      EXPECT_NE(file_id(p), id);
      EXPECT_EQ(engine_answer(p, "PRAGMA freelist_count"), "0");
      EXPECT_EQ(engine_answer(p, "PRAGMA integrity_check"), "ok");
      EXPECT_EQ(engine_answer(p, "SELECT COUNT(*) FROM [Things]"), "2");
      continue;
    }
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_EQ(read_file("survey.bak"), "the last good backup");
    EXPECT_TRUE(read_file("survey.mdb") == before);
    EXPECT_EQ(file_id(p), id);
    // The findings are the check's own, in full.
    if (c.file == File::Damaged) {
      EXPECT_FALSE(problems.empty());
      EXPECT_EQ(problems, Database::CheckFile(p));
    }
  }
}

// A file another engine client closed with its journal mode left at write-ahead has no
// journal beside it, but the engine makes one whenever it opens the file: the file is
// still backed up and compacted into place, with no journal left beside it.
TEST_F(DatabaseFileTest, AFileLeftInWriteAheadModeIsCompactedWithNoJournalLeftBeside) {
  const std::string p = make_database("survey.mdb");
  db::testing::run_on_file(p, "PRAGMA journal_mode = WAL");
  ASSERT_FALSE(fs::exists(p + "-wal"));
  const ino_t id = file_id(p);
  back_up_and_compact(p, {});
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  for (const char* side : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(p + side)) << side;
  EXPECT_NE(file_id(p), id);
  EXPECT_EQ(engine_answer(p, "PRAGMA freelist_count"), "0");
  EXPECT_EQ(engine_answer(p, "SELECT COUNT(*) FROM [Things]"), "2");
  EXPECT_EQ(engine_answer(path("survey.bak"), "SELECT COUNT(*) FROM [Things]"), "2");
}

class SurveyOpenTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    node_ = add_node("100N");
    db().Execute("UPDATE [Survey Structure] SET UseData = -1");
    survey().database.Close();
    survey().open = false;
    show_.settings.save = [this](auto, auto section, auto name, auto value) {
      saved_[std::string(section) + "/" + std::string(name)] = std::string(value);
      return 0;
    };
    // The window's option boxes, as the preferences and the runs set them.
    commands::main_window_services().set_check_box = [this](std::string_view box, int32_t value) {
      boxes_.push_back(std::string(box) + " " + std::to_string(value));
    };
    show_.find_node_with_data = [this] { return node_; };
    show_.display_node = [this](int32_t node, bool, int32_t& st) {
      displayed_.push_back(node);
      st = 0;
    };
    // The TEM averaging the program installs, doing nothing.
    display::node_display_state().services.update_em_averages = [](int32_t, int32_t) {};
    window_.tree = &tree_;
  }
  void TearDown() override {
    display::node_display_state().services.update_em_averages = nullptr;
    commands::reset_main_window_services();
    SurveyDbTest::TearDown();
  }
  std::vector<std::string> audit(const std::string& file) {
    std::vector<std::string> actions;
    auto d = Database::Open(file);
    auto rs = d.OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) actions.push_back(rs.Fields(0).value().as_text());
    rs.Close();
    d.Close();
    return actions;
  }

  int32_t node_ = 0;
  std::map<std::string, std::string> saved_;
  std::vector<int32_t> displayed_;
  std::vector<std::string> boxes_;
  NodeShowServices show_;
  // No EM runs unless a test gives them.
  commands::BatchEmServices em_;
  int argc_ = 1;
  char name_[16] = "orvexdb_tests";
  char* argv_[2] = {name_, nullptr};
  kestrine::testing::TestApplication<QApplication> app_{argc_, argv_};
  qel::VBTreeView view_;
  dbmaint::HostedTree<qel::VBTreeView> tree_{view_};
  testing::RecordedWindow window_;

  // Opens `file` in `mode`, which fails and says so, leaving nothing open.
  void expect_failed_open(int16_t mode, const std::string& file) {
    std::string p = file;
    int32_t ierr = 0;
    open_database(window_, mode, p, ierr, show_);
    EXPECT_NE(ierr, 0);
    EXPECT_FALSE(db::survey_database().open);
    EXPECT_FALSE(db::survey_database().database.IsOpen());
    EXPECT_FALSE(window_.menus_shown);
    EXPECT_FALSE(prompt_->texts().empty());
  }
};

TEST_F(SurveyOpenTest, AnOpenShowsTheDatabaseRecordsItAndDisplaysTheFirstNodeWithData) {
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(db::survey_database().open);
  EXPECT_EQ(window_.caption, "IP DATABASE " + fs::path(file_).filename().string());
  EXPECT_EQ(saved_["Project/DatabasePath"], path(""));
  EXPECT_EQ(saved_["MRU/1"], file_);
  EXPECT_EQ(window_.recent, std::vector<std::string>{"1: " + file_});
  EXPECT_TRUE(window_.menus_shown);
  EXPECT_TRUE(window_.working_panels);
  EXPECT_EQ(displayed_, std::vector<int32_t>{node_});
  EXPECT_TRUE(fs::exists(backup_path(file_)));
  EXPECT_FALSE(util::util_state().program_busy);

  import::import_state().tem_merge_marker = {5, 6, 7};
  close_database(window_);
  EXPECT_FALSE(db::survey_database().open);
  EXPECT_EQ(import::import_state().tem_merge_marker.centre_time, -1);
  EXPECT_EQ(import::import_state().tem_merge_marker.taper_end, 0);
  EXPECT_TRUE(window_.start_panel);
  EXPECT_FALSE(window_.menus_shown);
  const auto actions = audit(file_);
  ASSERT_GE(actions.size(), 2u);
  EXPECT_EQ(actions[actions.size() - 2], "Database Opened: " + file_);
  EXPECT_EQ(actions.back(), "Database Closed: " + file_);
  // A close with nothing open adds nothing.
  close_database(window_);
  EXPECT_EQ(audit(file_).size(), actions.size());
  EXPECT_TRUE(prompt_->shown().empty()) << prompt_->texts().front();
}

// The first node is loaded once: the tree's selection of it finds it on display, and
// the open settles it as a click would, its node's own line and file choices dropped.
TEST_F(SurveyOpenTest, TheOpenLoadsItsFirstNodeOnceAndSettlesItAsAClickWould) {
  std::vector<std::string> steps;
  show_.display_node = [&](int32_t node, bool, int32_t& st) {
    steps.push_back("load " + std::to_string(node));
    view::view_state().current_node = node;
    view::view_state().selected_tx_lines = {"100N", ""};
    st = 0;
  };
  commands::HostedSurveyTree<qel::VBTreeView> clicked(view_);
  commands::SurveyTreeServices& tree = show_.settle;
  window_.on_select = [&](int32_t node) {
    structure_node_click(clicked, node, display::save_decay_edits, tree);
  };
  tree.display_node = [&](int32_t node, bool, int32_t&) {
    steps.push_back("load " + std::to_string(node));
  };
  tree.save_display_selections = [&] {
    steps.push_back("save");
    view::view_state().saved_display_selection.saved_tx_lines =
        view::view_state().selected_tx_lines;
  };
  tree.restore_selections_over_load = [&] {
    steps.push_back("restore " + view::view_state().saved_display_selection.saved_tx_lines[0]);
  };
  tree.refresh_display = [&](bool) { steps.push_back("refresh"); };
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(window_.selected_node, node_);
  const std::string load = "load " + std::to_string(node_);
  EXPECT_EQ(steps, (std::vector<std::string>{load, "save", "restore ", "refresh"}));
}

// Delegates to the window's tree and records its load.
class RecordingTree : public dbmaint::SurveyTreeControl {
 public:
  RecordingTree(dbmaint::SurveyTreeControl& tree, std::vector<std::string>& calls)
      : tree_(tree), calls_(calls) {}
  void Clear() override {
    calls_.push_back("tree load");
    tree_.Clear();
  }
  int AddNode(int h, int r, const std::string& key, const std::string& text) override {
    return tree_.AddNode(h, r, key, text);
  }
  int GetKeyNode(const std::string& key) const override { return tree_.GetKeyNode(key); }
  int NodeChildren(int h) const override { return tree_.NodeChildren(h); }
  void setNodeChecked(int h, bool c) override { tree_.setNodeChecked(h, c); }
  void EnsureVisible(int h) override { tree_.EnsureVisible(h); }

 private:
  dbmaint::SurveyTreeControl& tree_;
  std::vector<std::string>& calls_;
};

TEST_F(SurveyOpenTest, TheOpenRunsItsStepsInOrderAndStopsWhereTheFileFails) {
  RecordingTree recording(tree_, window_.calls);
  window_.tree = &recording;
  std::vector<std::string>& calls = window_.calls;
  display::node_display_state().services.update_em_averages = [&](int32_t mode, int32_t node) {
    calls.push_back("em averages " + std::to_string(mode) + " " + std::to_string(node));
  };
  show_.settings.save = [&](auto, auto section, auto name, auto) {
    calls.push_back("setting " + std::string(section) + "/" + std::string(name));
    return 0;
  };
  display::display_controls().Combo_coordinates.add("UTM");
  display::display_controls().Combo_coordinates.select(0);
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0);
  // The first open of a new file adds the plot-point elevation column, so its plot points
  // are recomputed, under the hourglass, once the tree is shown.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "busy", "idle", "em averages 1 -1", "tree load", "busy", "idle", "caption",
                       "setting Project/DatabasePath", "recent list", "setting MRU/1"}));
  // Once it has the column, an open recomputes nothing.
  close_database(window_);
  calls.clear();
  p = file_;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"busy", "idle", "em averages 1 -1", "tree load",
                                             "caption", "setting Project/DatabasePath",
                                             "recent list", "setting MRU/1"}));
  EXPECT_EQ(display::display_controls().Combo_coordinates.index(), -1);
  EXPECT_EQ(display::display_controls().Combo_coordinates.count(), 1);
  EXPECT_FALSE(util::util_state().program_busy);

  struct Case {
    const char* name;
    // Adds a node whose owner is not in the file, so the tree cannot be shown.
    bool orphan_node;
    // Replaces the survey tree table by one the upgrade does not take (name in lower case).
    bool lower_case_tree;
    // Adds a reading whose owner is not in the file, and a trigger that refuses its removal.
    bool kept_orphan_reading;
    const char* message;
  };
  const Case cases[] = {
      // The tree cannot be shown: nothing is recomputed or recorded for the file.
      {"tree fails", true, false, false,
       "There is a problem with the database structure as some nodes appear to be orphans"},
      // A refused upgrade closes the file as well as marking it closed.
      {"upgrade refused", false, true, false, "This database does not have the required form"},
      // The tables open but the orphan readings cannot be removed: the open fails there.
      {"orphans kept", false, false, true, "An error occurred while opening the database: kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    close_database(window_);
    const std::string other = path(std::string(c.name) + ".mdb");
    fs::copy_file(file_, other, fs::copy_options::overwrite_existing);
    {
      Database d = Database::Open(other);
      if (c.orphan_node)
        d.Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('lost', 9999)");
      if (c.lower_case_tree) {
        d.Execute("DROP TABLE [Survey Structure]");
        d.Execute("CREATE TABLE [survey structure] (ID COUNTER, Name TEXT(255), Owner LONG)");
      }
      if (c.kept_orphan_reading)
        d.Execute("INSERT INTO [Readings Data Table] (Owner) VALUES (9999)");
      d.Close();
    }
    if (c.kept_orphan_reading)
      db::testing::run_on_file(other,
                               "CREATE TRIGGER keep_orphans BEFORE DELETE ON [Readings Data Table] "
                               "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    prompt_->clear();
    calls.clear();
    window_.caption.clear();
    std::string q = other;
    open_database(window_, kOpenDatabase, q, ierr, show_);
    EXPECT_NE(ierr, 0);
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(prompt_->texts().back(), c.message);
    EXPECT_TRUE(window_.caption.empty());
    for (const std::string& call : calls) EXPECT_EQ(call.find("setting"), std::string::npos);
    EXPECT_FALSE(window_.menus_shown);
    EXPECT_FALSE(util::util_state().program_busy);
    // Either way the failed open leaves the file closed.
    EXPECT_FALSE(db::survey_database().open);
    EXPECT_FALSE(db::survey_database().database.IsOpen());
  }
  window_.tree = &tree_;
}

// A working copy left by a run of the version before holds the readings' columns of then:
// the open that upgrades the file asks about its edits and writes them back as the file
// stood, then brings every reading, written back or not, up to this version (here the
// merge mark, which the upgrade adds as 0).
TEST_F(SurveyOpenTest, EditsLeftInTheWorkingCopyOfAnOlderFileGoBackBeforeItsUpgrade) {
  struct Case {
    Answer answer;
    std::vector<double> stored;
  };
  for (const Case& c : {Case{Answer::Yes, {1, 42}}, Case{Answer::No, {1, 2}}}) {
    SCOPED_TRACE(c.answer == Answer::Yes ? "applied" : "dropped");
    close_database(window_);
    const std::string older = path("older.mdb");
    fs::copy_file(file_, older, fs::copy_options::overwrite_existing);
    {
      Database d = Database::Open(older);
      d.Execute("ALTER TABLE [Readings Data Table] DROP COLUMN Merged");
      for (double mx : {1.0, 2.0})
        d.Execute(
            "INSERT INTO [Readings Data Table] (Owner, Mx, DataMask, UseReading, SurveyType, "
            "Gain, RxLine, TxLine, RxLineNumber, TxLineNumber, C1, C2, P1, P2, RxDipole, "
            "PlotPoint) VALUES (?, ?, 0, -1, 1, 1, 'R', 'T', 0, 0, 0, 10, 20, 30, 10, ?)",
            {Value(node_), Value(mx), Value(mx)});
      d.Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = ?",
                {Value(node_)});
      d.Execute("UPDATE [CurReading] SET Mx = 42 WHERE Mx = 2");
      d.Close();
    }
    prompt_->clear();
    prompt_->queue_answer(c.answer);
    std::string q = older;
    int32_t ierr = -1;
    open_database(window_, kOpenDatabase, q, ierr, show_);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{"There are unsaved data edits. Do you wish to apply them?"});
    std::vector<double> stored, marks;
    auto rs = db().OpenRecordset(
        "SELECT Mx, Merged FROM [Readings Data Table] WHERE Owner = ? ORDER BY Mx", {Value(node_)});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      stored.push_back(rs.Fields(0).value().as_double());
      marks.push_back(rs.Fields(1).value().is_null() ? -1 : rs.Fields(1).value().as_double());
    }
    rs.Close();
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(marks, (std::vector<double>{0, 0}));
    EXPECT_FALSE(file_has_table("CurReading"));
  }
}

// A new survey whose open fails after its file is made is not left behind, and one made in
// place of a survey puts the old survey back: whether its tree fails or a step throws.
TEST_F(SurveyOpenTest, ANewSurveyWhoseOpenFailsIsRemovedOrPutsTheOldOneBack) {
  const std::string old_bytes = kestrine::testing::file_bytes(file_);
  struct Case {
    const char* name;
    bool replacing;
    // Runs inside the open, once the new file has its tables.
    std::function<void()> averaging;
  };
  const auto plant_orphan = [] {
    db::survey_database().database.Execute(
        "INSERT INTO [Survey Structure] (Name, Owner) VALUES ('lost', 9999)");
  };
  const auto fail = [] { throw std::runtime_error("averaging failed"); };
  const Case cases[] = {
      {"new, tree fails", false, plant_orphan},
      {"new, step throws", false, fail},
      {"replacing, tree fails", true, plant_orphan},
      {"replacing, step throws", true, fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = path("made.mdb");
    fs::remove(made);
    fs::remove(path("made.bak"));
    if (c.replacing) fs::copy_file(file_, made);
    display::node_display_state().services.update_em_averages = [&](int32_t, int32_t) {
      c.averaging();
    };
    prompt_->clear();
    expect_failed_open(kReplaceDatabase, made);
    if (c.replacing) {
      ASSERT_TRUE(fs::exists(made));
      EXPECT_TRUE(kestrine::testing::file_bytes(made) == old_bytes);
    } else {
      EXPECT_FALSE(fs::exists(made));
    }
  }
}

// The open averages the TEM readings before the tree is shown: without the averaging
// the open fails and says so, leaving nothing open.
TEST_F(SurveyOpenTest, AnOpenWithoutTheTemAveragingFailsAndSaysSo) {
  display::node_display_state().services.update_em_averages = nullptr;
  std::string p = file_;
  int32_t ierr = 0;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  EXPECT_NE(ierr, 0);
  EXPECT_FALSE(db::survey_database().open);
  EXPECT_TRUE(displayed_.empty());
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_NE(prompt_->texts().back().find("The TEM averaging is not installed"), std::string::npos)
      << prompt_->texts().back();
}

// A step that throws once the file is open fails the open, says so and closes the file.
TEST_F(SurveyOpenTest, AnOpenThatThrowsAfterTheFileIsOpenClosesItAndSaysSo) {
  display::node_display_state().services.update_em_averages = [](int32_t, int32_t) {
    throw std::runtime_error("averaging failed");
  };
  expect_failed_open(kOpenDatabase, file_);
  EXPECT_TRUE(window_.caption.empty());
  EXPECT_TRUE(displayed_.empty());
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_NE(prompt_->texts().back().find("averaging failed"), std::string::npos)
      << prompt_->texts().back();
  // Nothing holds the file: the next open takes it as usual.
  display::node_display_state().services.update_em_averages = [](int32_t, int32_t) {};
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(db::survey_database().open);
}

TEST_F(SurveyOpenTest, SevenOpensKeepTheSixNewestNewestFirst) {
  std::vector<std::string> files;
  for (int i = 1; i <= 7; ++i) {
    files.push_back(path("s" + std::to_string(i) + ".mdb"));
    fs::copy_file(file_, files.back());
  }
  for (const std::string& f : files) {
    std::string p = f;
    int32_t ierr = -1;
    open_database(window_, kOpenDatabase, p, ierr, show_);
    ASSERT_EQ(ierr, 0) << f;
  }
  std::vector<std::string> expected;
  for (int i = 7; i >= 2; --i)
    expected.push_back(std::to_string(8 - i) + ": " + files[static_cast<size_t>(i - 1)]);
  EXPECT_EQ(window_.recent, expected);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(saved_["MRU/" + std::to_string(i)], files[static_cast<size_t>(7 - i)]);
}

TEST_F(SurveyOpenTest, SaveAsRefusesTheOpenFileAndItsBackupAndCopiesToANewName) {
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0);
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  for (const std::string& target : {file_, backup_path(file_).string()}) {
    dialogs->answer(target);
    save_database_as(window_);
    EXPECT_TRUE(db::survey_database().open);
    EXPECT_EQ(db::survey_database().path, file_);
  }
  EXPECT_EQ(prompt_->texts().size(), 2u) << prompt_->texts().front();
  EXPECT_TRUE(fs::exists(file_));

  // Onto a survey another program has open: refused before anything is closed.
  const std::string held = path("held.mdb");
  fs::copy_file(file_, held);
  {
    WritingElsewhere other(held);
    ASSERT_TRUE(other.child.worked());
    const std::string held_bytes = read_file("held.mdb");
    prompt_->clear();
    dialogs->answer(held);
    save_database_as(window_);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(
        prompt_->texts()[0].rfind("An error occurred while saving the database: The database '" +
                                      held + "' " + other.in_use_text(),
                                  0),
        0u)
        << prompt_->texts()[0];
    EXPECT_TRUE(db::survey_database().open);
    EXPECT_EQ(db::survey_database().path, file_);
    EXPECT_TRUE(read_file("held.mdb") == held_bytes);
  }

  const std::string copy = path("copy.mdb");
  dialogs->answer(copy);
  save_database_as(window_);
  EXPECT_EQ(db::survey_database().path, copy);
  EXPECT_TRUE(fs::exists(path("copy.bak")));
  const auto old_actions = audit(file_);
  ASSERT_GE(old_actions.size(), 2u);
  EXPECT_EQ(old_actions[old_actions.size() - 2], "Database Renamed to: " + copy);
  EXPECT_EQ(old_actions.back(), "Database Closed: " + file_);
  kestrine::desktop::install_file_dialogs(previous);
}

TEST_F(SurveyOpenTest, ACancelledOpenDialogLeavesNoDatabaseOpen) {
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0);
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer(std::nullopt);
  std::string none;
  open_database(window_, kOpenDatabase, none, ierr, show_);
  kestrine::desktop::install_file_dialogs(previous);
  EXPECT_NE(ierr, 0);
  // The database open before was closed first.
  EXPECT_FALSE(db::survey_database().open);
  EXPECT_FALSE(window_.menus_shown);
  EXPECT_TRUE(window_.start_panel);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(SurveyOpenTest, DroppedDatabasesOpenInTurnAndTheLastStaysOpen) {
  const std::string second = path("second.mdb");
  fs::copy_file(file_, second);
  write_file("notes.txt", "text");
  open_dropped_files(window_, {path("notes.txt"), file_, second});
  EXPECT_EQ(db::survey_database().path, second);
  EXPECT_EQ(window_.recent, (std::vector<std::string>{"1: " + second, "2: " + file_}));
  // A failing one stops the drop.
  open_dropped_files(window_, {path("gone.mdb"), file_});
  EXPECT_FALSE(db::survey_database().open);
  EXPECT_EQ(prompt_->texts().back(), "The database " + path("gone.mdb") + " does not exist");
}

TEST_F(SurveyOpenTest, UpdateOpensRecomputesAndEndsWithAStatusThatTellsTheOutcome) {
  struct Case {
    std::string line;
    int status;
    bool opened;
    std::string error_text;
  };
  write_file("junk.mdb", "not a database");
  const Case cases[] = {
      // The message names the path looked up.
      {"UPDATE=" + path("gone.mdb"), 1, false,
       "The specified database file doesn't exist: " + path("gone.mdb")},
      {"UPDATE=" + path("junk.mdb"), 1, false, "Error opening database in Open_DB: "},
      {"UPDATE=" + file_, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    bool end_program = false;
    ::testing::internal::CaptureStderr();
    const int status = run_command_line(window_, line, end_program, show_, em_);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(end_program);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(db::survey_database().open, c.opened);
    if (!c.error_text.empty()) {
      EXPECT_NE(errors.find(c.error_text), std::string::npos) << errors;
    }
  }
  // Nothing reached the strict prompt of the test: no user was asked.
  EXPECT_TRUE(prompt_->shown().empty());
  const auto actions = audit(file_);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "Database Opened: " + file_), actions.end());
}

// The EM commands on a database made here, with the EM runs recorded by doubles.
class BatchEmTest : public SurveyOpenTest {
 protected:
  void SetUp() override {
    SurveyOpenTest::SetUp();
    Database d = Database::Open(file_);
    d.Execute("UPDATE [Survey Structure] SET LineNumber = 100.5 WHERE ID = ?", {Value(node_)});
    const char* controls[][3] = {{"7", "Deep", "2"}, {"3", "O'Brien", "4"}, {"9", "deep", "5"}};
    for (const auto& c : controls)
      d.Execute("INSERT INTO [Inversion Control] (ID, Name, ModelID) VALUES (?, ?, ?)",
                {Value(std::stoi(c[0])), Value(std::string(c[1])), Value(std::stoi(c[2]))});
    d.Execute("INSERT INTO [Initial Inversion Models] (ID, Name) VALUES (11, 'Halfspace')");
    d.Close();
    // The display of the first node leaves it on display and picks its lines.
    show_.display_node = [](int32_t node, bool, int32_t& st) {
      view::view_state().current_node = node;
      view::view_state().selected_tx_lines[0] = "T100";
      view::view_state().selected_rx_lines[0] = receiver_line;
      st = 0;
    };
    // A click on a node shows it, as the window's tree does.
    window_.on_select = [](int32_t node) { view::view_state().current_node = node; };
    commands::BatchEmServices& em = em_;
    em.run_emlayer_inversion = [this](const commands::EmInversionRun& r) { runs_.push_back(r); };
    em.read_emlayer_output_definitions = [](const std::string& defs, bool& grids, int32_t& st) {
      grids = defs.find("grid") != std::string::npos;
      st = 0;
    };
    em.output_emlayer_inversion = [this](const std::string& line, const std::string& file,
                                         bool gridding) {
      outputs_.push_back(line + "|" + file + "|" + (gridding ? "grid" : "plain"));
    };
  }
  int run(const std::string& line) {
    std::string text = line;
    bool end_program = false;
    ::testing::internal::CaptureStderr();
    const int status = run_command_line(window_, text, end_program, show_, em_);
    errors_ = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(end_program);
    return status;
  }
  static inline std::string receiver_line = "R100";
  std::vector<commands::EmInversionRun> runs_;
  std::vector<std::string> outputs_;
  std::string errors_;
};

TEST_F(BatchEmTest, InvertFindsTheLineAndTheNamedControlAndModel) {
  struct Case {
    std::string words;
    int status;
    int32_t control_id, model_id, resume, forward, previous_flag;
    float threshold;
    const char* error;
  };
  const Case cases[] = {
      // Names ignore letter case, the first of equal names wins, options go anywhere.
      {"100.5 FORWARD=2 RESUME PREVIOUSMODEL=0.05 DEEP halfspace", 0, 7, 11, 1, 2, 1, 0.05f, ""},
      {"100.5 o'brien", 0, 3, 4, 0, 0, 0, 0, ""},
      // No name: the row with the lowest ID.
      {"100.5", 0, 3, 4, 0, 0, 0, 0, ""},
      // A name that no row has runs nothing.
      {"100.5 Shallow", 1, 0, 0, 0, 0, 0, 0, "The inversion control Shallow does not exist"},
      {"100.5 Deep Layered", 1, 0, 0, 0, 0, 0, 0, "The initial model Layered does not exist"},
      {"200 Deep", 1, 0, 0, 0, 0, 0, 0, "No survey line 200 to display"},
      {"100.5 FORWARD=x", 1, 0, 0, 0, 0, 0, 0, "The specified forward model option is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    runs_.clear();
    EXPECT_EQ(run("EMINVERT=" + file_ + " " + c.words), c.status);
    if (c.status != 0) {
      EXPECT_TRUE(runs_.empty());
      EXPECT_NE(errors_.find(c.error), std::string::npos) << errors_;
      continue;
    }
    ASSERT_EQ(runs_.size(), 1u);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), "Check_inverted 1");
    const commands::EmInversionRun& r = runs_[0];
    EXPECT_EQ(r.control_id, c.control_id);
    EXPECT_EQ(r.model_id, c.model_id);
    EXPECT_EQ(r.resume, c.resume);
    EXPECT_EQ(r.forward_option, c.forward);
    EXPECT_EQ(r.previous_model_flag, c.previous_flag);
    EXPECT_EQ(r.previous_model_threshold, c.threshold);
    EXPECT_EQ(r.tx_line, "T100");
    EXPECT_EQ(std::tie(r.first_station, r.last_station, r.station_step, r.reject_misfit_increase,
                       r.skip_count),
              std::make_tuple(0, 0, 1, 1, 10));
    EXPECT_EQ(r.time_offset, 0.0);
    EXPECT_EQ(r.amplitude_scale, 1.0);
  }
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(BatchEmTest, OutputIsNamedByTheReceiverLineInTheDatabaseFolder) {
  struct Case {
    std::string receiver;
    std::string defs;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {"R100", "/d/grid defs.txt", 0, "R100|" + path("R100.xyz") + "|grid"},
      {"R100", "/d/defs.txt", 0, "R100|" + path("R100.xyz") + "|plain"},
      // A line name that would leave the folder writes nothing.
      {"../../R100", "/d/defs.txt", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receiver);
    receiver_line = c.receiver;
    outputs_.clear();
    EXPECT_EQ(run("EMOUTPUT=" + file_ + " 100.5 " + c.defs), c.status);
    EXPECT_EQ(outputs_,
              c.output.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.output});
  }
  receiver_line = "R100";
}

TEST_F(BatchEmTest, CommandsWithoutTheirRunsAreRefusedBeforeTheDatabaseIsTouched) {
  em_ = {};  // none of the EM runs
  // What nobody sees on screen stays in the debug log.
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_level = 1;
  log.debug_log_path = path("debug.log");
  const std::string before = read_file(file_);
  for (const char* keyword : {"EMINVERT", "EMPROCESS", "EMOUTPUT"}) {
    SCOPED_TRACE(keyword);
    EXPECT_EQ(run(std::string(keyword) + "=" + file_ + " 100.5 x"), 2);
    EXPECT_NE(errors_.find(std::string("The command ") + keyword + " is not available"),
              std::string::npos);
  }
  EXPECT_TRUE(read_file(file_) == before);
  EXPECT_FALSE(fs::exists(backup_path(file_)));
  log.debug_level = 0;
  EXPECT_NE(read_file("debug.log").find("Batch message: The command EMOUTPUT is not available"),
            std::string::npos);
}

TEST_F(BatchEmTest, ImportsMakeADatabaseBesideEachRunFolderAndCloseIt) {
  std::vector<std::string> imports;
  em_.import_emlayer_inversion = [&](int32_t mode, const std::string& ctl,
                                     const std::string& project, const std::string& line,
                                     const std::string& database, int32_t& st) {
    imports.push_back(std::to_string(mode) + " " + ctl + " " + project + " " + line + " " +
                      database);
    st = 0;
  };
  fs::create_directories(path("Proj_Alpha/L100"));
  fs::create_directories(path("Proj_Alpha/L200"));
  fs::create_directories(path("L300"));
  write_file("Proj_Alpha/L100/emlayer.ctl", "job_Alpha.ctl\n");
  write_file("Proj_Alpha/L200/emlayer.ctl", "job_Alpha.ctl\n");
  write_file("L300/emlayer.ctl", "../../x.ctl\n");
  write_file("runs.bat", "cd " + path("Proj_Alpha/L200") + "\nCD " + path("Proj_Alpha/L100") +
                             "\nCD " + path("Proj_Alpha/L400") + "\n");
  std::string line = "EMLAYER=" + path("Proj_Alpha/L100/emlayer.ctl") +
                     " EMLAYER=" + path("runs.bat") + " EMLAYER=" + path("L300/emlayer.ctl");
  bool end_program = false;
  ::testing::internal::CaptureStderr();
  const int status = run_command_line(window_, line, end_program, show_, em_);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(end_program);
  // The control file whose first line would name a file outside the folder fails.
  EXPECT_NE(status, 0);
  EXPECT_NE(errors.find(path("L300/emlayer.ctl")), std::string::npos) << errors;
  const std::string alpha = path("Proj_Alpha");
  EXPECT_EQ(imports,
            (std::vector<std::string>{
                "-1 " + alpha + "/L100/emlayer.ctl Alpha L100 " + alpha + "/Alpha_L100.mdb",
                "-1 " + alpha + "/L100/emlayer.ctl Alpha L100 " + path("Alpha_L100.mdb")}));
  EXPECT_FALSE(db::survey_database().open);
}

// An EMLAYER value that names no runs is said and ends the program with a failure, as
// --help ends it, with the usage and 0: nobody is left at a window that shows nothing.
TEST_F(BatchEmTest, ACommandLineThatCannotRunSaysSoAndEndsTheProgram) {
  em_.import_emlayer_inversion = [](int32_t, const std::string&, const std::string&,
                                    const std::string&, const std::string&,
                                    int32_t& st) { st = 0; };
  fs::create_directories(path("runs"));
  write_file("notes.txt", "not a list of runs\n");
  struct Case {
    std::string line;
    int status;
    std::string said;  // on the error stream
  };
  const Case cases[] = {
      {"EMLAYER=" + path("gone/emlayer.ctl"), 1,
       "The specified EMLAYER file doesn't exist: " + path("gone/emlayer.ctl")},
      {"EMLAYER=" + path("runs"), 1,
       "The EMLAYER value must be an EM inversion control file (.ctl) or a list of run "
       "folders (.bat): " +
           path("runs")},
      {"EMLAYER=" + path("notes.txt"), 1, "(.bat): " + path("notes.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(c.line), c.status);
    EXPECT_NE(errors_.find(c.said), std::string::npos) << errors_;
  }
  std::string help = "--help";
  bool end_program = false;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run_command_line(window_, help, end_program), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(end_program);
  EXPECT_EQ(printed, command_line_usage());
  EXPECT_FALSE(db::survey_database().open);
}

// The survey tests that need the readings table on a page of its own, then damage there.
class SurveySafetyTest : public SurveyOpenTest {
 protected:
  void add_readings(const std::string& file, int count) {
    Database d = Database::Open(file);
    // Every value the placing of a plot point reads.
    std::string columns =
        "Owner, Mx, DataMask, UseReading, SurveyType, Gain, RxDipole, TxLine, "
        "Tx2Line, RxLine, Rx2Line, TxLineNumber, Tx2LineNumber, RxLineNumber, "
        "Rx2LineNumber";
    std::string values =
        "?, ?, 0, -1, 1, 1, 25, '100N', '100N', '100N', '100N', 100, 100, 100, 100";
    for (const char* e : {"C1", "C2", "P1", "P2"})
      for (const std::string& c : {std::string(e), std::string(e) + "X", std::string(e) + "Y",
                                   "Map" + std::string(e) + "X", "Map" + std::string(e) + "Y"}) {
        columns += ", " + c;
        values += ", 10";
      }
    for (int i = 0; i < count; ++i)
      d.Execute("INSERT INTO [Readings Data Table] (" + columns + ") VALUES (" + values + ")",
                {Value(node_), Value(i * 1.5)});
    d.Close();
  }
  void damage_readings(const std::string& file) { damage_table(file, "Readings Data Table", 32); }
  // Opened and closed once, so that the file's structure is current.
  void open_once(const std::string& file) {
    std::string p = file;
    int32_t ierr = -1;
    open_database(window_, kOpenDatabase, p, ierr, show_);
    ASSERT_EQ(ierr, 0);
    close_database(window_);
  }
  int run(const std::string& line, std::string& errors) {
    std::string text = line;
    bool end_program = false;
    ::testing::internal::CaptureStderr();
    const int status = run_command_line(window_, text, end_program, show_, em_);
    errors = ::testing::internal::GetCapturedStderr();
    return status;
  }
  static size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(SurveySafetyTest, ADamagedFileIsReportedAndKeepsTheLastGoodBackup) {
  add_readings(file_, 60);
  damage_readings(file_);
  write_file(backup_path(file_).filename().string(), "the last good backup");
  const std::string damaged = read_file(fs::path(file_).filename().string());
  const std::string question_start = "The survey file " + file_ + " is damaged: ";
  struct Case {
    Answer answer;
    bool opened;
  };
  for (const Case& c : {Case{Answer::No, false}, Case{Answer::Yes, true}}) {
    SCOPED_TRACE(c.opened);
    prompt_->clear();
    prompt_->queue_answer(c.answer);
    std::string p = file_;
    int32_t ierr = 0;
    open_database(window_, kOpenDatabase, p, ierr, show_);
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(prompt_->texts()[0].rfind(question_start, 0), 0u) << prompt_->texts()[0];
    EXPECT_NE(prompt_->texts()[0].find("The backup " + backup_path(file_).string() +
                                       " was kept as it was."),
              std::string::npos);
    ASSERT_EQ(db::survey_database().open, c.opened) << ::testing::PrintToString(prompt_->texts());
    if (c.opened) {
      EXPECT_TRUE(db::survey_database().database.ReadOnly());
      // Shown as stored: nothing is written to it, so the question is all that is said.
      EXPECT_EQ(prompt_->texts().size(), 1u) << ::testing::PrintToString(prompt_->texts());
    }
    close_database(window_);
    EXPECT_EQ(read_file(backup_path(file_).filename().string()), "the last good backup");
    EXPECT_TRUE(read_file(fs::path(file_).filename().string()) == damaged);
  }
  // Unattended, the update is refused: the file is open read-only at most.
  std::string errors;
  EXPECT_NE(run("UPDATE=" + file_, errors), 0);
  EXPECT_NE(errors.find(question_start), std::string::npos) << errors;
  EXPECT_EQ(read_file(backup_path(file_).filename().string()), "the last good backup");
  EXPECT_TRUE(read_file(fs::path(file_).filename().string()) == damaged);
}

TEST_F(SurveySafetyTest, AReadOnlySurveyOpensAndRefusesTheUpdate) {
  add_readings(file_, 3);
  open_once(file_);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = read_file(fs::path(file_).filename().string());
  prompt_->clear();
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  EXPECT_EQ(ierr, 0) << ::testing::PrintToString(prompt_->texts());
  ASSERT_TRUE(db::survey_database().open);
  EXPECT_TRUE(db::survey_database().database.ReadOnly());
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The survey " + file_ +
                                     " is opened read-only: the file is read-only. Nothing can "
                                     "be changed in it."});
  close_database(window_);
  std::string errors;
  EXPECT_EQ(run("UPDATE=" + file_, errors), 1);
  EXPECT_NE(errors.find("The plot points of " + file_ +
                        " were not updated: the survey is open read-only."),
            std::string::npos)
      << errors;
  close_database(window_);
  EXPECT_TRUE(read_file(fs::path(file_).filename().string()) == before);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SurveySafetyTest, AFailedUpdateEndsWithAFailureAndSaysSoOnce) {
  add_readings(file_, 5);
  // Every change of a plot point is refused by the file itself.
  const auto refuse_changes = [](const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "CREATE TRIGGER refuse BEFORE UPDATE OF PlotPoint ON [Readings Data Table] BEGIN "
                  "SELECT RAISE(ABORT, 'the file refuses the change'); END",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  };
  struct Case {
    const char* name;
    bool opened_before;  // the open itself then recomputes nothing
  };
  for (const Case& c : {Case{"first_open", false}, Case{"structure_current", true}}) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + ".mdb");
    fs::copy_file(file_, file);
    if (c.opened_before) open_once(file);
    refuse_changes(file);
    std::string errors;
    EXPECT_EQ(run("UPDATE=" + file, errors), 1);
    EXPECT_EQ(count_of(errors, "An error occurred while updating the plotpoints: "), 1u) << errors;
    EXPECT_NE(errors.find("the file refuses the change"), std::string::npos) << errors;
    close_database(window_);
  }
  // Without the refusal the same update succeeds.
  std::string errors;
  EXPECT_EQ(run("UPDATE=" + file_, errors), 0) << errors;
}

// A create on a full disk leaves no file behind; one in place of a survey (mode 2) puts
// the old survey back.
TEST_F(SurveySafetyTest, ACreateOnAFullDiskLeavesNoFileBehindAndPutsAReplacedSurveyBack) {
  kestrine::testing::SmallDisk disk(2 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  add_readings(file_, 3);
  const std::string old_bytes = kestrine::testing::file_bytes(file_);
  const fs::path file = disk / "new.mdb";
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing);
    const std::vector<std::string> left_after_failure =
        replacing ? std::vector<std::string>{"new.mdb"} : std::vector<std::string>{};
    // From no room at all to room for the file but not for all its tables.
    std::vector<std::string> failures;
    for (std::uintmax_t room : {0u, 64u << 10, 160u << 10, 320u << 10, 640u << 10}) {
      SCOPED_TRACE(room);
      disk.unfill();
      for (const char* name : {"new.mdb", "new.bak"}) fs::remove(disk / name);
      if (replacing) std::ofstream(file, std::ios::binary) << old_bytes;
      ASSERT_TRUE(disk.fill(room));
      prompt_->clear();
      std::string p = file.string();
      int32_t status = 0;
      open_database_file(window_, kReplaceDatabase, p, status, show_.settings);
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(disk.path()))
        if (e.path().filename() != ".filler") names.push_back(e.path().filename().string());
      std::sort(names.begin(), names.end());
      if (status == 0) {
        const std::vector<std::string> made = replacing
                                                  ? std::vector<std::string>{"new.bak", "new.mdb"}
                                                  : std::vector<std::string>{"new.mdb"};
        EXPECT_EQ(names, made);
        if (replacing) {
          EXPECT_TRUE(kestrine::testing::file_bytes(disk / "new.bak") == old_bytes);
        }
        close_database(window_);
        continue;
      }
      EXPECT_FALSE(db::survey_database().open);
      EXPECT_EQ(names, left_after_failure);
      if (replacing) {
        EXPECT_TRUE(kestrine::testing::file_bytes(file) == old_bytes);
      }
      ASSERT_FALSE(prompt_->texts().empty());
      failures.push_back(prompt_->texts().back());
    }
    // Both ways a create fails on a full disk are seen, each naming the cause.
    EXPECT_NE(std::find(failures.begin(), failures.end(),
                        "Error opening database in Open_DB: Not enough space on disk."),
              failures.end());
    EXPECT_NE(std::find(failures.begin(), failures.end(),
                        "An error occured while creating the database: Not enough space on disk."),
              failures.end());
  }
}

TEST_F(SurveySafetyTest, AnUpdateOfASurveyAnotherProgramWritesEndsWithTheHolderNamed) {
  add_readings(file_, 3);
  open_once(file_);  // as the program holding it has opened it
  WritingElsewhere other(file_);
  ASSERT_TRUE(other.child.worked());
  const ino_t id = file_id(file_);
  std::string errors;
  EXPECT_EQ(run("UPDATE=" + file_, errors), 1);
  EXPECT_NE(errors.find("The survey " + file_ + " is opened read-only: it " + other.in_use_text()),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("The plot points of " + file_ +
                        " were not updated: the survey is open read-only."),
            std::string::npos)
      << errors;
  close_database(window_);
  EXPECT_EQ(file_id(file_), id);
}

// Another name of the survey reaches the same file and the same hold: by a symbolic
// link the window and the update open it read-only and name the program that writes
// it; by a hard link, which keeps a journal of its own, they refuse it, naming that
// program and its name. Once that one is gone, a file with two names is still not
// written, and says why.
TEST_F(SurveySafetyTest, EveryNameOfASurveyAnotherProgramWritesReachesItsHold) {
  add_readings(file_, 3);
  open_once(file_);
  const std::string link = path("link.mdb");
  const std::string hard = path("hard.mdb");
  fs::create_symlink(file_, link);
  fs::create_hard_link(file_, hard);
  const ino_t id = file_id(file_);
  {
    WritingElsewhere other(file_);
    ASSERT_TRUE(other.child.worked());
    const auto said = [&](const std::string& name) {
      return name == link ? "The survey " + name + " is opened read-only: it " + other.in_use_text()
                          : "The survey " + name + " " + other.in_use_text();
    };
    for (const std::string& name : {link, hard}) {
      SCOPED_TRACE(name);
      prompt_->clear();
      std::string p = name;
      int32_t ierr = -1;
      open_database(window_, kOpenDatabase, p, ierr, show_);
      ASSERT_EQ(db::survey_database().open, name == link);
      if (name == link) {
        EXPECT_TRUE(db::survey_database().database.ReadOnly());
      }
      ASSERT_FALSE(prompt_->texts().empty());
      EXPECT_NE(prompt_->texts()[0].find(said(name)), std::string::npos) << prompt_->texts()[0];
      if (name == hard) {
        EXPECT_NE(prompt_->texts()[0].find(" by the name " + file_ + ", "), std::string::npos)
            << prompt_->texts()[0];
      }
      close_database(window_);
    }
    // The update runs last: it speaks through the batch prompts from then on.
    for (const std::string& name : {link, hard}) {
      SCOPED_TRACE(name);
      std::string errors;
      EXPECT_EQ(run("UPDATE=" + name, errors), 1);
      EXPECT_NE(errors.find(said(name)), std::string::npos) << errors;
      close_database(window_);
    }
  }
  std::string errors;
  EXPECT_EQ(run("UPDATE=" + hard, errors), 1);
  EXPECT_NE(errors.find("The survey " + hard +
                        " is opened read-only: it has 2 names (hard links), and a program "
                        "that has it open by one name would not see what is written by another."),
            std::string::npos)
      << errors;
  close_database(window_);
  EXPECT_EQ(file_id(file_), id);
  EXPECT_EQ(file_id(hard), id);
  EXPECT_TRUE(fs::is_symlink(link));
}

// A survey that cannot be written is still shown, read-only, saying why: one left in
// write-ahead mode on a medium nobody may write, and one whose lock file cannot be made.
TEST_F(SurveySafetyTest, ASurveyThatCannotBeWrittenIsShownReadOnlyAndSaysWhy) {
  add_readings(file_, 3);
  open_once(file_);
  struct Case {
    std::string file;
    std::string reason;
  };
  std::vector<Case> cases;
  for (const char* obstacle : {"folder", "dangling_link"}) {
    const std::string file = path(std::string(obstacle) + ".mdb");
    fs::copy_file(file_, file);
    const fs::path lock = file + ".lock";
    if (std::string_view(obstacle) == "folder") {
      fs::create_directory(lock);
      cases.push_back(
          {file, "its lock file " + lock.string() + " cannot be made (Is a directory)"});
    } else {
      fs::create_symlink(path("gone/lock"), lock);
      cases.push_back({file, "its lock file " + lock.string() +
                                 " cannot be made (Too many levels of symbolic links)"});
    }
  }
  // Left in write-ahead mode, as a program that ended without closing it leaves it.
  kestrine::testing::SmallDisk disk(16 << 20);
  if (disk.mounted()) {
    const fs::path file = disk / "survey.mdb";
    fs::copy_file(file_, file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(disk.make_read_only());
    ASSERT_EQ(engine_answer(file.string(), "PRAGMA journal_mode"), "(no answer)");
    cases.push_back({file.string(), "the file is read-only"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    prompt_->clear();
    std::string p = c.file;
    int32_t ierr = -1;
    open_database(window_, kOpenDatabase, p, ierr, show_);
    EXPECT_EQ(ierr, 0) << ::testing::PrintToString(prompt_->texts());
    ASSERT_TRUE(db::survey_database().open);
    EXPECT_TRUE(db::survey_database().database.ReadOnly());
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The survey " + c.file +
                                                         " is opened read-only: " + c.reason +
                                                         ". Nothing can be changed in it."});
    close_database(window_);
  }
  // The update runs last: it speaks through the batch prompts from then on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string errors;
    EXPECT_EQ(run("UPDATE=" + c.file, errors), 1);
    EXPECT_NE(errors.find("The plot points of " + c.file +
                          " were not updated: the survey is open read-only."),
              std::string::npos)
        << errors;
    close_database(window_);
  }
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system: no read-only medium";
}

// A survey opened through a symbolic link is backed up and compacted where the link
// leads: the link stays a link, and what is written goes into the file it links to.
TEST_F(SurveySafetyTest, ASurveyOpenedThroughALinkStaysTheFileItLinksTo) {
  add_readings(file_, 3);
  fs::create_directory(path("links"));
  const std::string link = path("links/link.mdb");
  fs::create_symlink(file_, link);
  std::string p = link;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr, show_);
  ASSERT_EQ(ierr, 0) << ::testing::PrintToString(prompt_->texts());
  EXPECT_FALSE(db::survey_database().database.ReadOnly());
  db::survey_database().database.Execute("UPDATE [Readings Data Table] SET Mx = 77");
  close_database(window_);
  std::string errors;
  EXPECT_EQ(run("UPDATE=" + link, errors), 0) << errors;
  close_database(window_);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), fs::path(file_));
  EXPECT_TRUE(fs::exists(backup_path(file_)));
  EXPECT_EQ(std::distance(fs::directory_iterator(path("links")), fs::directory_iterator()), 1);
  Database target = Database::Open(file_);
  // The window's change and the update's plot points.
  auto rs = target.OpenRecordset(
      "SELECT COUNT(*), SUM(IIf(Mx = 77, 1, 0)), SUM(IIf(PlotPoint Is Null, 1, 0)) FROM "
      "[Readings Data Table]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 3);
  EXPECT_EQ(rs.Fields(1).value().as_long(), 3);
  EXPECT_EQ(rs.Fields(2).value().as_long(), 0);
  rs.Close();
  target.Close();
}

}  // namespace
}  // namespace orvex::mainwin
