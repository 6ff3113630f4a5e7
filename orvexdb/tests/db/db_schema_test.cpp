// Creating the tables of a new or opened survey database.
#include "../support/db_schema_test_support.h"

#include "db/schema/inversion_tables.h"
#include "db/schema/main_tables.h"
#include "db/schema/schema_creation.h"

#include <algorithm>

namespace orvex::db::testing {
namespace {

using kestrine::dao::Value;

const std::vector<std::string> kAllTables = {"Database Display Settings",
                                             "Database Settings",
                                             "Output Time Windows",
                                             "Survey Structure",
                                             "Survey Data Files",
                                             "Readings Data Table",
                                             "Stations Table",
                                             "Location Lookup Table",
                                             "Transform Table",
                                             "Audit Table",
                                             "Saved Data Flags",
                                             "Inversion Control",
                                             "Initial Inversion Models",
                                             "EM Transmitters",
                                             "EM Receivers",
                                             "Station Inversions",
                                             "Process Control Table"};

TEST_F(SchemaTest, NewFileInModeZeroGetsEveryTableWithItsDefaultRows) {
  int32_t status = 0;
  int loader_calls = 0;
  create_db_tables(0, survey(), status, [&](kestrine::dao::Recordset& windows) {
    ++loader_calls;
    windows.AddNew();
    windows.Fields("Name") = Value("Test set");
    windows.Fields("NumWindows") = Value(0);
    windows.Update();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(loader_calls, 1);
  EXPECT_EQ(listed(), kAllTables);
  EXPECT_EQ(survey().stage, 5);  // the last inversion table's stage
  EXPECT_TRUE(survey().open);
  db().GetTableDefs().Refresh();
  for (const auto& t : kAllTables) EXPECT_TRUE(db().GetTableDefs().Contains(t)) << t;

  auto nodes = db().OpenRecordset("SELECT * FROM [Survey Structure] ORDER BY ID");
  const std::vector<std::string> names = {
      "Root",           "Pole-Dipole Data", "Dipole-Dipole Data", "Pole-Pole Data", "Gradient Data",
      "Inversion Data", "TEM Data"};
  for (int id = 1; id <= 7; ++id, nodes.MoveNext()) {
    ASSERT_FALSE(nodes.IsEOF());
    EXPECT_EQ(nodes.Fields("ID").value().as_long(), id);
    EXPECT_EQ(nodes.Fields("Name").value().as_text(), names[id - 1]);
    EXPECT_EQ(nodes.Fields("Description").value().as_text(), id == 1 ? "Root Node" : names[id - 1]);
    EXPECT_EQ(nodes.Fields("Owner").value().as_long(), id == 1 ? 0 : 1);
    EXPECT_EQ(nodes.Fields("NumChildren").value().as_long(), id == 1 ? 2 : 0);
    EXPECT_EQ(nodes.Fields("NumData").value().as_long(), 0);
    for (const char* f : {"UseData", "UseRes", "UseIP"})
      EXPECT_EQ(nodes.Fields(f).value().as_long(), -1) << f;
    for (const char* f : {"LineNumber", "Validated", "Revised"})
      EXPECT_TRUE(nodes.Fields(f).is_null()) << f;
  }
  EXPECT_TRUE(nodes.IsEOF());

  auto transform = db().OpenRecordset("SELECT * FROM [Transform Table]");
  ASSERT_FALSE(transform.IsEOF());
  EXPECT_EQ(transform.Fields("ID").value().as_long(), 0);
  EXPECT_EQ(transform.Fields("TransformName").value().as_text(), "Current");
  for (const char* f : {"MapXscale", "MapYscale", "MapZscale"})
    EXPECT_EQ(transform.Fields(f).value().as_double(), 1.0) << f;
  for (const char* f :
       {"MapRotation", "LocalXorigin", "MapXorigin", "LocalYorigin", "MapYorigin", "MapZshift"})
    EXPECT_EQ(transform.Fields(f).value().as_double(), 0.0) << f;
  EXPECT_EQ(row_count("Transform Table"), 1);
  // The primary index keeps a second "Current" row out.
  EXPECT_THROW(db().Execute("INSERT INTO [Transform Table] (ID) VALUES (0)"), kestrine::dao::Error);

  auto settings = db().OpenRecordset("SELECT ID, Version FROM [Database Settings]");
  EXPECT_EQ(settings.Fields(0).value().as_long(), 1);
  EXPECT_EQ(settings.Fields(1).value().as_text(), "1.02");
  auto display = db().OpenRecordset("SELECT Name, Setting FROM [Database Display Settings]");
  EXPECT_EQ(display.Fields(0).value().as_text(), "Version");
  EXPECT_EQ(display.Fields(1).value().as_text(), "2.04");
  EXPECT_EQ(row_count("Database Display Settings"), 1);

  // The window sets come from the loader alone, under the table's index.
  EXPECT_EQ(row_count("Output Time Windows"), 1);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(SchemaTest, ModesDecideTheSettingsTableAndTheWindowSets) {
  struct Case {
    int16_t mode;
    bool display_settings;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{-1, true}}) {
    SCOPED_TRACE(c.mode);
    start_new_file();
    prompt_->clear();
    int32_t status = 0;
    int loader_calls = 0;
    create_db_tables(c.mode, survey(), status, [&](kestrine::dao::Recordset&) { ++loader_calls; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loader_calls, 0);
    std::vector<std::string> expected = kAllTables;
    if (!c.display_settings) expected.erase(expected.begin());
    EXPECT_EQ(listed(), expected);
    db().GetTableDefs().Refresh();
    EXPECT_EQ(db().GetTableDefs().Contains("Database Display Settings"), c.display_settings);
    if (c.display_settings) {
      EXPECT_EQ(row_count("Database Display Settings"), 1);
    }
    EXPECT_EQ(row_count("Output Time Windows"), 0);
    EXPECT_EQ(row_count("Survey Structure"), 7);
  }
}

TEST_F(SchemaTest, ListedTablesAreSkippedWhole) {
  // A listed table gets no index and no rows; the list's letter case does not matter.
  db().Execute("CREATE TABLE [Transform Table] (ID LONG, TransformName TEXT(80))");
  list_file_tables();
  survey().table_list[1] = "transform table";
  survey().table_list.push_back("audit table");  // listed, though the file lacks it
  ++survey().table_count;
  int32_t status = 0;
  create_db_tables(0, survey(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(row_count("Transform Table"), 0);
  db().Execute("INSERT INTO [Transform Table] (ID) VALUES (0)");
  db().Execute("INSERT INTO [Transform Table] (ID) VALUES (0)");  // no index
  db().GetTableDefs().Refresh();
  EXPECT_FALSE(db().GetTableDefs().Contains("Audit Table"));
  EXPECT_EQ(survey().table_count, 17);

  // Everything listed now: a second pass runs no statement at all.
  kestrine::dao::layer_state().current_sql = "untouched";
  create_db_tables(0, survey(), status);
  create_db_inversion_tables(-1, survey(), status);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, "untouched");
  EXPECT_EQ(survey().table_count, 17);
  EXPECT_EQ(status, 0);
}

TEST_F(SchemaTest, OnlyTheMissingInversionTableIsMade) {
  for (const TableDefinition& t : inversion_tables())
    if (t.name != "Process Control Table") db().Execute(create_table_sql(t));
  list_file_tables();
  const auto before = listed();
  int32_t status = 0;
  create_db_inversion_tables(0, survey(), status);
  EXPECT_EQ(status, 0);
  auto expected = before;
  expected.push_back("Process Control Table");
  EXPECT_EQ(listed(), expected);
  db().Execute("INSERT INTO [Process Control Table] (Line, Station) VALUES ('1N', 5)");
  auto row = db().OpenRecordset("SELECT ID FROM [Process Control Table]");
  EXPECT_EQ(row.Fields(0).value().as_long(), 1);
}

struct FailureCase {
  const char* unlisted_table;  // in the file but not in the list
  int32_t stage;
  std::vector<std::string> made_before;
};

TEST_F(SchemaTest, AnUnlistedTableEndsTheRunAndClosesTheDatabase) {
  for (const FailureCase& c :
       {FailureCase{"Transform Table", 8, {kAllTables.begin(), kAllTables.begin() + 8}},
        FailureCase{"Process Control Table", 5, {kAllTables.begin(), kAllTables.end() - 1}}}) {
    SCOPED_TRACE(c.unlisted_table);
    start_new_file();
    prompt_->clear();
    const auto& defs =
        std::string(c.unlisted_table) == "Transform Table" ? main_tables() : inversion_tables();
    for (const TableDefinition& t : defs)
      if (t.name == c.unlisted_table) db().Execute(create_table_sql(t));
    int32_t status = 0;
    create_db_tables(0, survey(), status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(survey().stage, c.stage);
    EXPECT_FALSE(survey().open);
    EXPECT_FALSE(db().IsOpen());
    EXPECT_EQ(listed(), c.made_before);
    ASSERT_EQ(prompt_->shown().size(), 1u);
    EXPECT_EQ(prompt_->shown()[0].text.rfind("An error occured while creating the database: ", 0),
              0u);
    EXPECT_GT(prompt_->shown()[0].text.size(),
              std::string("An error occured while creating the database: ").size());
    EXPECT_EQ(prompt_->shown()[0].buttons, kestrine::prompt::Buttons::Ok);

    // What was made before stays in the file.
    auto reopened = kestrine::dao::Database::Open(file_);
    reopened.GetTableDefs().Refresh();
    for (const auto& t : c.made_before) EXPECT_TRUE(reopened.GetTableDefs().Contains(t)) << t;
    reopened.Close();
  }
}

TEST_F(SchemaTest, AFailedDefaultRowStepLeavesNoHalfMadeTable) {
  int32_t status = 0;
  create_db_tables(0, survey(), status, [](kestrine::dao::Recordset& windows) {
    windows.AddNew();
    windows.Fields("Name") = Value("first");
    windows.Update();
    throw kestrine::dao::Error(3022, "The changes you requested were not successful");
  });
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(survey().open);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Database Display Settings", "Database Settings"}));
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text,
            "An error occured while creating the database: The changes you requested were not "
            "successful");

  // The table is absent, so opening the file again makes it whole.
  survey().database = kestrine::dao::Database::Open(file_);
  survey().open = true;
  list_file_tables();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Database Display Settings", "Database Settings"}));
  status = 0;
  create_db_tables(1, survey(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(row_count("Output Time Windows"), 0);
  EXPECT_EQ(row_count("Survey Structure"), 7);
}

}  // namespace
}  // namespace orvex::db::testing
