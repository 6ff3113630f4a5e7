// Survey databases of older structures, built table by table in the test, with the
// upgrade run on them and a dump of the whole file to compare before and after.
#pragma once

#include "../support/db_schema_test_support.h"

#include "db/db_helpers.h"
#include "db/schema/readings_table_columns.h"
#include "db/schema/schema_creation.h"
#include "dbmaint/upgrade/structure_upgrade.h"
#include "dbmaint/upgrade/upgrade_state.h"

#include "dao/dao.h"
#include "util/runtime/program_folders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orvex::dbmaint::testing {

using kestrine::dao::Bytes;
using kestrine::dao::Value;

// Little-endian singles as a blob.
inline Bytes floats_blob(const std::vector<float>& values) {
  Bytes bytes(values.size() * 4);
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

inline std::vector<float> blob_floats(const Value& blob) {
  const Bytes& bytes = blob.as_bytes();
  std::vector<float> values(bytes.size() / 4);
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

class UpgradeTest : public db::testing::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    std::filesystem::create_directories(path("install"));
    util::system_folders().install_folder = path("install");
  }

  // Every table as the program makes a new file.
  void make_current_tables() {
    int32_t status = 0;
    db::create_db_tables(2, survey(), status);
    ASSERT_EQ(status, 0);
  }
  // The program's file after its first upgrade: with MapPlotPointZ and DecayEdited.
  void make_upgraded_tables() {
    make_current_tables();
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN MapPlotPointZ DOUBLE");
    db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN DecayEdited BIT");
  }

  // The program's readings table without the named columns, with the extra ones
  // ("Name TYPE") after them.
  void make_readings_table(const std::set<std::string>& without,
                           const std::vector<std::string>& extra = {}) {
    std::string sql = "CREATE TABLE [Readings Data Table] (";
    bool first = true;
    for (const auto& c : db::readings_table_columns()) {
      if (without.count(std::string(c.name))) continue;
      sql += (first ? "" : ",") + std::string(c.name) + " " + std::string(c.type);
      first = false;
    }
    for (const auto& e : extra) sql += "," + e;
    db().Execute(sql + ")");
  }

  // The four required tables and the version rows of a file that is current but for
  // the readings table, which the test makes.
  void make_other_tables(const std::string& version = "1.02") {
    db().Execute(
        "CREATE TABLE [Survey Data Files] (ID COUNTER,SurveyFile TEXT(255),"
        "Instrument TEXT(64))");
    db().Execute(
        "CREATE TABLE [Survey Structure] (ID COUNTER,Name TEXT(255),Description "
        "TEXT(255),LineNumber SINGLE,Owner Long,NumChildren Long,NumData Long,UseData "
        "BIT,UseRes BIT,UseIP BIT,Validated Long,Revised DATETIME)");
    for (int i = 0; i < 7; ++i)
      db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES (?, ?)",
                   {Value(i == 0 ? "Root" : "Type node " + std::to_string(i)), Value(i ? 1 : 0)});
    db().Execute(
        "CREATE TABLE [Output Time Windows] (ID COUNTER,Name TEXT(32),MxStart SINGLE,"
        "MxEnd SINGLE,FirstDelay SINGLE,NumWindows LONG,Windows LONGBINARY,Widths "
        "LONGBINARY)");
    db().Execute("CREATE TABLE [Database Settings] (ID LONG,Version TEXT(255))");
    db().Execute("INSERT INTO [Database Settings] (ID, Version) VALUES (1, ?)", {Value(version)});
    db().Execute("CREATE TABLE [Database Display Settings] (Name TEXT(255),Setting TEXT(255))");
    db().Execute(
        "INSERT INTO [Database Display Settings] (Name, Setting) VALUES "
        "('Version', '2.04')");
  }

  int32_t run_upgrade(int32_t status = 0, const std::function<void()>& once_checked = {}) {
    update_database(db(), status, once_checked);
    return status;
  }

  // Every table (sorted), its columns with types and sizes, and its rows.
  std::string dump() {
    kestrine::dao::TableDefs& defs = db().GetTableDefs();
    defs.Refresh();
    std::vector<std::string> names;
    for (int i = 0; i < defs.Count(); ++i) names.push_back(defs[i].Name());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) {
      text += "table " + name + "\n";
      const auto fields = defs(name).Fields();
      for (int f = 0; f < fields.Count(); ++f)
        text += " " + fields[f].name + ":" + std::to_string(static_cast<int>(fields[f].type)) +
                ":" + std::to_string(fields[f].size) + "\n";
      auto rs = db().OpenRecordset("SELECT * FROM [" + name + "]");
      for (; !rs.IsEOF(); rs.MoveNext()) {
        text += " row";
        for (int f = 0; f < rs.FieldCount(); ++f) text += " " + value_text(rs.Fields(f).value());
        text += "\n";
      }
    }
    return text;
  }

  static std::string value_text(const Value& v) {
    switch (v.kind()) {
      case kestrine::dao::ValueKind::Null:
        return "Null";
      case kestrine::dao::ValueKind::Text:
        return "'" + v.as_text() + "'";
      case kestrine::dao::ValueKind::Binary: {
        std::string hex;
        char two[3];
        for (auto b : v.as_bytes()) {
          std::snprintf(two, sizeof two, "%02x", b);
          hex += two;
        }
        return "x" + hex;
      }
      default:
        return kestrine::dao::format_number(v.as_double());
    }
  }

  Value value_of(const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = db().OpenRecordset(sql, params);
    EXPECT_FALSE(rs.IsEOF()) << sql;
    return rs.IsEOF() ? Value() : rs.Fields(0).value();
  }

  bool has_column(const std::string& table, const std::string& column) {
    db().GetTableDefs().Refresh();
    return db::has_column(db(), table, column);
  }

  kestrine::dao::FieldDef field(const std::string& table, const std::string& column) {
    db().GetTableDefs().Refresh();
    return db().GetTableDefs()(table).Fields()(column);
  }

  UpgradeState& state() { return upgrade_state(); }
};

}  // namespace orvex::dbmaint::testing
