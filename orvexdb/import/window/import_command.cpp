#include "import/window/import_command.h"

#include "db/db_helpers.h"
#include "db/readings/electrode_location_index.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "import/store/file_import_transaction.h"
#include "import/driver/file_layout_refusal.h"
#include "import/driver/file_type_detection.h"
#include "import/driver/import_file_types.h"
#include "import/readers/columns/mapping/user_column_definitions.h"
#include "import/window/import_command_options.h"
#include "import/driver/import_driver.h"
#include "import/driver/import_summary.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "import/store/location_lookup_list.h"
#include "import/store/plot_point_upkeep.h"
#include "import/store/stored_files.h"
#include "import/driver/read_failure.h"
#include "import/store/reading_store.h"
#include "import/store/reading_store_state.h"
#include "import/store/stored_plot_points.h"
#include "dbmaint/locations/line_station_match.h"
#include "util/dates/day_count.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"

#include "base/replacing_file.h"
#include "desktop/file_dialogs.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <exception>
#include <algorithm>
#include <filesystem>
#include <sstream>

namespace orvex::import {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;

constexpr const char* kReadingsTable = "Readings Data Table";

// The location table of an inversion result and the SQL that opens it.
struct LocationTable {
  const char* name;
  const char* sql;
  const char* question;
  bool downhole;  // the table may say which rows are downhole data
};

const char* const kUbcQuestion =
    "There is a UBC location lookup table defined. Do you want to use this to merge the "
    "inversion data with the existing data?";

const LocationTable* location_table_of(int32_t type) {
  static const LocationTable ubc2d{"UBC2D Locations Table",
                                   "SELECT * FROM [UBC2D Locations Table] ORDER BY TxLine,RxLine",
                                   kUbcQuestion, false};
  static const LocationTable ubc3d{
      "UBC3D Locations Table",
      "SELECT * FROM [UBC3D Locations Table] ORDER BY C1X, C1Y, C2X, C2Y, P1X, P1Y, P2X,P2Y",
      kUbcQuestion, true};
  static const LocationTable resinv3d{
      "RESINV3D Locations Table", "SELECT * FROM [RESINV3D Locations Table] ORDER BY TxLine,RxLine",
      "There is a RESINV3D location lookup table defined. Do you want to use this to merge the "
      "inversion data with the existing data?",
      true};
  switch (type) {
    case 100:
    case 101:
      return &ubc2d;
    case 103:
    case 104:
      return &ubc3d;
    case 107:
      return &resinv3d;
    default:
      return nullptr;
  }
}

// Whether some row of the table meets the condition on the column (the column exists).
bool some_row(dao::Database& db, const char* table, const char* column, const char* condition) {
  return db::has_column(db, table, column) &&
         db::count_distinct_values(db, table, column, condition) > 0;
}

// The merge question; false when the user cancelled the run.
bool ask_about_location_table(int32_t type) {
  ImportOptions& o = import_options();
  o.import_use_location_table = 0;
  o.location_table_has_tx2 = 0;
  o.location_table_has_rx2 = 0;
  o.ubc_import_answer = -1;
  const LocationTable* table = location_table_of(type);
  if (table == nullptr || !db::has_table(db::survey_database().database, table->name)) return true;
  const Answer answer = kestrine::prompt::message_box(table->question, {}, Buttons::YesNoCancel);
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::Yes) o.import_use_location_table = -1;
  return true;
}

// Opens the location table and builds the location list from it; false on failure.
bool open_location_table(int32_t type) {
  ImportOptions& o = import_options();
  const LocationTable* table = location_table_of(type);
  if (table == nullptr) return true;
  dao::Database& db = db::survey_database().database;
  o.inversion_location_recordset = db::open_kept(db, table->sql);
  const bool swap = table->downhole && o.import_swap_tx_rx == -1;
  const bool tx2 = some_row(db, table->name, "Tx2Line", "Tx2Line <> TxLine");
  const bool rx2 = some_row(db, table->name, "Rx2Line", "Rx2Line <> RxLine");
  o.location_table_has_tx2 = (swap ? rx2 : tx2) ? -1 : 0;
  o.location_table_has_rx2 = (swap ? tx2 : rx2) ? -1 : 0;
  if (table->downhole)
    o.location_table_has_downhole =
        some_row(db, table->name, "DownholeDataType", "DownholeDataType > 0") ? -1 : 0;
  LocationListSource source;
  source.key_column = "ID";
  source.location_table = true;
  int32_t status = 0;
  build_location_lookup_list(o.inversion_location_recordset, source,
                             db::inversion_locations_index(), status);
  return status == 0;
}

