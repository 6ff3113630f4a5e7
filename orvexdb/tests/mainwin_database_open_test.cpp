// Opening a survey database file: the backup and compaction on real files, failures
// that leave the file as it was, the create modes, the obsolete location tables and the
// table list; then the open sequence of the main window, the close and Save As.
#include "mainwin/command_line.h"
#include "mainwin/database_file_open.h"
#include "mainwin/shell_services.h"
#include "mainwin/startup_state.h"
#include "mainwin/survey_close.h"
#include "mainwin/survey_open.h"

#include "db/db_helpers.h"
#include "import/import_state.h"
#include "qeltree/vb_tree_view.h"
#include "scripted_file_dialogs.h"
#include "shell_window_double.h"
#include "survey_db_test_support.h"

#include "dao/dao.h"
#include "desktop/desktop.h"

#include <QApplication>

#include <filesystem>
#include <map>

namespace orvex::mainwin {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Database;
using kestrine::dao::Value;
using kestrine::prompt::Answer;

class DatabaseFileTest : public util::testing::UtilTest {
 protected:
  // A database file with one table of three rows, one of them deleted (free pages).
  std::string make_database(const std::string& name) {
    const std::string p = path(name);
    Database d = Database::Create(p);
    d.Execute("CREATE TABLE [Things] (ID LONG, Label TEXT(255))");
    for (int i = 1; i <= 3; ++i)
      d.Execute("INSERT INTO [Things] (ID, Label) VALUES (?, ?)",
                {Value(i), Value(std::string(200, 'x'))});
    d.Execute("DELETE FROM [Things] WHERE ID = 2");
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
  Opened o = open(kOpenDatabase, p);
  ASSERT_TRUE(o.open);
  EXPECT_EQ(o.opened_path, p);
  EXPECT_TRUE(read_file("survey.bak") == before);
  EXPECT_TRUE(leftovers().empty());
  auto rs = o.database.OpenRecordset("SELECT COUNT(*) FROM [Things]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 2);
  rs.Close();
  EXPECT_EQ(o.tables, (std::vector<std::string>{"", "Things"}));
  o.database.Close();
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

class SurveyOpenTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    node_ = add_node("100N");
    db().Execute("UPDATE [Survey Structure] SET UseData = -1");
    survey().database.Close();
    survey().open = false;
    startup_services().save_setting = [this](auto, auto section, auto name, auto value) {
      saved_[std::string(section) + "/" + std::string(name)] = std::string(value);
      return 0;
    };
    shell_services().find_node_with_data = [this] { return node_; };
    shell_services().display_data_for_node_on_form = [this](int32_t node, bool, int32_t& st) {
      displayed_.push_back(node);
      st = 0;
    };
    window_.tree = &tree_;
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
  int argc_ = 1;
  char name_[16] = "orvexdb_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};
  qel::VBTreeView view_;
  dbmaint::HostedTree<qel::VBTreeView> tree_{view_};
  testing::RecordedWindow window_;
};

TEST_F(SurveyOpenTest, AnOpenShowsTheDatabaseRecordsItAndDisplaysTheFirstNodeWithData) {
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr);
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

TEST_F(SurveyOpenTest, SaveAsRefusesTheOpenFileAndItsBackupAndCopiesToANewName) {
  std::string p = file_;
  int32_t ierr = -1;
  open_database(window_, kOpenDatabase, p, ierr);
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
  open_database(window_, kOpenDatabase, p, ierr);
  ASSERT_EQ(ierr, 0);
  auto dialogs = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer(std::nullopt);
  std::string none;
  open_database(window_, kOpenDatabase, none, ierr);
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
    const int status = run_command_line(window_, line, end_program);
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

}  // namespace
}  // namespace orvex::mainwin
