#include "processing/nodes/working_copy.h"

#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"

#include "dao/layer_state.h"

#include <string>

namespace orvex::processing {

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
  const std::string sql = "SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = " +
                          std::to_string(wanted) + ";";
  {
    // The copy is as large as the node: its commit leaves the checkpoint, which would
    // write every page a second time inside the show, to the program's next idle moment.
    kestrine::dao::CheckpointHold hold(database);
    db::execute_kept(database, sql);
  }
  database.GetTableDefs().Refresh();
  copy.node_id = wanted;
}

}  // namespace orvex::processing
