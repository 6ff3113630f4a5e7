#include "import/driver/reader_table.h"

#include "import/readers/columns/column_files.h"
#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/geosoft/geosoft_databases.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/inversion/inversion_readers.h"
#include "import/readers/inversion/ubc_readers.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "import/readers/zonge/zonge_readers.h"

#include "desktop/file_requests.h"
#include "text/section_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

// The detection asks the records in this order; where two claim a file at the same
// place of the detection order, the earlier record wins. A new reader is one line here.
std::vector<ReaderRecord> make_reader_table() {
  return {
      elrec_reader_record(),
      scintrex_reader_record(),
      geoterrex_reader_record(),
      column_file_reader_record(),
      zonge_avg_reader_record(),
      zonge_raw_reader_record(),
      // Preset by the inversion-result commands; no content test.
      ubc_data_reader_record(),
      inversion_result_reader_record(),
      geosoft_database_reader_record(),
  };
}

// The content tests of the first line, and of each following line, ask in this order
// (each test's record says which stage it belongs to); the first that claims a file wins.
constexpr std::array<std::string_view, 9> kProbeOrder = {
    "scintrex-ipr12",   "columns-line",     "geoterrex", "scintrex-ip2", "columns-smartem",
    "columns-headered", "columns-event-no", "zonge-avg", "columns-tdavg"};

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
  return static_cast<int32_t>(std::find(kProbeOrder.begin(), kProbeOrder.end(), test) -
                              kProbeOrder.begin());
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
