#include "db/main_tables.h"

#include "db/readings_table_columns.h"

#include "dao/layer_state.h"

#include <array>
#include <string>

namespace orvex::db {
namespace {

using kestrine::dao::Value;

constexpr ColumnDefinition kDisplaySettings[] = {{"Name", "TEXT(255)"}, {"Setting", "TEXT(255)"}};
constexpr ColumnDefinition kDatabaseSettings[] = {{"ID", "LONG"}, {"Version", "TEXT(255)"}};
constexpr ColumnDefinition kOutputTimeWindows[] = {
    {"ID", "COUNTER"},         {"Name", "TEXT(32)"},     {"MxStart", "SINGLE"},
    {"MxEnd", "SINGLE"},       {"FirstDelay", "SINGLE"}, {"NumWindows", "LONG"},
    {"Windows", "LONGBINARY"}, {"Widths", "LONGBINARY"}};
constexpr ColumnDefinition kSurveyStructure[] = {
    {"ID", "COUNTER"},        {"Name", "TEXT(255)"}, {"Description", "TEXT(255)"},
    {"LineNumber", "SINGLE"}, {"Owner", "Long"},     {"NumChildren", "Long"},
    {"NumData", "Long"},      {"UseData", "BIT"},    {"UseRes", "BIT"},
    {"UseIP", "BIT"},         {"Validated", "Long"}, {"Revised", "DATETIME"}};
constexpr ColumnDefinition kSurveyDataFiles[] = {
    {"ID", "COUNTER"}, {"SurveyFile", "TEXT(255)"}, {"Instrument", "TEXT(64)"}};
constexpr ColumnDefinition kStationsTable[] = {{"ID", "LONG"},        {"SurveyLine", "TEXT(32)"},
                                               {"Station", "Double"}, {"LocalX", "Double"},
                                               {"LocalY", "Double"},  {"MapX", "Double"},
                                               {"MapY", "Double"},    {"Elevation", "Double"}};
constexpr ColumnDefinition kLocationLookup[] = {
    {"ID", "LONG"},        {"MatchType", "LONG"}, {"SurveyLine", "TEXT(32)"},
    {"Station", "Double"}, {"LocalX", "Double"},  {"LocalY", "Double"},
    {"MapX", "Double"},    {"MapY", "Double"},    {"Elevation", "Double"}};
constexpr ColumnDefinition kTransformTable[] = {{"ID", "LONG"},
                                                {"TransformName", "TEXT(80)"},
                                                {"MapRotation", "DOUBLE"},
                                                {"LocalXorigin", "DOUBLE"},
                                                {"MapXorigin", "DOUBLE"},
                                                {"MapXscale", "DOUBLE"},
                                                {"LocalYorigin", "DOUBLE"},
                                                {"MapYorigin", "DOUBLE"},
                                                {"MapYscale", "DOUBLE"},
                                                {"MapZscale", "DOUBLE"},
                                                {"MapZshift", "DOUBLE"}};
// The audit table is made by create_audit_table; its row here keeps the stage order.
constexpr ColumnDefinition kSavedDataFlags[] = {
    {"ID", "COUNTER"},    {"CreatedBy", "Text(64)"}, {"DateCreated", "DATETIME"},
    {"Name", "Text(64)"}, {"NumFlags", "LONG"},      {"DataFlags", "LONGBINARY"}};

const TableDefinition kMainTables[] = {
    {"Database Display Settings", 0, kDisplaySettings, ""},
    {"Database Settings", 1, kDatabaseSettings, ""},
    {"Output Time Windows", 2, kOutputTimeWindows,
     "CREATE UNIQUE INDEX [Output Time Windows Index] ON [Output Time Windows](ID,Name) WITH "
     "PRIMARY"},
    {"Survey Structure", 3, kSurveyStructure,
     "CREATE UNIQUE INDEX [Survey Structure Index] ON [Survey Structure](ID,Name,Owner) WITH "
     "PRIMARY"},
    {"Survey Data Files", 4, kSurveyDataFiles,
     "CREATE UNIQUE INDEX [Survey Data Files Index] ON [Survey Data Files](ID,SurveyFile) WITH "
     "PRIMARY"},
    {"Readings Data Table",
     5,
     {},
     "CREATE UNIQUE INDEX [Readings Data Index] ON "
     "[Readings Data Table](ReadingID,SurveyType,Gain,RxLine,TxLine,PlotPoint) WITH PRIMARY"},
    {"Stations Table", 6, kStationsTable,
     "CREATE UNIQUE INDEX [Stations Table Index] ON [Stations Table](ID, SurveyLine, Station) "
     "WITH PRIMARY"},
    {"Location Lookup Table", 7, kLocationLookup,
     "CREATE UNIQUE INDEX [Location Lookup Table Index] ON [Location Lookup Table](ID, "
     "SurveyLine, Station) WITH PRIMARY"},
    {"Transform Table", 8, kTransformTable,
     "CREATE UNIQUE INDEX [Transform Table Index] ON [Transform Table](ID) WITH PRIMARY"},
    {"Audit Table", 9, {}, ""},
    {"Saved Data Flags", 10, kSavedDataFlags, ""},
};

struct NodeRow {
  const char* name;
  const char* description;
  int owner;
  int children;
};
constexpr NodeRow kDefaultNodes[] = {
    {"Root", "Root Node", 0, 2},
    {"Pole-Dipole Data", "Pole-Dipole Data", 1, 0},
    {"Dipole-Dipole Data", "Dipole-Dipole Data", 1, 0},
    {"Pole-Pole Data", "Pole-Pole Data", 1, 0},
    {"Gradient Data", "Gradient Data", 1, 0},
    {"Inversion Data", "Inversion Data", 1, 0},
    {"TEM Data", "TEM Data", 1, 0},
};

kestrine::dao::Recordset open_table_dynaset(kestrine::dao::Database& db, std::string_view table) {
  const std::string sql = "SELECT * FROM [" + std::string(table) + "]";
  kestrine::dao::layer_state().current_sql = sql;
  return db.OpenRecordset(sql, kestrine::dao::RecordsetType::Dynaset);
}

}  // namespace

std::span<const TableDefinition> main_tables() {
  // The readings table's columns live with their own list.
  static const auto tables = [] {
    std::array<TableDefinition, std::size(kMainTables)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = kMainTables[i];
    t[5].columns = readings_table_columns();
    return t;
  }();
  return tables;
}

void add_default_rows(kestrine::dao::Database& db, std::string_view table) {
  if (table == "Database Display Settings") {
    auto rs = open_table_dynaset(db, table);
    rs.AddNew();
    rs.Fields("Name") = Value("Version");
    rs.Fields("Setting") = Value("2.04");
    rs.Update();
    rs.Close();
  } else if (table == "Database Settings") {
    auto rs = open_table_dynaset(db, table);
    rs.AddNew();
    rs.Fields("ID") = Value(1);
    rs.Fields("Version") = Value("1.02");
    rs.Update();
    rs.Close();
  } else if (table == "Survey Structure") {
    auto rs = open_table_dynaset(db, table);
    for (const NodeRow& n : kDefaultNodes) {
      rs.AddNew();
      rs.Fields("Name") = Value(n.name);
      rs.Fields("Description") = Value(n.description);
      rs.Fields("Owner") = Value(n.owner);
      rs.Fields("NumChildren") = Value(n.children);
      rs.Fields("NumData") = Value(0);
      rs.Fields("UseData") = Value(true);
      rs.Fields("UseRes") = Value(true);
      rs.Fields("UseIP") = Value(true);
      rs.Update();
    }
    rs.Close();
  } else if (table == "Transform Table") {
    // The identity transform, named "Current".
    auto rs = open_table_dynaset(db, table);
    rs.AddNew();
    rs.Fields("ID") = Value(0);
    rs.Fields("TransformName") = Value("Current");
    for (const char* f :
         {"MapRotation", "LocalXorigin", "MapXorigin", "LocalYorigin", "MapYorigin", "MapZshift"})
      rs.Fields(f) = Value(0.0);
    for (const char* f : {"MapXscale", "MapYscale", "MapZscale"}) rs.Fields(f) = Value(1.0);
    rs.Update();
    rs.Close();
  }
}

}  // namespace orvex::db
