#include "import/driver/reader_table.h"

#include "desktop/file_requests.h"
#include "text/section_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <string>

namespace orvex::import {

// The records, in the order the detection asks them: where two claim a file at the same
// place of the detection order, the earlier record wins. A new reader is its record file
// and one line here, X(its record function); the line declares the function too.
//
// A record's codes say what its files are to the rest of the import, by range
// (import_file_types.h): below 100 a column file, whose reader takes every code there
// that no other record names; 100 to 107 preset by the inversion-result commands and
// never replaced by the detection; 100 to 199 an inversion program's file, whose
// readings keep the window sets they match; 200 to 299 an ELREC file; 300 a Geosoft
// database. A new format takes its codes from kNewFormatCodes (1000 up), where they
// mean nothing more; the reader table's tests name a code that lands anywhere else.
#define ORVEX_READER_RECORDS(X)                                   \
  X(elrec_reader_record)                                          \
  X(scintrex_reader_record)                                       \
  X(geoterrex_reader_record)                                      \
  X(column_file_reader_record)                                    \
  X(zonge_avg_reader_record)                                      \
  X(zonge_raw_reader_record)                                      \
  /* Preset by the inversion-result commands; no content test. */ \
  X(ubc_data_reader_record)                                       \
  X(inversion_result_reader_record)                               \
  X(geosoft_database_reader_record)                               \
  /* A new reader's line goes above, at its place in the detection order. */

#define ORVEX_DECLARE_READER_RECORD(record) ReaderRecord record();
ORVEX_READER_RECORDS(ORVEX_DECLARE_READER_RECORD)
#undef ORVEX_DECLARE_READER_RECORD

namespace {

std::vector<ReaderRecord> make_reader_table() {
#define ORVEX_MAKE_READER_RECORD(record) record(),
  return {ORVEX_READER_RECORDS(ORVEX_MAKE_READER_RECORD)};
#undef ORVEX_MAKE_READER_RECORD
}

// The patterns of the dialogs' first entry, in the order the dialogs have always shown;
// a record's pattern that is not among them follows at the end.
constexpr std::string_view kAllImportPatterns =
    "*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx";

// The entries of the records, by description, in the order the dialogs list them; an
// entry not named here follows in table order.
constexpr std::array<std::string_view, 7> kImportDialogEntryOrder = {
    "Geosoft Files (*.dat)",  "Geosoft Database Files (*.gdb)",
    "Elrec Files (*.asc)",    "Elrec Binary (*.bin;*.wtx;*.binx)",
    "Scintrex Files (*.dmp)", "GDD Files (*.gdd)",
    "SMARTem Files (*.ip)"};

size_t dialog_place(const kestrine::desktop::FileFilter& entry) {
  return static_cast<size_t>(
      std::find(kImportDialogEntryOrder.begin(), kImportDialogEntryOrder.end(), entry.description) -
      kImportDialogEntryOrder.begin());
}

}  // namespace

std::vector<ReaderRecord>& reader_table() {
  static std::vector<ReaderRecord> table = make_reader_table();
  return table;
}

ReaderRecord& find_reader(std::string_view code) {
  for (ReaderRecord& record : reader_table())
    if (record.code == code) return record;
  throw std::out_of_range("No reader record " + std::string(code));
}

int32_t probe_place(std::string_view test) {
  for (const ReaderRecord& record : reader_table())
    for (const ProbePlace& named : record.probe_places)
      if (named.test == test) return named.place;
  return INT32_MAX;
}

std::string import_file_filter() {
  std::vector<kestrine::desktop::FileFilter> entries;
  for (const ReaderRecord& record : reader_table())
    if (record.filter_dialog == FilterDialog::Import)
      for (kestrine::desktop::FileFilter& entry :
           kestrine::desktop::parse_filter_list(record.file_filter))
        entries.push_back(std::move(entry));
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return dialog_place(a) < dialog_place(b); });
  std::string all(kAllImportPatterns);
  std::vector<std::string> known = kestrine::text::split_list(all, ';');
  for (const kestrine::desktop::FileFilter& entry : entries)
    for (const std::string& pattern : kestrine::text::split_list(entry.pattern, ';'))
      if (!pattern.empty() && std::find(known.begin(), known.end(), pattern) == known.end()) {
        all.append(";").append(pattern);
        known.push_back(pattern);
      }
  std::string filter = "IP Files|" + all;
  for (const kestrine::desktop::FileFilter& entry : entries)
    filter.append("|").append(entry.description).append("|").append(entry.pattern);
  return filter + "|All Files|*.*";
}

std::string inversion_file_filter(std::string_view pattern, std::string_view prefix) {
  for (const ReaderRecord& record : reader_table()) {
    if (record.filter_dialog != FilterDialog::InversionCommands) continue;
    for (const kestrine::desktop::FileFilter& entry :
         kestrine::desktop::parse_filter_list(record.file_filter))
      if (entry.pattern == pattern)
        return std::string(prefix) + entry.description + "|" + entry.pattern + "|All Files|*.*";
  }
  throw std::logic_error("No inversion reader lists " + std::string(pattern) + " files");
}

}  // namespace orvex::import

#undef ORVEX_READER_RECORDS
