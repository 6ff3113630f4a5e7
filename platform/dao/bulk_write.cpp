#include "dao/bulk_write.h"

#include "dao/dao_error.h"
#include "dao/database.h"
#include "dao/db_core.h"

namespace kestrine::dao {

BulkWrite::BulkWrite(Database& db, int rows_per_commit) : core_(db.core_handle()) {
  core_->begin_bulk(rows_per_commit);
}

BulkWrite::~BulkWrite() {
  if (!core_->open()) return;
  try {
    core_->end_bulk();
  } catch (const Error&) {
    // The commit failed (the file locked past the wait, the disk full): the batch is
    // given up rather than left open and locking other programs out.
    core_->drop_batch();
  }
}

void BulkWrite::Commit() {
  if (core_->open()) core_->flush();
}

}  // namespace kestrine::dao
