#include "import/store/file_import_transaction.h"

#include "db/readings/electrode_location_index.h"
#include "db/survey_recordsets.h"
#include "import/store/location_lookup_list.h"
#include "import/store/reading_store_state.h"

#include "debuglog/debug_log.h"

#include <exception>
#include <string>

namespace orvex::import {

FileImportTransaction::FileImportTransaction(db::SurveyDatabase& survey) : survey_(survey) {
  transaction_.emplace(survey.database);
}

FileImportTransaction::~FileImportTransaction() {
  if (committed_) return;
  transaction_.reset();  // rolls back
  // The counter may give the rolled-back readings' IDs to others.
  reading_store_state().placed.broken = true;
  try {
    // The views the import wrote through still show the rolled-back rows.
    db::refresh_recordsets_after_rollback(survey_);
    build_reading_index();
  } catch (const std::exception& e) {
    kestrine::debuglog::write_debug_log(1, std::string("Refresh after rollback: ") + e.what());
  }
}

void FileImportTransaction::commit() {
  // The plot points of the file's readings are placed by the upkeep that ends the run.
  transaction_->commit();
  committed_ = true;
  // The file's readings join the index's orders in one sort rather than one by one.
  db::settle_location_orders(db::reading_index());
}

}  // namespace orvex::import
