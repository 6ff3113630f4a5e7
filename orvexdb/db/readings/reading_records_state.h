// The program-wide reading records: the one every reader fills and hands to the
// reading store, and the one the database merge and the TEM-file import copy rows
// through.
#pragma once

#include "db/readings/reading_record.h"

namespace orvex::db {

ReadingWithTexts& current_reading();
ReadingWithTexts& transfer_reading();
// Tests and a new session start from empty records.
void reset_reading_records();

}  // namespace orvex::db
