// Loading and deleting the process control list of a line from [Process Control Table].
#include "eminv/process_control_list.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "../support/survey_db_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace dao = kestrine::dao;
using orvex::eminv::get_inversion_control_list;
using orvex::eminv::process_control_list;

struct ProcessControlRow {
  std::string line;
  double station;
  double time_offset;
  double amplitude_scale;
  int32_t reject;
  int32_t control_id;
  int32_t model_id;
};

class ProcessControlListTest : public orvex::db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    ASSERT_TRUE(file_has_table("Process Control Table"));
  }
  void add(const ProcessControlRow& r) {
    db().Execute(
        "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
        "RejectMisfitIncrease, ControlID, InitialModelID) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {dao::Value(r.line), dao::Value(r.station), dao::Value(r.time_offset),
         dao::Value(r.amplitude_scale), dao::Value(r.reject), dao::Value(r.control_id),
         dao::Value(r.model_id)});
  }
  long rows_of(const std::string& line) {
    auto rs = db().OpenRecordset(
        "SELECT COUNT(*) FROM [Process Control Table] WHERE Line = ? COLLATE BINARY",
        {dao::Value(line)});
    return rs.Fields(0).value().as_long();
  }
  void load(std::string line, int32_t act = 1) { get_inversion_control_list(act, line); }
  // A list loaded before, to see what a later call leaves.
  void preload_two() {
    add({"P", 5.0, 0, 1, 0, 1, 1});
    add({"P", 6.0, 0, 1, 0, 1, 1});
    load("P");
    ASSERT_EQ(process_control_list().process_list_count, 2);
  }
};

TEST_F(ProcessControlListTest, RowsLoadInStationOrderFromElementOne) {
  add({"L100", 300.0, 0.3, 3.5, 0, 13, 23});
  add({"L100", 100.0, 0.1, 1.5, 1, 11, 21});
  add({"L200", 150.0, 9.0, 9.0, 1, 99, 99});
  add({"L100", 200.0, 0.2, 2.5, 0, 12, 22});
  load("L100");
  const auto& list = process_control_list();
  ASSERT_EQ(list.process_list_count, 3);
  ASSERT_EQ(list.process_list_stations.size(), 4u);
  const std::vector<double> stations = {100.0, 200.0, 300.0};
  const std::vector<int32_t> controls = {11, 12, 13};
  const std::vector<int32_t> models = {21, 22, 23};
  const std::vector<double> offsets = {0.1, 0.2, 0.3};
  const std::vector<double> scales = {1.5, 2.5, 3.5};
  const std::vector<double> rejects = {1.0, 0.0, 0.0};
  for (std::size_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list.process_list_stations[k], stations[k - 1]);
    EXPECT_EQ(list.process_list_control_ids[k], controls[k - 1]);
    EXPECT_EQ(list.process_list_model_ids[k], models[k - 1]);
    EXPECT_EQ(list.process_list_time_offsets[k], offsets[k - 1]);
    EXPECT_EQ(list.process_list_amplitude_scales[k], scales[k - 1]);
    EXPECT_EQ(list.process_list_reject_flags[k], rejects[k - 1]);
  }
  EXPECT_EQ(list.process_list_stations[0], 0.0) << "element 0 is unused";
  EXPECT_EQ(list.process_list_control_ids[0], 0);
  const std::string& sql = kestrine::dao::layer_state().current_sql;
  EXPECT_EQ(sql.rfind("SELECT", 0), 0u) << sql;
  EXPECT_NE(sql.find("[Process Control Table]"), std::string::npos) << sql;
  EXPECT_NE(sql.find("ORDER BY [Station]"), std::string::npos) << sql;
}

TEST_F(ProcessControlListTest, AnyActionButMinusOneLoads) {
  for (int32_t act : {0, 1, 2, -2}) {
    SCOPED_TRACE(act);
    add({"A" + std::to_string(act), 1.0, 0, 1, 0, 1, 1});
    load("A" + std::to_string(act), act);
    EXPECT_EQ(process_control_list().process_list_count, 1);
  }
}

