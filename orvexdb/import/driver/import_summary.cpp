#include "import/driver/import_summary.h"

namespace orvex::import {

namespace {

// The lines that name what the stored readings hold: one for each reason that applies.
std::string notes_text(const StoredFileNotes& notes) {
  std::string text;
  auto add = [&text](int32_t count, const std::string& what) {
    if (count > 0) text += "\r\n" + std::to_string(count) + " " + what;
  };
  add(notes.negative_resistivity,
      std::string(notes.negative_resistivity == 1 ? "reading" : "readings") +
          " with a negative apparent resistivity: stored as its absolute value, with the "
          "resistivity off");
  add(notes.unmeasured_current,
      std::string(notes.unmeasured_current == 1 ? "reading" : "readings") +
          " without a measured current (the instrument wrote 9999 mA): stored with the "
          "resistivity off");
  return text;
}

}  // namespace

std::string import_summary(const ReaderCall& call, const StoredFileNotes& notes) {
  const std::string imported = std::to_string(call.reading_counter);
  std::string text = call.incomplete_record > 0
                         ? "record " + std::to_string(call.incomplete_record) + " incomplete, " +
                               imported + " records imported"
                         : "Number of records imported: " + imported;
  if (call.announced_records >= 0) {
    if (call.lost_records > 0)
      text += ", " + std::to_string(call.lost_records) + " of " +
              std::to_string(call.announced_records) + " records lost";
    else if (call.reading_counter > call.announced_records)
      text += ", the file header gives " + std::to_string(call.announced_records);
  }
  return text + notes_text(notes);
}

}  // namespace orvex::import
