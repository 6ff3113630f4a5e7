#include "db/readings/reading_records_state.h"

namespace orvex::db {
namespace {

struct ReadingRecords {
  ReadingRecord current;
  ReadingRecord transfer;
};

ReadingRecords& records() {
  static ReadingRecords r;
  return r;
}

}  // namespace

ReadingRecord& current_reading() { return records().current; }
ReadingRecord& transfer_reading() { return records().transfer; }
void reset_reading_records() { records() = ReadingRecords{}; }

}  // namespace orvex::db
