// Opening the dataset's database and listing its user tables and views.
#include "qelgrid/database/dataset_database_open.h"

#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>

namespace {

using kestrine::dao::Database;
using kestrine::testing::ScratchFolder;
using qelgrid::database::OpenDAODB;

class DatasetDatabaseOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(prompt_);
    dialogs_ = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
    kestrine::desktop::install_file_dialogs(dialogs_);
  }

  std::string make_dataset(const std::string& name, const std::vector<std::string>& statements) {
    // Made as a converted dataset would be: a plain SQLite file, no catalogue of ours.
    const auto path = folder_ / name;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    for (const std::string& sql : statements)
      EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);
    return path.string();
  }

  void open(std::string path) {
    path_ = std::move(path);
    OpenDAODB(opened_, path_used_, chosen_path_, count_, names_, db_, path_);
  }

  ScratchFolder folder_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_;
  int16_t opened_ = 0;
  std::string path_used_ = "before";
  std::string chosen_path_ = "before";
  int32_t count_ = -1;
  std::vector<std::string> names_;
  Database db_;
  std::string path_;
};

TEST_F(DatasetDatabaseOpen, ListsUserTablesThenViews) {
  const std::string path =
      make_dataset("epsg.db", {"CREATE TABLE Datum (DATUM_CODE LONG, DATUM_NAME TEXT(80))",
                               "CREATE TABLE Ellipsoid (ELLIPSOID_CODE LONG)",
                               "CREATE VIEW [Datum names] AS SELECT DATUM_NAME FROM Datum"});
  open(path);
  EXPECT_EQ(opened_, -1);
  EXPECT_EQ(count_, 3);
  ASSERT_GE(names_.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names_.begin() + 1, names_.begin() + 4),
            (std::vector<std::string>{"Datum", "Ellipsoid", "Datum names"}));
  EXPECT_EQ(path_used_, path);
  EXPECT_EQ(chosen_path_, "before");  // the path was given, not picked
  EXPECT_TRUE(db_.IsOpen());
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(DatasetDatabaseOpen, OnlyEngineObjectsGiveNoTablesMessage) {
  open(make_dataset("hidden.db",
                    {"CREATE TABLE MSysObjects (Id LONG)", "CREATE TABLE [~TMPCLP1] (Id LONG)",
                     "CREATE VIEW [~sq_cQuery] AS SELECT Id FROM MSysObjects",
                     "CREATE VIEW msysQueries AS SELECT Id FROM MSysObjects"}));
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"The specified Database contains no Tables"}));
  EXPECT_FALSE(db_.IsOpen());
}

TEST_F(DatasetDatabaseOpen, MissingFileKeepsThePathUsed) {
  const std::string path = (folder_ / "absent.db").string();
  open(path);
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(path_used_, "before");
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, path + " does not exist.");
  EXPECT_EQ(prompt_->shown()[0].icon, kestrine::prompt::Icon::Exclamation);
  EXPECT_FALSE(db_.IsOpen());
}

TEST_F(DatasetDatabaseOpen, FileThatIsNoDatabaseShowsTheOpenError) {
  const auto path = folder_ / "text.mdb";
  std::ofstream(path) << "this is not a database file, whatever its name says\n";
  open(path.string());
  EXPECT_EQ(opened_, 0);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("Error opening database " + path.string() + " in OpenDAODB: ", 0),
      0u)
      << prompt_->texts()[0];
  EXPECT_FALSE(db_.IsOpen());
}

TEST_F(DatasetDatabaseOpen, NamesArrayLargeEnoughKeepsItsSizeAndOldEntries) {
  names_.assign(101, "old");
  open(make_dataset("two.db", {"CREATE TABLE A (x LONG)", "CREATE TABLE B (x LONG)"}));
  EXPECT_EQ(names_.size(), 101u);
  EXPECT_EQ(names_[1], "A");
  EXPECT_EQ(names_[2], "B");
  EXPECT_EQ(names_[3], "old");
  EXPECT_EQ(names_[100], "old");
}

TEST_F(DatasetDatabaseOpen, NamesArrayTooSmallGrowsToTheDefinitions) {
  names_.assign(2, "old");
  open(make_dataset("three.db", {"CREATE TABLE A (x LONG)", "CREATE TABLE B (x LONG)",
                                 "CREATE TABLE [~C] (x LONG)"}));
  EXPECT_EQ(names_, (std::vector<std::string>{"", "A", "B", ""}));
}

TEST_F(DatasetDatabaseOpen, EmptyPathAsksWithTheDialogAndNotesTheChoice) {
  const std::string path = make_dataset("picked.db", {"CREATE TABLE A (x LONG)"});
  dialogs_->answer(path);
  open("");
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const auto& r = dialogs_->requests[0];
  EXPECT_EQ(r.title, "Drill Hole Data Source");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Microsoft Access Database (*.mdb)");
  EXPECT_EQ(r.filters[0].pattern, "*.mdb");
  EXPECT_EQ(r.selected_filter, 0);
  EXPECT_FALSE(r.multiple);
  EXPECT_EQ(opened_, -1);
  EXPECT_EQ(path_, path);
  EXPECT_EQ(chosen_path_, path);
}

TEST_F(DatasetDatabaseOpen, CancelledDialogShowsNothingAndRestoresTheFolder) {
  ScratchFolder elsewhere;
  const auto before = std::filesystem::current_path();
  dialogs_->moves_to = elsewhere.path();
  dialogs_->answer(std::nullopt);
  open("");
  EXPECT_EQ(opened_, 0);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(chosen_path_, "before");
}

}  // namespace
