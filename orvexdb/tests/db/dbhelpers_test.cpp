// Database helpers and the audit trail on a small survey database.
#include "../support/util_test_support.h"

#include "db/survey_database.h"
#include "db/db_helpers.h"

namespace orvex::util::testing {

using namespace orvex::db;
namespace {

class DbhelpersTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    db::reset_survey_database();
    kestrine::dao::reset_layer_state();
    db::SurveyDatabase& s = db::survey_database();
    s.database = kestrine::dao::Database::Create(path("survey.mdb"));
    s.open = true;
    db().Execute("CREATE TABLE [Stations Table] (ID LONG, Station DOUBLE, Name Text(20))");
    db().GetTableDefs().Refresh();  // as after opening the file
  }
  void TearDown() override {
    db::reset_survey_database();
    UtilTest::TearDown();
  }
  kestrine::dao::Database& db() { return db::survey_database().database; }
  void open_audit() {
    db::create_audit_table(db::survey_database());
    db::open_audit_recordset(db::survey_database());
  }
  std::vector<std::vector<std::string>> audit_rows() {
    std::vector<std::vector<std::string>> rows;
    kestrine::dao::Recordset rs =
        db().OpenRecordset("SELECT EditedBy, TableName, Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.Fields(0).value().as_text(), rs.Fields(1).value().as_text(),
                      rs.Fields(2).value().as_text()});
    return rows;
  }
};

TEST_F(DbhelpersTest, AuditRowsKeepTheirTextsWithinColumnSizes) {
  open_audit();
  EXPECT_EQ(db::survey_database().table_count, 1);
  EXPECT_EQ(name_in_list("audit table", 1, db::survey_database().table_list), -1);
  db::create_audit_table(db::survey_database());  // already listed: nothing happens

  const double before = kestrine::dao::now_serial();
  append_audit_record("Database", "kim", "Database Opened: /data/a.mdb");
  append_audit_record("Readings Data Table", "kim", std::string(255, 'a'));
  append_audit_record("Readings Data Table", "kim", std::string(255, 'b') + "c");
  append_audit_record(std::string(70, 'T'), std::string(65, 'U'), "long names");
  const auto rows = audit_rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"kim", "Database", "Database Opened: /data/a.mdb"}));
  EXPECT_EQ(rows[1][2], std::string(255, 'a'));
  EXPECT_EQ(rows[2][2], std::string(255, 'b'));
  EXPECT_EQ(rows[3],
            (std::vector<std::string>{std::string(64, 'U'), std::string(64, 'T'), "long names"}));
  kestrine::dao::Recordset dates = db().OpenRecordset("SELECT DateEdited FROM [Audit Table]");
  EXPECT_NEAR(dates.Fields(0).value().as_double(), before, 1.0 / 1440);
  EXPECT_TRUE(prompt_->shown().empty());

  // The layer refuses texts longer than a column, which the cutting above avoids.
  EXPECT_THROW(
      db().Execute("INSERT INTO [Audit Table] (EditedBy) VALUES (?)", {std::string(65, 'x')}),
      kestrine::dao::Error);
}

TEST_F(DbhelpersTest, AuditClosedWritesNothingAndFailuresAreShown) {
  append_audit_record("Database", "kim", "not written");  // no recordset open
  open_audit();
  db::close_audit_recordset(db::survey_database());
  append_audit_record("Database", "kim", "not written");
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_TRUE(prompt_->shown().empty());

  // A recordset whose table lacks the columns: the store fails and is reported.
  db().Execute("CREATE TABLE [Other] (X LONG)");
  db::SurveyDatabase& s = db::survey_database();
  s.audit = db().OpenRecordset("SELECT * FROM [Other]");
  s.audit_open = true;
  append_audit_record("Database", "kim", "x");
  ASSERT_EQ(prompt_->shown().size(), 1u);
  const auto& shown = prompt_->shown()[0];
  EXPECT_EQ(shown.title, "Error");
  EXPECT_TRUE(shown.text.starts_with("An error occurred while updating the audit: ")) << shown.text;
  EXPECT_NE(shown.text.find("\r\n" + std::to_string(kestrine::dao::err::ItemNotFound)),
            std::string::npos)
      << shown.text;
}

