#include "import/driver/import_summary.h"

#include "util/dates/instrument_date.h"

#include "base/pattern_format.h"
#include "base/plain_numbers.h"

namespace orvex::import {

namespace {

// The lines of the readings the file's tally counts under the reasons `counted` says, one
// line per reason, in the order of the reasons' table.
std::string reason_lines(const ReasonTally& tally, ReasonCounted counted) {
  std::string text;
  for (const ImportReasonRow& row : kImportReasons)
    if (row.counted == counted && tally.count(row.reason) > 0)
      text += "\r\n" + reason_line(row, tally.count(row.reason), tally);
  return text;
}

// The lines that name what the stored readings hold: the lines they share with other
// files, the readings stored off or with a value other than the file's, by reason, then the
// window the file's one window was stored over.
std::string notes_text(const StoredFileNotes& notes, const ReasonTally& file) {
  std::string text;
  for (const MergedLine& line : notes.merged_lines) {
    std::string files;
    for (const std::string& f : line.other_files) files += (files.empty() ? "" : ", ") + f;
    text += "\r\nAdded to " + line.node_name + ", which holds the readings of " + files;
  }
  text += reason_lines(file, ReasonCounted::WhenStored);
  if (const auto& mx = notes.window_from_import_mx)
    text +=
        "\r\nThe file gives no times for its one window: it is stored as the import's Mx "
        "window, " +
        kestrine::base::general_number_text(mx->first) + " to " +
        kestrine::base::general_number_text(mx->second) + " ms";
  return text;
}

}  // namespace

std::string passed_over_text(const ReaderCall& call) {
  const int32_t n = call.reasons.count(ImportReason::OtherArrayType);
  if (n <= 0) return {};
  return reason_line(reason_row(ImportReason::OtherArrayType), n, call.reasons);
}

std::string import_summary(const ReaderCall& call, const StoredFileNotes& notes) {
  const std::string imported = std::to_string(call.reading_counter);
  std::string text = call.incomplete_record > 0
                         ? "record " + std::to_string(call.incomplete_record) + " incomplete, " +
                               imported + " records imported"
                         : "Number of records imported: " + imported;
  if (call.refused_rows > 0)
    text += ", " + std::to_string(call.refused_rows) + (call.refused_rows == 1 ? " row" : " rows") +
            " refused: see the list";
  if (call.announced_records >= 0) {
    if (call.lost_records > 0)
      text += ", " + std::to_string(call.lost_records) + " of " +
              std::to_string(call.announced_records) + " records lost";
    else if (call.reading_counter > call.announced_records)
      text += ", the file header gives " + std::to_string(call.announced_records);
  }
  // The reader's tally and the store's are the file's one: each reason is counted in the
  // one its row says.
  ReasonTally file = call.reasons;
  file += notes.reasons;
  text += reason_lines(file, ReasonCounted::WhileRead);
  if (call.dates.assumed_count() > 0)
    text += "\r\n" + util::assumed_date_order_text(call.dates.assumed_count());
  return text + notes_text(notes, file);
}

std::string inversion_import_summary(int32_t stored, const StoredFileNotes& notes) {
  const std::string readings =
      std::to_string(stored) + (stored == 1 ? " reading stored" : " readings stored");
  std::string text =
      notes.refused_data == 0
          ? "Inversion import complete: " + readings
          : "Inversion import: " + readings + ", " + std::to_string(notes.refused_data) +
                (notes.refused_data == 1 ? " datum" : " data") + " refused: see the list";
  return text + notes_text(notes, notes.reasons);
}

}  // namespace orvex::import
