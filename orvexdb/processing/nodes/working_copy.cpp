#include "processing/nodes/working_copy.h"

#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"

#include "dao/layer_state.h"

#include <string>

namespace orvex::processing {

namespace {

// True where every reading of the survey is the node's (none of another node, none
// without one; an empty table copies the same either way). One read that stops at the
// first reading of another node.
bool holds_every_reading(kestrine::dao::Database& database, int32_t node) {
  kestrine::dao::Recordset others =
      database.OpenRecordset("SELECT TOP 1 Owner FROM [Readings Data Table] WHERE Owner <> " +
                                 std::to_string(node) + " OR Owner Is Null",
                             kestrine::dao::RecordsetType::ForwardOnly);
  return others.IsEOF();
}

}  // namespace

void create_current_reading_table(const int32_t& node) {
  // Callers may pass the copy's own node ID: read it before the copy ends.
  const int32_t wanted = node;
  db::close_current_reading_dataset();
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (wanted <= 0) {
    copy.node_id = 0;
    return;
  }
  kestrine::dao::Database& database = db::survey_database().database;
  // Where the node holds every reading, the copy is of the whole table: kept under their
  // own reading IDs, the rows then go over as they are stored, not taken apart into
  // their 141 columns and put together again.
  const std::string sql =
      "SELECT * INTO [CurReading] From [Readings Data Table]" +
      (holds_every_reading(database, wanted) ? std::string()
                                             : " WHERE Owner = " + std::to_string(wanted)) +
      ";";
  {
    // The copy is as large as the node: its commit leaves the checkpoint, which would
    // write every page a second time inside the show, to the program's next idle moment.
    kestrine::dao::CheckpointHold hold(database);
    database.ExecuteKeyedCopy(sql);
  }
  database.GetTableDefs().Refresh();
  copy.node_id = wanted;
}

void ensure_current_reading_table() {
  const int32_t node = db::current_reading_dataset().node_id;
  if (node > 0 && db::cur_reading_table_exists() == 0) create_current_reading_table(node);
}

}  // namespace orvex::processing
