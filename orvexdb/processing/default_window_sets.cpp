#include "processing/default_window_sets.h"

#include "dao/layer_state.h"
#include "db/default_window_sets_hook.h"
#include "processing/window_file.h"

namespace orvex::processing {

void add_default_window_sets(kestrine::dao::Database& database) {
  kestrine::dao::layer_state().current_sql = "SELECT * FROM [Output Time Windows]";
  kestrine::dao::Recordset table = database.OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                          kestrine::dao::RecordsetType::Dynaset);
  load_default_time_windows(table, &database);
  table.Close();
}

void install_default_window_sets() {
  db::install_default_window_sets_loader(
      [](kestrine::dao::Database& database) { add_default_window_sets(database); });
}

void create_output_time_windows_table(kestrine::dao::Database& database, int16_t mode) {
  static constexpr const char* kCreate =
      "CREATE TABLE [Output Time Windows] (ID COUNTER, Name TEXT(32), MxStart SINGLE, "
      "MxEnd SINGLE, FirstDelay SINGLE, NumWindows LONG, Windows LONGBINARY, Widths LONGBINARY)";
  static constexpr const char* kIndex =
      "CREATE UNIQUE INDEX [Output Time Windows Index] ON [Output Time Windows](ID,Name) WITH "
      "PRIMARY";
  database.BeginTrans();
  try {
    kestrine::dao::layer_state().current_sql = kCreate;
    database.Execute(kCreate);
    kestrine::dao::layer_state().current_sql = kIndex;
    database.Execute(kIndex);
    if (mode == 0) add_default_window_sets(database);
    database.CommitTrans();
  } catch (...) {
    database.Rollback();
    throw;
  }
}

}  // namespace orvex::processing
