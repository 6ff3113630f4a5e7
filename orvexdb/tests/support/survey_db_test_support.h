// A survey database with every table, as the program makes it, opened into the program's
// survey record; with helpers to add survey-tree nodes, readings and stations.
#pragma once

#include "db_schema_test_support.h"

#include "db/schema/schema_creation.h"

#include "dao/dao.h"
#include "util/runtime/program_folders.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvex::db::testing {

// Runs a statement on the file beside the program's own connection: the program's SQL
// has no triggers, which make the file refuse changes as a locked or damaged row would.
inline void run_on_file(const std::string& path, const std::string& sql) {
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &file), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(file, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(file);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The steps SQLite plans for a statement on the file, each ended by "; ": which index a
// search seeks, or that it scans the table.
inline std::string query_plan(const std::string& path, const std::string& sql) {
  sqlite3* file = nullptr;
  std::string steps;
  if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
  } else {
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(file, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) !=
        SQLITE_OK)
      ADD_FAILURE() << sqlite3_errmsg(file) << ": " << sql;
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
      steps += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) + std::string("; ");
    sqlite3_finalize(plan);
  }
  sqlite3_close(file);
  return steps;
}

class SurveyDbTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    std::filesystem::create_directories(path("install"));
    util::system_folders().install_folder = path("install");
    make_tables();
  }
  // Every table of a new file, without window sets.
  void make_tables() {
    int32_t status = 0;
    create_db_tables(2, survey(), status);
    ASSERT_EQ(status, 0);
    survey().path = file_;
  }
  // The audit table's rows as (table, action), oldest first.
  std::vector<std::pair<std::string, std::string>> audit_rows() {
    std::vector<std::pair<std::string, std::string>> rows;
    auto rs = db().OpenRecordset("SELECT TableName, Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.emplace_back(rs.Fields(0).value().as_text(), rs.Fields(1).value().as_text());
    return rows;
  }
  // A node under `owner`; returns its ID.
  int32_t add_node(const std::string& name, int32_t owner = 1) {
    db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES (?, ?)",
                 {kestrine::dao::Value(name), kestrine::dao::Value(owner)});
    auto rs = db().OpenRecordset("SELECT MAX(ID) AS M FROM [Survey Structure]");
    return rs.Fields("M").value().as_long();
  }
  // A reading of the node; returns its ReadingID.
  int32_t add_reading(int32_t owner, double mx, double c1x = 0) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, Mx, C1X, DataMask, UseReading, SurveyType, "
        "Gain, RxLine, TxLine, PlotPoint) VALUES (?, ?, ?, 0, -1, 1, 1, 'R', 'T', ?)",
        {kestrine::dao::Value(owner), kestrine::dao::Value(mx), kestrine::dao::Value(c1x),
         kestrine::dao::Value(mx)});
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) AS M FROM [Readings Data Table]");
    return rs.Fields("M").value().as_long();
  }
  // ReadingID and Mx (-1 for Null) of the node's stored rows, in ReadingID order.
  std::vector<std::pair<int32_t, double>> stored_rows(
      int32_t owner, const std::string& table = "Readings Data Table") {
    std::vector<std::pair<int32_t, double>> rows;
    auto rs = db().OpenRecordset(
        "SELECT ReadingID, Mx FROM [" + table + "] WHERE Owner = ? ORDER BY ReadingID",
        {kestrine::dao::Value(owner)});
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.emplace_back(rs.Fields(0).value().as_long(),
                        rs.Fields(1).value().is_null() ? -1.0 : rs.Fields(1).value().as_double());
    return rows;
  }
  bool file_has_table(const std::string& name) {
    db().GetTableDefs().Refresh();
    for (int i = 0; i < db().GetTableDefs().Count(); ++i)
      if (db().GetTableDefs()[i].Name() == name) return true;
    return false;
  }
};

}  // namespace orvex::db::testing
