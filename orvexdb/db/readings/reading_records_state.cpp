#include "db/readings/reading_records_state.h"

namespace orvex::db {
namespace {

struct ReadingRecords {
  ReadingWithTexts current;
  ReadingWithTexts transfer;
};

ReadingRecords& records() {
  static ReadingRecords r;
  return r;
}

}  // namespace

ReadingWithTexts& current_reading() { return records().current; }
ReadingWithTexts& transfer_reading() { return records().transfer; }
void reset_reading_records() { records() = ReadingRecords{}; }

}  // namespace orvex::db