TEST_F(ProcessControlListTest, ALineWithoutRowsLoadsNothingAndKeepsTheArrays) {
  preload_two();
  load("EMPTY");
  const auto& list = process_control_list();
  EXPECT_EQ(list.process_list_count, 0);
  ASSERT_EQ(list.process_list_stations.size(), 3u);
  EXPECT_EQ(list.process_list_stations[1], 5.0);
  EXPECT_EQ(list.process_list_stations[2], 6.0);
}

TEST_F(ProcessControlListTest, DeleteRemovesTheLinesRowsOnly) {
  add({"L100", 100.0, 0, 1, 0, 1, 1});
  add({"L100", 200.0, 0, 1, 0, 1, 1});
  add({"L200", 100.0, 0, 1, 0, 1, 1});
  preload_two();
  load("L100", -1);
  const std::string sql = kestrine::dao::layer_state().current_sql;
  EXPECT_EQ(sql.rfind("DELETE", 0), 0u) << sql;
  EXPECT_EQ(rows_of("L100"), 0);
  EXPECT_EQ(rows_of("L200"), 1);
  EXPECT_EQ(rows_of("P"), 2);
  const auto& list = process_control_list();
  EXPECT_EQ(list.process_list_count, 0);
  ASSERT_EQ(list.process_list_stations.size(), 3u) << "the arrays are left as they were";
  EXPECT_EQ(list.process_list_stations[2], 6.0);
}

// Labels that would change the statement if they were written into it are values.
TEST_F(ProcessControlListTest, LabelsWithQuotesAndLetterCaseSelectTheirOwnRows) {
  struct Case {
    std::string asked;
    long loaded;
  };
  add({"O'Brien", 1.0, 0, 1, 0, 1, 1});
  add({"O'Brien", 2.0, 0, 1, 0, 1, 1});
  add({"O", 3.0, 0, 1, 0, 1, 1});
  add({"OBrien", 4.0, 0, 1, 0, 1, 1});
  add({"L100", 5.0, 0, 1, 0, 1, 1});
  const std::vector<Case> cases = {
      {"O'Brien", 2}, {"O''Brien", 0}, {"l100", 1}, {"' OR '1'='1", 0}, {"O", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    load(c.asked);
    EXPECT_EQ(process_control_list().process_list_count, c.loaded);
  }
  load("O'Brien");
  EXPECT_EQ(process_control_list().process_list_stations[2], 2.0);

  load("' OR '1'='1", -1);
  EXPECT_EQ(row_count("Process Control Table"), 5) << "nothing deleted by a crafted label";
  load("O'Brien", -1);
  EXPECT_EQ(rows_of("O'Brien"), 0);
  EXPECT_EQ(rows_of("O"), 1);
  EXPECT_EQ(rows_of("OBrien"), 1);
  load("l100", -1);
  EXPECT_EQ(rows_of("L100"), 0) << "deleted letter case aside, as it is selected";
}

TEST_F(ProcessControlListTest, AMissingTableOrDatabaseIsRaisedToTheCaller) {
  preload_two();
  db().Execute("DROP TABLE [Process Control Table]");
  EXPECT_THROW(load("P"), dao::Error);
  EXPECT_EQ(process_control_list().process_list_count, 0);
  EXPECT_THROW(load("P", -1), dao::Error);

  survey().open = false;
  EXPECT_THROW(load("P"), dao::Error);
  EXPECT_EQ(process_control_list().process_list_count, 0);
  survey().open = true;
}

TEST_F(ProcessControlListTest, ARowThatCannotBeReadLeavesNoHalfList) {
  preload_two();
  add({"N", 1.0, 0, 1, 0, 1, 1});
  db().Execute("INSERT INTO [Process Control Table] (Line, Station) VALUES ('N', 2)");
  EXPECT_THROW(load("N"), dao::Error);
  const auto& list = process_control_list();
  EXPECT_EQ(list.process_list_count, 0);
  ASSERT_EQ(list.process_list_stations.size(), 3u);
  EXPECT_EQ(list.process_list_stations[1], 5.0);
}

}  // namespace
