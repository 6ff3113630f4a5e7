#include "import/driver/import_summary.h"

namespace orvex::import {

std::string import_summary(const ReaderCall& call) {
  const std::string imported = std::to_string(call.reading_counter);
  std::string text = call.incomplete_record > 0
                         ? "record " + std::to_string(call.incomplete_record) + " incomplete, " +
                               imported + " records imported"
                         : "Number of records imported: " + imported;
  if (call.refused_rows > 0)
    text += ", " + std::to_string(call.refused_rows) + (call.refused_rows == 1 ? " row" : " rows") +
            " refused: see the list";
  if (call.announced_records < 0) return text;
  if (call.lost_records > 0)
    text += ", " + std::to_string(call.lost_records) + " of " +
            std::to_string(call.announced_records) + " records lost";
  else if (call.reading_counter > call.announced_records)
    text += ", the file header gives " + std::to_string(call.announced_records);
  return text;
}

}  // namespace orvex::import