int32_t call_driver(int32_t first, int32_t index, const std::string& path, int32_t action,
                    int32_t& owner) {
  int32_t status = 0;
  int16_t first_line = action == kReadNamesOnly ? -1 : 0;
  std::string p = path;
  import_ip_file(first, index, p, action, first_line, owner, status);
  return status;
}

// One file imported in one transaction with its audit row. A file the driver did not
// import (its own message, a cancelled node choice, a failure midway) leaves nothing of
// itself: it is rolled back, the user is told which file, and the audit says so. It does
// not end the run.
int32_t import_whole_file(int32_t first, int32_t position, const std::string& path, int32_t& owner,
                          const std::optional<FileSignature>& signature) {
  const std::string trimmed = kestrine::text::trim(path);
  int32_t& total = import_window_state().import_reading_total;
  const int32_t total_before = total;
  int32_t status = -1;
  std::string failure;
  {
    FileImportTransaction whole_file(db::survey_database());
    try {
      status = call_driver(first, position, path, kImport, owner);
      if (status == 0) {
        db::append_audit_record(kReadingsTable, util::util_state().user_name,
                                "File Imported: " + trimmed);
        if (signature) keep_file_signature(db::current_survey_file_id(), *signature);
        whole_file.commit();
      }
    } catch (const std::exception& e) {
      status = -1;
      failure = e.what();
    }
  }
  if (status == 0) return 0;
  total = total_before;
  db::append_audit_record(kReadingsTable, util::util_state().user_name,
                          "File Import Failed: " + trimmed);
  kestrine::prompt::message_box("The import of " + trimmed +
                                " did not finish: nothing of the file was stored." +
                                (failure.empty() ? std::string() : " " + failure));
  return status;
}

// Whether a file the survey holds already is imported again: asked, Yes (the default)
// skipping it; an unattended run skips it. A skipped file is named in the text pane.
bool import_again(const std::string& path, int64_t stored) {
  const std::string name = kestrine::paths::file_name_of_path(kestrine::text::trim(path));
  const std::string held = "the survey holds " + std::to_string(stored) + " reading" +
                           (stored == 1 ? "" : "s") + " of a file of that name, size and content";
  bool again = false;
  if (util::util_state().startup_command_line_running) {
    kestrine::prompt::message_box("The file " + name + " was imported before (" + held +
                                  "): it was skipped.");
  } else {
    again = kestrine::prompt::message_box("The file " + name + " was imported before: " + held +
                                              ".\r\n\r\nSkip it? (No imports it a second time.)",
                                          "File already imported", Buttons::YesNo,
                                          kestrine::prompt::Icon::Question) == Answer::No;
  }
  if (!again) import_window_state().text_pane += "Skipped : " + path + " (imported before)\r\n";
  return again;
}

// A file of a run of several that no reader takes: the user is told which and why, and
// the run goes on with the next.
void not_imported(const std::string& path, const std::string& reason) {
  const std::string trimmed = kestrine::text::trim(path);
  kestrine::prompt::message_box("The file " + kestrine::paths::file_name_of_path(trimmed) +
                                " was not imported: " + reason);
  import_window_state().text_pane += "Skipped : " + trimmed + " (" + reason + ")\r\n";
}

constexpr const char* kZongeCrNeedsTxLine =
    "You must specify the Tx line number for Zonge CR data files";
// A file whose name gives its format that the detection could not open: the detection
// said why in its own message.
constexpr const char* kNamedFormatNotOpened = "the format its name gives could not be opened";

// The format of one file into `import_file_type`, detected as a file picked alone is
// (the detection also sets what the format fixes: data type, windows). Empty when a
// reader takes the file; otherwise why not.
std::string take_file_format(const std::string& path) {
  int32_t code = 0;
  std::string detected = path;
  check_input_file_format(code, detected);
  const std::string trimmed = kestrine::text::trim(path);
  if (code < 0) {
    if (kestrine::paths::file_exists(trimmed).empty()) return "the file was not found";
    if (extension_decides_format(trimmed)) return kNamedFormatNotOpened;
    return "it " + layout_refusal(trimmed).predicate;
  }
  import_state().import_file_type = code;
  if (code == 8 &&
      kestrine::text::trim_blanks(import_window_state().controls.tx_line_number[0]).empty())
    return kZongeCrNeedsTxLine;
  return {};
}

