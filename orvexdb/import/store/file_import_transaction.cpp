#include "import/store/file_import_transaction.h"

#include "db/survey_recordsets.h"
#include "geometry/pseudosection/pseudodepth.h"
#include "import/store/location_lookup_list.h"

#include "debuglog/debug_log.h"

#include <exception>
#include <string>

namespace orvex::import {

FileImportTransaction::FileImportTransaction(db::SurveyDatabase& survey) : survey_(survey) {
  transaction_.emplace(survey.database);
  auto rs = survey.database.OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
  const kestrine::dao::Value last = rs.Fields(0).value();
  last_reading_before_ = last.is_null() ? 0 : last.as_long();
}

FileImportTransaction::~FileImportTransaction() {
  if (committed_) return;
  transaction_.reset();  // rolls back
  try {
    // The views the import wrote through still show the rolled-back rows.
    db::refresh_recordsets_after_rollback(survey_);
    build_reading_index();
  } catch (const std::exception& e) {
    kestrine::debuglog::write_debug_log(1, std::string("Refresh after rollback: ") + e.what());
  }
}

void FileImportTransaction::commit() {
  // The readers place each reading by its own rule; the file's readings take the
  // n-levels and pseudodepths that an open and "Fix depths" give them, so a line reads
  // the same whichever way it was last written.
  geometry::recalc_pseudodepth(survey_, "ReadingID > " + std::to_string(last_reading_before_));
  transaction_->commit();
  committed_ = true;
}

}  // namespace orvex::import
