#include "import/driver/import_summary.h"

#include "util/dates/instrument_date.h"

#include "base/pattern_format.h"
#include "base/plain_numbers.h"

namespace orvex::import {

namespace {

// The lines that name what the stored readings hold: the lines they share with other
// files, the readings stored with their resistivity or the whole reading off, one line per
// reason, then those stored with a value other than the file's.
std::string notes_text(const StoredFileNotes& notes) {
  std::string text;
  for (const MergedLine& line : notes.merged_lines) {
    std::string files;
    for (const std::string& f : line.other_files) files += (files.empty() ? "" : ", ") + f;
    text += "\r\nAdded to " + line.node_name + ", which holds the readings of " + files;
  }
  auto add = [&text](int32_t count, const std::string& what) {
    if (count > 0)
      text += "\r\n" + std::to_string(count) + (count == 1 ? " reading " : " readings ") + what;
  };
  add(notes.negative_resistivity,
      "with a negative apparent resistivity: stored as its absolute value, with the "
      "resistivity off");
  add(notes.unmeasured_current,
      "without a measured current (the instrument wrote 9999 mA): stored with the resistivity "
      "off");
  add(notes.no_current,
      "without a measured current (a current of 0 or none): stored with the file's resistivity "
      "and Vp, with the resistivity off");
  add(notes.shared_electrode,
      "with two electrodes at one place (no geometric factor): stored without a resistivity, "
      "with the resistivity off");
  add(notes.no_resistivity,
      "with neither a Vp nor a resistivity above 0: stored without a resistivity, with the "
      "reading off");
  add(notes.off_as_read, "with the resistivity off as the file gives it");
  add(notes.nothing_measured,
      "with neither a measured current nor a Vp (a current of 0 or none, and a Vp of 0 or "
      "none): stored with the reading off");
  if (notes.resistivity_differs > 0)
    add(notes.resistivity_differs,
        "whose resistivity in the file is not the one their Vp, current and electrode positions "
        "give (by up to " +
            kestrine::base::format_pattern(notes.largest_resistivity_difference * 100, "0.0") +
            " %): stored with the resistivity these give");
  add(notes.current_sign_changed,
      "with a negative current in the file: stored as its magnitude, as every current is");
  add(notes.vp_formed,
      "without a Vp in the file: stored with the Vp their resistivity, current and electrode "
      "positions give");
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
  const int32_t n = call.other_array_readings;
  if (n <= 0) return {};
  return std::to_string(n) + (n == 1 ? " reading" : " readings") +
         " of another array type: passed over, as \"Ignore data not of specified type\" asks";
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
  if (call.other_array_readings > 0) text += "\r\n" + passed_over_text(call);
  if (call.unread_dates > 0)
    text += "\r\n" + std::to_string(call.unread_dates) +
            (call.unread_dates == 1 ? " reading has a date" : " readings have a date") +
            " that cannot be read: stored with the date of the import";
  if (call.dates.assumed_count() > 0)
    text += "\r\n" + util::assumed_date_order_text(call.dates.assumed_count());
  return text + notes_text(notes);
}

std::string inversion_import_summary(int32_t stored, const StoredFileNotes& notes) {
  const std::string readings =
      std::to_string(stored) + (stored == 1 ? " reading stored" : " readings stored");
  std::string text =
      notes.refused_data == 0
          ? "Inversion import complete: " + readings
          : "Inversion import: " + readings + ", " + std::to_string(notes.refused_data) +
                (notes.refused_data == 1 ? " datum" : " data") + " refused: see the list";
  return text + notes_text(notes);
}

}  // namespace orvex::import