// The name of the dump file, asked until it is one the listing may be written at: never
// the open survey or one of its own files. Empty when the user cancelled or declined.
std::string ask_dump_file_path(const std::string& path) {
  const std::string proposal =
      kestrine::paths::file_base_name(kestrine::paths::file_name_of_path(path)) + "_dump.dat";
  for (;;) {
    const std::optional<std::string> answer =
        kestrine::prompt::input_box("Enter the output file name", "Output File Name", proposal);
    if (!answer || kestrine::text::trim_blanks(*answer).empty()) return {};
    const std::string dump_path = dump_file_path(db::survey_database().path, *answer);
    std::error_code error;
    if (kestrine::paths::file_name_of_path(dump_path).empty() ||
        std::filesystem::is_directory(dump_path, error)) {
      kestrine::prompt::message_box("\"" + kestrine::text::trim(*answer) +
                                    "\" names a folder, not a file: give the listing a file name");
      continue;
    }
    if (kestrine::desktop::refused_open_database_file(dump_path)) continue;
    if (std::filesystem::exists(dump_path, error) &&
        kestrine::prompt::message_box("The file " + dump_path + " already exists, overwrite it?",
                                      {}, Buttons::YesNo) != Answer::Yes)
      return {};
    return dump_path;
  }
}

// The listing of one file into a dump file the user names; false ends the run. The file
// is replaced only once the whole listing is written.
bool write_dump_listing(int32_t first, int32_t index, const std::string& path) {
  const std::string dump_path = ask_dump_file_path(path);
  if (dump_path.empty()) return false;
  std::ostringstream dump;
  dump << dump_header_line(kestrine::text::trim(path), util::program_version, util::now_date())
       << "\r\n";
  ImportState& s = import_state();
  s.export_listing = &dump;
  // The listing is not a node: any positive number tells the driver to write it.
  int32_t listing = 1;
  try {
    call_driver(first, index, path, kExportListing, listing);
  } catch (...) {
    s.export_listing = nullptr;
    throw;
  }
  s.export_listing = nullptr;
  kestrine::base::ReplacingFile file(dump_path);
  if (!file.is_open() || !file.write(dump.view()) || !file.commit()) {
    kestrine::prompt::message_box("The listing could not be written to " + dump_path + ": " +
                                  file.error().message());
    return false;
  }
  kestrine::prompt::message_box("The listing of " +
                                kestrine::paths::file_name_of_path(kestrine::text::trim(path)) +
                                " was written to " + dump_path);
  return true;
}

// One file of the run; false ends the run.
bool run_file(int32_t index, int32_t first, int32_t position, const std::string& path,
              int32_t& owner, bool& import_failed) {
  ImportOptions& o = import_options();
  o.import_companion_file.clear();
  if (position >= 0 && position < static_cast<int32_t>(o.import_companion_files.size()) &&
      !kestrine::paths::file_exists(o.import_companion_files[position]).empty())
    o.import_companion_file = o.import_companion_files[position];
  if (o.import_oblique_line == -1) o.import_oblique_scan_pending = -1;

  const bool imports = index == kCommandImport || index == kCommandImportWithoutScan;
  std::optional<FileSignature> signature;
  if (imports && !is_inversion_code_range(import_state().import_file_type)) {
    signature = file_signature(path);
    if (signature) {
      const int64_t stored = readings_of_same_file(path, *signature);
      if (stored > 0 && !import_again(path, stored)) return true;
    }
  }

  int32_t status = 0;
  std::string reason;
  {
    // Why a scan failed goes into the one message below.
    const ReadFailureScope failure;
    if (index == kCommandReadNames) {
      int32_t names_owner = 0;
      status = call_driver(first, position, path, kReadNamesOnly, names_owner);
    } else if (index != kCommandImportWithoutScan) {
      int32_t scan_owner = 0;
      status = call_driver(first, position, path, kScan, scan_owner);
    }
    if (status == 0 && o.import_oblique_line == -1 &&
        !import_state().column_header_flags.vulcan_file) {
      int32_t scan_owner = 0;
      status = call_driver(first, position, path, kScan, scan_owner);
    }
    reason = failure.reason();
  }
  if (status < 0) {
    import_window_state().controls.hourglass = false;
    kestrine::prompt::message_box(reason.empty() ? "Data import failed"
                                                 : "Data import failed: " + reason);
    return false;
  }
  if (index == kCommandImport || index == kCommandImportWithoutScan ||
      index == kCommandExportListing) {
    if (!ask_missing_units()) return false;
  }
  if (imports) {
    if (import_whole_file(first, position, path, owner, signature) != 0) import_failed = true;
    return true;
  }
  if (index == kCommandExportListing) return write_dump_listing(first, position, path);
  return true;
}

