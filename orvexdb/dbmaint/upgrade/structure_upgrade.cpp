#include "dbmaint/upgrade/structure_upgrade.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/upgrade/decay_widening.h"
#include "dbmaint/upgrade/readings_upgrade_columns.h"
#include "dbmaint/upgrade/readings_upgrade_positions.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "dbmaint/upgrade/upgrade_steps.h"
#include "dbmaint/upgrade/window_widths_column.h"
#include "util/numbers/number_text.h"

#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::JetType;
using kestrine::dao::Value;
using kestrine::text::trim;

constexpr int32_t kStageStart = 1000;
constexpr int32_t kStageOlderFormat = 10001;
constexpr int32_t kStageChecked = 1001;
constexpr std::string_view kStructureVersion = "1.02";

constexpr std::array<std::string_view, 4> kRequiredTables = {
    "Survey Data Files", "Readings Data Table", "Survey Structure", "Output Time Windows"};

int32_t& stage() { return db::survey_database().stage; }

// The file's tables as they stand, names trimmed, in ascending order of their names.
std::vector<std::string> table_names(kestrine::dao::Database& db) {
  kestrine::dao::TableDefs& defs = db.GetTableDefs();
  defs.Refresh();
  std::vector<std::string> names;
  for (int i = 0; i < defs.Count(); ++i) names.push_back(trim(defs[i].Name()));
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = kestrine::text::upper_case(a), ub = kestrine::text::upper_case(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_older_format(kestrine::dao::Database& db, const std::vector<std::string>& names) {
  return listed(names, "Survey Header") && !column_missing(db, "Survey Header", "CorvelVersion");
}

// Line numbers of the nodes named "Line <label>", from the label.
void line_numbers_from_names(kestrine::dao::Database& db) {
  kestrine::dao::Recordset nodes = db::open_kept(db, "SELECT * FROM [Survey Structure]");
  for (; !nodes.IsEOF(); nodes.MoveNext()) {
    const Value name = nodes.Fields("Name").value();
    if (name.is_null()) continue;
    const std::string upper = kestrine::text::upper_case(name.as_text());
    if (upper.rfind("LINE", 0) != 0) continue;
    nodes.Edit();
    nodes.Fields("LineNumber") = Value(util::parse_coordinate_value(trim(upper.substr(4))));
    nodes.Update();
  }
  nodes.Close();
}

void revised_today(kestrine::dao::Database& db) {
  db::execute_kept(
      db, "UPDATE [Survey Structure] SET Revised=" + jet_date_literal(kestrine::dao::now_serial()));
}

void add_window_widths(kestrine::dao::Database& db) {
  int32_t status = 0;
  addwidths(db, status);
  if (status < 0)
    kestrine::dao::raise(kestrine::dao::err::EngineError,
                         "The window sets could not be given their Widths column.");
}

// The column steps of every table but the readings table, in the order they run.
struct TableSteps {
  std::string_view table;
  std::vector<ColumnStep> steps;
};

const std::vector<TableSteps>& other_table_steps() {
  static const std::vector<TableSteps> steps = {
      {"Survey Data Files",
       {{"Instrument",
         {{"Instrument", JetType::Text, 64}},
         {"UPDATE [Survey Data Files] SET Instrument = 'Zodude VOR'"}},
        // Files imported before stay unknown (Null): they are not recognised.
        {"FileSize", {{"FileSize", JetType::Double}, {"FileChecksum", JetType::Text, 16}}, {}}}},
      {"Process Control Table",
       {{"TimeOffset",
         {{"TimeOffset", JetType::Double}},
         {"UPDATE [Process Control Table] SET TimeOffset = 0"}},
        {"AmplitudeScale",
         {{"AmplitudeScale", JetType::Double}},
         {"UPDATE [Process Control Table] SET AmplitudeScale = 1"}},
        {"RejectMisfitIncrease",
         {{"RejectMisfitIncrease", JetType::Long}},
         {"UPDATE [Process Control Table] SET RejectMisfitIncrease = 1"}}}},
      {"Survey Structure",
       {{"LineNumber",
         {{"LineNumber", JetType::Single}},
         {"UPDATE [Survey Structure] SET LineNumber=0"},
         line_numbers_from_names},
        {"Validated",
         {{"Validated", JetType::Long}, {"Revised", JetType::Date}},
         {"UPDATE [Survey Structure] SET Validated=0"},
         revised_today}}},
      // Widths comes in by ALTER TABLE, keeping the stored sets that readings refer to.
      {"Output Time Windows", {{"Widths", {}, {}, add_window_widths}}},
      {"Station Inversions",
       {{"HeliZ",
         {{"HeliZ", JetType::Double}},
         {" UPDATE (SELECT * FROM [Readings Data Table] INNER JOIN [Station Inversions] ON "
          "[Readings Data Table].TxLine=[Station Inversions].Line AND [Readings Data "
          "Table].PlotPoint=[Station Inversions].Station) SET HeliZ=TxLoopElevation;"}}}},
      {"Location Lookup Table",
       {{"MatchType",
         {{"MatchType", JetType::Long}},
         {"UPDATE [Location Lookup Table] SET MatchType=0"}}}},
      {"UBC2D Locations Table",
       {{"Tx2Line",
         {{"Tx2Line", JetType::Text, 32}, {"Rx2Line", JetType::Text, 32}},
         {"UPDATE [UBC2D Locations Table] SET Tx2Line = TxLine, Rx2Line = RxLine"}}}},
  };
  return steps;
}

void upgrade_table(kestrine::dao::Database& db, const std::string& name) {
  if (name == "Readings Data Table") {
    upgrade_readings_positions(db);
    upgrade_readings_columns(db);
    return;
  }
  for (const TableSteps& t : other_table_steps()) {
    if (t.table != name) continue;
    for (const ColumnStep& step : t.steps) run_column_step(db, t.table, step);
  }
}

void report_left_alone(long count) {
  if (count > 0)
    kestrine::prompt::message_box(std::to_string(count) +
                                  " stored decays did not hold the values their window count "
                                  "needs and were left as they were.");
}

// Files below version "1.02" keep three values per window: widened together with the
// version row, so that a stop part-way leaves neither.
void bring_decays_to_version(kestrine::dao::Database& db) {
  UpgradeTransaction transaction(db);
  kestrine::dao::Recordset settings = db::open_kept(db, "SELECT * FROM [Database Settings]");
  settings.MoveFirst();
  const Value version = settings.Fields("Version").value();
  if (version.is_null() || !(trim(version.as_text()) < kStructureVersion)) {
    settings.Close();
    return;
  }
  const WideningCounts counts = widen_stored_decays(db);
  settings.Edit();
  settings.Fields("Version") = Value(std::string(kStructureVersion));
  settings.Update();
  settings.Close();
  transaction.commit();
  report_left_alone(counts.left_alone);
}

// Version rows. A settings table without Version is the older display-settings table:
// it takes its current name and a new settings table is made.
void write_version_records(kestrine::dao::Database& db, const std::vector<std::string>& names) {
  if (column_missing(db, "Database Settings", "Version")) {
    if (!listed(names, "Database Settings")) return;
    UpgradeTransaction transaction(db);
    kestrine::dao::TableDefs& defs = db.GetTableDefs();
    for (int i = 0; i < defs.Count(); ++i)
      if (trim(defs[i].Name()) == "Database Settings") {
        defs[i].SetName("Database Display Settings");
        break;
      }
    db::execute_kept(db, "CREATE TABLE [Database Settings] (ID LONG,Version TEXT(255))");
    kestrine::dao::Recordset settings = db::open_kept(db, "SELECT * FROM [Database Settings]");
    settings.AddNew();
    settings.Fields("ID") = Value(1);
    settings.Fields("Version") = Value(std::string(kStructureVersion));
    settings.Update();
    settings.Close();
    transaction.commit();
    return;
  }
  bring_decays_to_version(db);
  if (column_missing(db, "Database Display Settings", "Name")) {
    UpgradeTransaction transaction(db);
    db::execute_kept(db,
                     "CREATE TABLE [Database Display Settings] (Name TEXT(255),Setting TEXT(255))");
    kestrine::dao::Recordset display =
        db::open_kept(db, "SELECT * FROM [Database Display Settings]");
    display.AddNew();
    display.Fields("Name") = Value("Version");
    display.Fields("Setting") = Value("2.04");
    display.Update();
    display.Close();
    transaction.commit();
  }
}

void upgrade(kestrine::dao::Database& database, int32_t& status,
             const std::function<void()>& once_checked) {
  std::vector<std::string> names = table_names(database);
  if (is_older_format(database, names)) {
    upgrade_state().is_corvel_database = -1;
    stage() = kStageOlderFormat;
    return;
  }
  stage() = kStageChecked;
  // Checked before anything changes: a file that is refused stays as it was.
  const bool complete = std::all_of(kRequiredTables.begin(), kRequiredTables.end(),
                                    [&](std::string_view t) { return listed(names, t); });
  if (!complete) {
    kestrine::prompt::message_box("This database does not have the required form");
    status = -1;
    database.Close();
    return;
  }
  if (once_checked) once_checked();
  for (const std::string& name : names) upgrade_table(database, name);
  database.GetTableDefs().Refresh();
  write_version_records(database, names);
}

}  // namespace

std::string jet_date_literal(double day_number) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const kestrine::dao::DateParts d = kestrine::dao::date_parts(day_number);
  char text[32];
  std::snprintf(text, sizeof text, "#%02d-%s-%04d#", d.day,
                kMonths.at(static_cast<size_t>(d.month - 1)), d.year);
  return text;
}

void update_database(kestrine::dao::Database& database, int32_t& status,
                     const std::function<void()>& once_checked) {
  stage() = kStageStart;
  upgrade_state().is_corvel_database = 0;
  // A value left from an earlier call must not ask for a recomputation.
  upgrade_state().plot_points_need_update = 0;
  try {
    upgrade(database, status, once_checked);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while updating the database: ", error);
    status = -1;
  }
}

}  // namespace orvex::dbmaint