TEST_F(DbhelpersTest, FieldAndTableTests) {
  // Inverted sense: 0 when the column is there.
  EXPECT_EQ(field_exists(db(), "Stations Table", "station"), 0);
  EXPECT_EQ(field_exists(db(), "Stations Table", "Elevation"), -1);
  EXPECT_EQ(field_exists(db(), "stations table", "Station"), -1);
  EXPECT_EQ(table_exists(db(), "Stations Table"), -1);
  EXPECT_EQ(table_exists(db(), "STATIONS TABLE"), 0);
  // Tables made since the definitions were read: table_exists refreshes them,
  // field_exists does not.
  db().Execute("CREATE TABLE [Later] (X LONG)");
  EXPECT_EQ(field_exists(db(), "Later", "X"), -1);
  EXPECT_EQ(table_exists(db(), "Later"), -1);
  EXPECT_EQ(field_exists(db(), "Later", "X"), 0);
  // The plain truth values for new callers.
  struct Case {
    const char* table;
    const char* column;
    bool table_there, column_there;
  };
  for (const Case& c : {Case{"Stations Table", "station", true, true},
                        Case{"Stations Table", "Elevation", true, false},
                        Case{"stations table", "Station", false, false},
                        Case{"Later", "X", true, true}, Case{"Nowhere", "X", false, false}}) {
    EXPECT_EQ(has_table(db(), c.table), c.table_there) << c.table;
    EXPECT_EQ(has_column(db(), c.table, c.column), c.column_there) << c.table << "." << c.column;
  }
  EXPECT_EQ(name_in_list("b", 2, {"", "A", "B", "C"}), -1);
  EXPECT_EQ(name_in_list("c", 2, {"", "A", "B", "C"}), 0);
  EXPECT_EQ(field_value_or_null(kestrine::dao::Value()), -99999);
  EXPECT_EQ(field_value_or_null(kestrine::dao::Value(2.5)), 2.5);
}

TEST_F(DbhelpersTest, AlterTableColumn) {
  db().Execute("INSERT INTO [Stations Table] (ID, Station) VALUES (1, 100)");
  db().Execute("INSERT INTO [Stations Table] (ID, Station) VALUES (2, 200)");
  alter_table_column(1, db(), "Stations Table", "Elevation", "DOUBLE", "12.5");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "UPDATE [Stations Table] SET [Elevation] = ?;");
  alter_table_column(1, db(), "Stations Table", "Remark", "Text(30)", "'it''s; DROP TABLE x'");
  alter_table_column(0, db(), "Stations Table", "Flag", "LONG", "7");
  EXPECT_EQ(field_exists(db(), "Stations Table", "Flag"), 0);
  kestrine::dao::Recordset rs =
      db().OpenRecordset("SELECT Elevation, Remark, Flag FROM [Stations Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    EXPECT_EQ(rs.Fields(0).value().as_double(), 12.5);
    EXPECT_EQ(rs.Fields(1).value().as_text(), "it's; DROP TABLE x");
    EXPECT_TRUE(rs.Fields(2).value().is_null());
  }
  rs.Close();
  alter_table_column(-1, db(), "Stations Table", "Flag", "", "");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "ALTER TABLE [Stations Table] DROP COLUMN [Flag]");
  EXPECT_EQ(field_exists(db(), "Stations Table", "Flag"), -1);
  // A name that would close its brackets is refused before anything runs.
  alter_table_column(0, db(), "Stations Table", "X] DOUBLE, Y", "LONG", "");
  EXPECT_EQ(field_exists(db(), "Stations Table", "Y"), -1);
  EXPECT_EQ(field_exists(db(), "Stations Table", "X"), -1);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(DbhelpersTest, CountsRangesAndNextIds) {
  EXPECT_EQ(get_next_id(db(), " [Stations Table] ", "ID"), 1);
  EXPECT_EQ(count_distinct_values(db(), "Stations Table", "Station", ""), 0);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "Select DISTINCT [Station] FROM [Stations Table] ");
  double low = 5, high = 6;
  get_field_range(db(), "Stations Table", "Station", low, high);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 6);

  for (auto [id, station] : {std::pair{3, 100.0}, {41, 100.0}, {7, -1e32}, {9, 250.0}, {12, -20.0}})
    db().Execute("INSERT INTO [Stations Table] (ID, Station) VALUES (?, ?)", {id, station});
  EXPECT_EQ(get_next_id(db(), "[Stations Table]", "ID"), 42);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT MAX([ID]) AS Max FROM [Stations Table]");
  EXPECT_EQ(count_distinct_values(db(), "Stations Table", "[Station]", ""), 4);
  EXPECT_EQ(count_distinct_values(db(), "Stations Table", "Station", "Station > 0"), 2);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "Select DISTINCT [Station] FROM [Stations Table]  WHERE Station > 0");
  get_field_range(db(), "Stations Table", "Station", low, high);
  EXPECT_EQ(low, -20);
  EXPECT_EQ(high, 250);

  // Only missing-value markers: the outputs stay.
  db().Execute("CREATE TABLE [Markers] (V DOUBLE)");
  db().Execute("INSERT INTO [Markers] (V) VALUES (-1E32)");
  low = 1;
  high = 2;
  get_field_range(db(), "Markers", "V", low, high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  EXPECT_TRUE(prompt_->shown().empty());

  get_field_range(db(), "Markers", "Absent", low, high);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_TRUE(
      prompt_->texts()[0].starts_with("An error occurred while generating the Absent range: "));
  EXPECT_THROW(count_distinct_values(db(), "Nowhere", "V", ""), kestrine::dao::Error);
  EXPECT_EQ(get_next_id(db(), "[Nowhere]", "ID"), 1);
}

}  // namespace
}  // namespace orvex::util::testing