// The list positions the run covers: [first, last].
bool files_of_run(int32_t index, int32_t& last) {
  ImportOptions& o = import_options();
  ImportState& s = import_state();
  last = 0;
  if (!is_inversion_code_range(s.import_file_type)) {
    if ((index == kCommandImport || index == kCommandImportWithoutScan) && o.import_file_count > 1)
      last = o.import_file_count - 1;
    const std::string first_file =
        o.import_file_names.empty() ? std::string() : o.import_file_names[0];
    const std::string refused = take_file_format(first_file);
    // Each file of several is detected as it comes, and one that is refused is named
    // then; the first one's format serves the checks before the run.
    if (last > 0 || refused.empty()) return true;
    // A file picked alone that no reader takes is refused in words, not in silence.
    if (refused == kZongeCrNeedsTxLine)
      kestrine::prompt::message_box(refused);
    else if (refused != kNamedFormatNotOpened && !kestrine::text::trim_blanks(first_file).empty())
      kestrine::prompt::message_box(
          "Data import failed: The file " +
          kestrine::paths::file_name_of_path(kestrine::text::trim(first_file)) +
          " was not imported: " + refused);
    return false;
  }
  last = s.import_file_type == kFileTypeRes2dinv || s.import_file_type == kFileTypeRes3dinv ? 0 : 1;
  if (index == kCommandExportListing) {
    kestrine::prompt::message_box("This option has not been implemented for UBC files");
    return false;
  }
  if (o.import_use_location_table == -1) return open_location_table(s.import_file_type);
  return true;
}

bool read_name_lookup(int32_t index) {
  ImportOptions& o = import_options();
  o.import_use_name_lookup = 0;
  const int32_t type = import_state().import_file_type;
  if (index != kCommandImport && index != kCommandScan && index != kCommandImportWithoutScan)
    return true;
  if (!file_type_route(type).window.data_names) return true;
  const int32_t named = named_column_count();
  if (!import_window_state().controls.override_geosoft_names || named < 1) return true;
  int32_t status = 0;
  check_data_names(status);
  if (status < 0) return false;
  o.import_use_name_lookup = -1;
  return true;
}

void read_das_decode() {
  ImportOptions& o = import_options();
  const ImportWindowControls& c = import_window_state().controls;
  o.import_das_decode = 0;
  if (!(c.das_controls_visible && c.use_das_decode)) return;
  o.import_das_decode = -1;
  o.import_das_divisor = {100, 10};
  for (int i = 0; i < 2; ++i) {
    const int32_t p = c.das_decode_station_coordinates[i].position;
    if (p < 0 || p > 4) continue;
    int32_t divisor = 10;
    for (int k = 0; k < p; ++k) divisor *= 10;
    o.import_das_divisor[i] = divisor;
  }
}

void run(int32_t index) {
  if (!read_import_options(index)) return;
  ImportState& s = import_state();
  if (!ask_about_location_table(s.import_file_type)) return;
  int32_t last = 0;
  if (!files_of_run(index, last) || !read_name_lookup(index)) return;
  read_das_decode();
  ImportWindowControls& c = import_window_state().controls;
  ImportOptions& o = import_options();
  const int32_t stored_before = import_window_state().import_reading_total;
  c.hourglass = true;
  int32_t owner = 0;
  bool import_failed = false;
  const int32_t first = 0;
  // Files of several formats may be picked together: each is read in its own.
  const bool several = last > first && !is_inversion_code_range(s.import_file_type);
  for (int32_t i = first; i <= last; ++i) {
    const std::string path =
        i < static_cast<int32_t>(o.import_file_names.size()) ? o.import_file_names[i] : "";
    if (kestrine::text::trim_blanks(path).empty()) continue;
    if (several) {
      const std::string refused = take_file_format(path);
      if (!refused.empty()) {
        not_imported(path, refused);
        continue;
      }
    }
    if (!run_file(index, first, i, path, owner, import_failed)) {
      // The files the run did not reach are named where the user reads the run.
      if (several)
        for (int32_t k = i + 1; k <= last && k < static_cast<int32_t>(o.import_file_names.size());
             ++k)
          if (!kestrine::text::trim_blanks(o.import_file_names[k]).empty())
            import_window_state().text_pane +=
                "Not imported : " + kestrine::text::trim(o.import_file_names[k]) +
                " (the run stopped before it)\r\n";
      return;
    }
  }
  // After a failed merge the driver's own report stands; "complete" would claim success.
  if (is_inversion_result_type(s.import_file_type) && !import_failed) {
    if (index == kCommandScan) {
      kestrine::prompt::message_box("Inversion data scan complete");
    } else {
      const int32_t stored = import_window_state().import_reading_total - stored_before;
      kestrine::prompt::message_box(
          inversion_import_summary(stored, reading_store_state().file_notes));
    }
  }
}

