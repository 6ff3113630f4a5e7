// Opening the survey database to ready and closing it again.
#include "../support/survey_db_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_open_close.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "db/em_control_cache.h"
#include "geometry/geometry_state.h"
#include "processing/nodes/working_copy.h"
#include "support/small_disk.h"

namespace orvex::dbmaint {
namespace {

using db::testing::SurveyDbTest;
using kestrine::dao::Value;

class OpenCloseTest : public SurveyDbTest {
 protected:
  void open(int32_t expected_status = 0) {
    list_file_tables();
    int32_t status = 99;
    Open_MDB(survey(), status);
    EXPECT_EQ(status, expected_status);
  }
  long rows(const std::string& sql) {
    auto rs = db().OpenRecordset(sql);
    return rs.Fields(0).value().as_long();
  }
};

TEST_F(OpenCloseTest, ACompleteFileBecomesReady) {
  const int32_t node = add_node("100N");
  add_reading(node, 1);
  add_reading(9999, 2);  // its node does not exist
  open();
  EXPECT_EQ(survey().stage, 0);
  for (const db::TableRecordset* t :
       {&survey().display_settings, &survey().data_files, &survey().time_windows,
        &survey().readings, &survey().structure, &survey().stations, &survey().locations,
        &survey().transforms, &survey().saved_flags, &survey().inversion_control,
        &survey().initial_models, &survey().em_transmitters, &survey().em_receivers,
        &survey().station_inversions, &survey().process_control})
    EXPECT_TRUE(t->open);
  EXPECT_TRUE(survey().audit_open);
  for (const db::TableRecordset* t : {&survey().drillhole_collars, &survey().drillhole_electrodes,
                                      &survey().csem_electrodes, &survey().topography_grids})
    EXPECT_FALSE(t->open);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Readings Data Table]"), 1);
  // The empty window table received the default sets and stands on the first.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Output Time Windows]"), 16);
  EXPECT_EQ(survey().time_windows.rs.Fields("ID").value().as_long(),
            rows("SELECT MIN(ID) FROM [Output Time Windows]"));
  // The identity transform of the new file is loaded.
  EXPECT_EQ(geometry::geometry_state().survey_transform.x_scale, 1);
}

TEST_F(OpenCloseTest, ADefaultWindowFileWithoutSetsStillGivesWindowSets) {
  write_file("install/TimeWindows.dat", "Time window list\r\n");
  open();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM [Output Time Windows]"), 16);
  EXPECT_FALSE(survey().time_windows.rs.IsEOF());
}

TEST_F(OpenCloseTest, OptionalTablesAndTheProcessControlTableFollowTheFile) {
  db().Execute("CREATE TABLE [Topography Grids] (ID LONG, Name TEXT(64))");
  for (int i = 1; i <= 3; ++i)
    db().Execute("INSERT INTO [Topography Grids] (ID, Name) VALUES (?, 'g')", {Value(i)});
  topo_grid_list().loaded_count = 5;
  list_file_tables();
  // The list names the control table in other letter case: it counts.
  for (auto& name : survey().table_list)
    if (name == "Process Control Table") name = "PROCESS control TABLE";
  int32_t status = 0;
  Open_MDB(survey(), status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(survey().topography_grids.open);
  EXPECT_EQ(topo_grid_list().stored_count, 3);
  EXPECT_EQ(topo_grid_list().loaded_count, 0);
  EXPECT_TRUE(survey().process_control.open);
  close_db();
  EXPECT_EQ(topo_grid_list().stored_count, 0);

  // A control table the list lacks gets no recordset.
  survey().database = kestrine::dao::Database::Open(file_);
  survey().open = true;
  list_file_tables();
  std::erase(survey().table_list, "Process Control Table");
  survey().table_count = static_cast<int32_t>(survey().table_list.size()) - 1;
  Open_MDB(survey(), status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(survey().process_control.open);
}

TEST_F(OpenCloseTest, AMissingMainTableEndsTheOpenAtItsStage) {
  db().Execute("DROP TABLE [Stations Table]");
  open(-1);
  EXPECT_EQ(survey().stage, 2012);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text.rfind("An error occurred while opening the database: ", 0),
            0u);
  EXPECT_GT(prompt_->shown()[0].text.size(),
            std::string("An error occurred while opening the database: ").size());
}

TEST_F(OpenCloseTest, AFailedReadingsReopenClearsItsFlag) {
  open();
  db().Execute("DROP TABLE [Readings Data Table]");
  db::reopen_readings_recordset();
  EXPECT_FALSE(survey().readings.open);
}

TEST_F(OpenCloseTest, ClosingWritesTheAuditRowAndTheEditedCopy) {
  const int32_t node = add_node("100N");
  add_reading(node, 1);
  open();
  processing::create_current_reading_table(node);
  auto& copy = db::current_reading_dataset();
  copy.recordset =
      db().OpenRecordset("SELECT * FROM [CurReading]", kestrine::dao::RecordsetType::Dynaset);
  copy.is_open = true;
  copy.recordset.Edit();
  copy.recordset.Fields("Mx") = Value(77.0);
  copy.recordset.Update();
  copy.is_edited = true;
  db::remember_em_control(file_, 1);
  geometry::geometry_state().elevation.point_count = 9;
  geometry::geometry_state().elevation.z_max = 100;
  util::util_state().user_name = "kim";

  close_db();
  EXPECT_FALSE(survey().open);
  EXPECT_EQ(survey().path, "");
  EXPECT_FALSE(db().IsOpen());
  for (db::TableRecordset* t : db::table_recordsets(survey())) EXPECT_FALSE(t->open);
  EXPECT_FALSE(survey().audit_open);
  EXPECT_FALSE(db::em_control_cache().loaded);
  EXPECT_EQ(geometry::geometry_state().elevation.point_count, 0);
  EXPECT_EQ(geometry::geometry_state().elevation.z_max, 0);

  auto file = kestrine::dao::Database::Open(file_);
  auto audit = file.OpenRecordset("SELECT * FROM [Audit Table] ORDER BY ID DESC");
  ASSERT_FALSE(audit.IsEOF());
  EXPECT_EQ(audit.Fields("TableName").value().as_text(), "Database");
  EXPECT_EQ(audit.Fields("EditedBy").value().as_text(), "kim");
  EXPECT_EQ(audit.Fields("Action").value().as_text(), "Database Closed: " + file_);
  auto mx = file.OpenRecordset("SELECT Mx FROM [Readings Data Table]");
  EXPECT_EQ(mx.Fields(0).value().as_double(), 77.0);
  file.GetTableDefs().Refresh();
  EXPECT_FALSE(file.GetTableDefs().Contains("CurReading"));
  audit.Close();
  mx.Close();
  file.Close();

  // Nothing open: no row, and the record still ends closed.
  survey().path = "x";
  close_db();
  EXPECT_EQ(survey().path, "");
  auto again = kestrine::dao::Database::Open(file_);
  auto count = again.OpenRecordset("SELECT COUNT(*) FROM [Audit Table]");
  EXPECT_EQ(count.Fields(0).value().as_long(), 1);
}

TEST_F(OpenCloseTest, ACloseWhoseLastCommitFailsSaysTheLastChangesMayNotBeSaved) {
  kestrine::testing::SmallDisk disk(16 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  db::reset_survey_database();
  file_ = (disk / "survey.mdb").string();
  survey().database = kestrine::dao::Database::Create(file_);
  survey().open = true;
  make_tables();
  open();
  const int32_t node = add_node("100N");
  {
    // Rows of a long write that are still in its batch when the survey is closed.
    kestrine::dao::Recordset nodes = db().OpenRecordset("Survey Structure");
    kestrine::dao::BulkWrite scope(db());
    ASSERT_TRUE(disk.fill());
    for (int i = 0; i < 20; ++i) {
      nodes.AddNew();
      nodes.Fields("Name") = Value("Line " + std::to_string(i));
      nodes.Fields("Owner") = Value(node);
      nodes.Update();
    }
    prompt_->clear();
    close_db();
  }
  EXPECT_FALSE(survey().open);
  EXPECT_FALSE(db().IsOpen());
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back(), "The survey " + file_ +
                                         " was closed, but the last changes may not be saved: "
                                         "Not enough space on disk.");
  disk.unfill();
  auto file = kestrine::dao::Database::Open(file_);
  EXPECT_EQ(file.OpenRecordset("SELECT COUNT(*) FROM [Survey Structure] WHERE Owner = " +
                               std::to_string(node))
                .Fields(0)
                .value()
                .as_long(),
            0);
  file.Close();
}

TEST_F(OpenCloseTest, TheQueryPlanIsShown) {
  open();
  const std::string plan =
      db::show_query_plan("SELECT * FROM [Readings Data Table] WHERE ReadingID = 3");
  EXPECT_FALSE(plan.empty());
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, plan);
  EXPECT_EQ(plan.substr(plan.size() - 2), "\r\n");
}

}  // namespace
}  // namespace orvex::dbmaint
