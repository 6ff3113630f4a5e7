#include "db/schema/main_tables.h"

#include "db/schema/readings_table_columns.h"

#include "dao/layer_state.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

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
// FileSize and FileChecksum recognise a file imported before (Null: not known).
constexpr ColumnDefinition kSurveyDataFiles[] = {{"ID", "COUNTER"},
                                                 {"SurveyFile", "TEXT(255)"},
                                                 {"Instrument", "TEXT(64)"},
                                                 {"FileSize", "DOUBLE"},
                                                 {"FileChecksum", "TEXT(16)"}};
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

using FieldValues = std::vector<std::pair<const char*, Value>>;

// The default rows of the tables that have them, in the order they are added (so the
// survey tree's nodes get IDs 1 to 7).
std::vector<FieldValues> default_rows(std::string_view table) {
  if (table == "Database Display Settings") return {{{"Name", "Version"}, {"Setting", "2.04"}}};
  if (table == "Database Settings") return {{{"ID", 1}, {"Version", "1.02"}}};
  if (table == "Transform Table")  // the identity transform
    return {{{"ID", 0},
             {"TransformName", "Current"},
             {"MapRotation", 0.0},
             {"LocalXorigin", 0.0},
             {"MapXorigin", 0.0},
             {"MapXscale", 1.0},
             {"LocalYorigin", 0.0},
             {"MapYorigin", 0.0},
             {"MapYscale", 1.0},
             {"MapZscale", 1.0},
             {"MapZshift", 0.0}}};
  if (table != "Survey Structure") return {};
  const char* const nodes[] = {"Pole-Dipole Data", "Dipole-Dipole Data", "Pole-Pole Data",
                               "Gradient Data",    "Inversion Data",     "TEM Data"};
  const auto node = [](const char* name, const char* description, int owner, int children) {
    return FieldValues{{"Name", name},   {"Description", description},
                       {"Owner", owner}, {"NumChildren", children},
                       {"NumData", 0},   {"UseData", true},
                       {"UseRes", true}, {"UseIP", true}};
  };
  // The root counts 2 children, as files have always held.
  std::vector<FieldValues> rows{node("Root", "Root Node", 0, 2)};
  for (const char* n : nodes) rows.push_back(node(n, n, 1, 0));
  return rows;
}

}  // namespace

std::span<const TableDefinition> main_tables() {
  // The readings table's columns live with their own list.
  static const auto tables = [] {
    std::array<TableDefinition, std::size(kMainTables)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      t[i] = kMainTables[i];
      if (t[i].name == "Readings Data Table") t[i].columns = readings_table_columns();
    }
    return t;
  }();
  return tables;
}

void add_default_rows(kestrine::dao::Database& db, std::string_view table) {
  const std::vector<FieldValues> rows = default_rows(table);
  if (rows.empty()) return;
  const std::string sql = "SELECT * FROM [" + std::string(table) + "]";
  kestrine::dao::layer_state().current_sql = sql;
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::Dynaset);
  for (const FieldValues& row : rows) {
    rs.AddNew();
    for (const auto& [field, value] : row) rs.Fields(field) = value;
    rs.Update();
  }
  rs.Close();
}

}  // namespace orvex::db