// The highest ReadingID stored, 0 when there is none: the counter gives a run's new
// readings higher ones.
int32_t last_reading_id() {
  db::SurveyDatabase& survey = db::survey_database();
  return survey.open ? db::get_next_id(survey.database, "Readings Data Table", "ReadingID") - 1 : 0;
}

const char* elevation_source_text(int32_t from) {
  switch (from) {
    case dbmaint::kElevationStation:
      return "from the stations of their line";
    case dbmaint::kElevationGrid:
      return "from the topography grids";
    case dbmaint::kElevationAlongLine:
      return "interpolated between the stations of their line";
    case dbmaint::kElevationSurface:
      return "interpolated between the stations of the survey's other lines";
    default:
      return "set to the default elevation";
  }
}

// What the survey's elevation model did to electrode elevations the run's files did not
// give: readings stored before the run whose elevations changed, and the run's own
// readings that took theirs from other lines' stations. Empty when there is neither.
std::string elevation_note(const std::vector<dbmaint::ElevationChange>& changes,
                           const std::map<int32_t, std::string>& surface_fills,
                           int32_t last_before) {
  // By the kind (stored before, new), source and line: the readings, each once.
  std::map<std::tuple<bool, int32_t, std::string>, std::set<int32_t>> groups;
  for (const dbmaint::ElevationChange& c : changes)
    if (c.reading_id <= last_before || c.from == dbmaint::kElevationSurface)
      groups[{c.reading_id > last_before, c.from, c.line}].insert(c.reading_id);
  for (const auto& [id, line] : surface_fills)
    if (id > last_before) groups[{true, dbmaint::kElevationSurface, line}].insert(id);
  std::string note;
  for (const auto& [key, ids] : groups) {
    const auto& [fresh, from, line] = key;
    const std::string count =
        std::to_string(ids.size()) + (ids.size() == 1 ? " reading" : " readings");
    note +=
        (note.empty() ? "" : "\r\n") +
        (fresh ? count + " of line " + line + " took electrode elevations the file does not give, "
               : "The stored electrode elevations of " + count + " of line " + line +
                     ", imported before, were changed: ") +
        elevation_source_text(from);
  }
  return note;
}

}  // namespace

void run_import_command(int32_t index) {
  const int32_t stored_before = import_window_state().import_reading_total;
  const int32_t last_before = last_reading_id();
  // The run's new readings placed as the upkeep ending it would place them.
  PlacedReadings& placing = reading_store_state().placed;
  placing = PlacedReadings{};
  placing.collecting = true;
  bool finished = false;
  try {
    run(index);
    finished = true;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("There was an error while processing the data file: ") + e.what());
  }
  PlacedReadings placed = std::move(placing);
  placing = PlacedReadings{};
  placed.broken = placed.broken || !finished;
  // Whatever ended the run, the readings it stored are placed as an open would place
  // them, so an export or a display right after the import finds every position.
  if (import_window_state().import_reading_total > stored_before) {
    std::vector<dbmaint::ElevationChange> changes;
    if (update_plot_points_after_import(placed, &changes) >= 0) {
      // Said after the run's own summary: the upkeep that gives them runs after it.
      const std::string note = elevation_note(changes, placed.surface_elevations, last_before);
      if (!note.empty()) kestrine::prompt::message_box(note);
    }
    // The upkeep may have written every reading stored before the run.
    reading_index_after_upkeep();
  }
  import_state().export_listing = nullptr;
  import_window_state().controls.hourglass = false;
}

std::string dump_header_line(const std::string& file_name, const util::ProgramVersion& version,
                             double date) {
  const util::DateParts d = util::date_parts(date);
  char day[16];
  std::snprintf(day, sizeof day, "%02d/%02d/%04d", d.day, d.month, d.year);
  return "IP DATA FROM : " + file_name + " (TarrowView  V" +
         util::format_pattern(version.major, "0") + "." +
         util::format_pattern(version.minor, "00") + ") " + day;
}

std::string dump_file_path(const std::string& database_path, const std::string& answer) {
  std::string typed = kestrine::text::trim(answer);
  // Names are typed as the program's users write them, "\" or "/" between folders.
  std::replace(typed.begin(), typed.end(), '\\', '/');
  if (typed.empty()) return {};
  const std::filesystem::path path(typed);
  if (path.is_absolute()) return path.lexically_normal().string();
  return (std::filesystem::path(kestrine::paths::folder_of_path(database_path)) / path)
      .lexically_normal()
      .string();
}

}  // namespace orvex::import
