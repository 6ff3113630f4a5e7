#include "import/file_import_transaction.h"

#include "db/survey_recordsets.h"
#include "geometry/pseudodepth.h"
#include "import/location_lookup_list.h"

#include "debuglog/debug_log.h"

#include <exception>
#include <string>

namespace orvex::import {

namespace {

// The views the import wrote through still show the rolled-back rows until they are read
// again.
void refresh_after_rollback(db::SurveyDatabase& survey) {
  db::reopen_readings_recordset();
  for (db::TableRecordset* t : db::table_recordsets(survey)) {
    if (!t->open || t == &survey.readings) continue;
    try {
      t->rs.Requery();
    } catch (const std::exception& e) {
      // The rollback itself stands; a view that cannot be read again is left for the
      // next open, and the log says which.
      kestrine::debuglog::write_debug_log(1, std::string("Requery after rollback: ") + e.what());
    }
  }
  if (survey.audit_open) survey.audit.Requery();
  build_reading_index();
}

}  // namespace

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
    refresh_after_rollback(survey_);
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
