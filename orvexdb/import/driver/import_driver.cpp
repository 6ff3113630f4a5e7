#include "import/driver/import_driver.h"

#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "import/driver/file_layout_refusal.h"
#include "import/driver/geosoft_database_open.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/driver/reader_record.h"
#include "import/driver/reader_table.h"
#include "import/import_state.h"
#include "import/driver/import_summary.h"
#include "import/window/import_window_state.h"
#include "import/completion/oblique_line_geometry.h"
#include "import/driver/read_failure.h"
#include "import/store/reading_store.h"
#include "import/store/reading_store_state.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "paths/path_names.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/dates/day_count.h"

#include <exception>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <memory>
#include <stdexcept>

namespace orvex::import {

namespace {

void show(const std::string& text) { kestrine::prompt::message_box(text); }

void clear_unfixed_lines(ImportDipole& d) {
  if (d.LineFixed != 0) return;
  d.Line.clear();
  d.Line2.clear();
  d.LineNumber = db::kNullValue;
  d.Line2Number = db::kNullValue;
}

// The reader of the file's record; a reader reads from the file's first byte.
void dispatch(ReaderCall& call, const FileTypeRoute& route, std::istream* file) {
  if (route.reader == nullptr)
    throw std::runtime_error("The file type " + std::to_string(import_state().import_file_type) +
                             " cannot be read");
  if (file != nullptr) {
    file->clear();
    file->seekg(0);
  }
  call_reader(route.reader->read, route.reader->name, call);
}

// Registers the file and finds the node its readings go under; false ends the import
// of the file (status set).
bool prepare_import(const std::string& path, int32_t file_type, int32_t& owner, int32_t& status) {
  status = db::store_data_record_setup(path, file_type_route(file_type).instrument);
  if (status < 0) return false;
  if (owner < 1) {
    if (is_inversion_result_type(file_type) && import_options().import_use_location_table != 0)
      owner = 0;
    else
      owner = processing::select_or_create_node(0);
    if (owner < 0) {
      status = -1;
      return false;
    }
  }
  ImportWindowState& window = import_window_state();
  if (view::view_state().current_node == -1 && window.main_survey_tree != nullptr) {
    int32_t tree_status = 0;
    dbmaint::load_survey_structure(db::survey_database(), *window.main_survey_tree, tree_status);
  }
  return true;
}

void prepare_oblique_scan(int32_t action) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  if ((action == kScan || action == kReadNamesOnly) && o.import_oblique_scan_pending != 0)
    s.oblique_scan.start();
  if (o.import_oblique_scan_pending == 0 && o.import_oblique_line != 0 &&
      s.column_header_flags.vulcan_file) {
    s.oblique_scan.StepCount = 0;
    s.oblique_scan.SweepCount = 1;
    s.oblique_scan.LastDistance = 0;
  }
}

// The record whose own extension the file carries although another reader took it:
// none when the name says nothing of the file.
const ReaderRecord* misnamed_as(const std::string& path, const FileTypeRoute& route) {
  const std::string extension =
      kestrine::text::ascii_upper_case(kestrine::paths::file_extension(path));
  for (const ReaderRecord& record : reader_table()) {
    if (&record == route.reader) continue;
    for (std::string_view own : record.own_extensions)
      if (own == extension) return &record;
  }
  return nullptr;
}

// A file known as a format the import has no reader for is refused as that format,
// whatever the reader that took it found; false when it is no such file.
bool refused_as_foreign(const std::string& path, std::string_view reader) {
  if (!read_failures_kept()) return false;
  const LayoutRefusal refusal = layout_refusal(path, reader);
  if (!refusal.named) return false;
  replace_read_failure("The file " + kestrine::paths::file_name_of_path(path) + " " +
                       refusal.predicate);
  return true;
}

// Why the file failed, in the one reason of the file. A reader that gave no reason of its
// own leaves it to what the file's first lines hold and what the user can do; a file
// named as one reader's whose content another reader took and failed on says so before
// what that reader found.
void explain_failed_file(const std::string& path, const FileTypeRoute& route) {
  const std::string reader(route.reader ? route.reader->name : "file");
  if (refused_as_foreign(path, reader)) return;
  const ReaderRecord* misnamed = misnamed_as(path, route);
  const std::string subject = "The file " + kestrine::paths::file_name_of_path(path);
  const std::string named_as =
      misnamed ? " is named as " + with_article(misnamed->name) + " but is not one" : "";
  if (read_failures_kept() && !read_failure_kept()) {
    report_read_failure(subject + (misnamed ? named_as + ", and " : " ") +
                        layout_refusal(path, reader).predicate);
    return;
  }
  if (misnamed)
    lead_read_failure(subject + named_as + "; read as " + with_article(reader) + " it gives");
}

std::unique_ptr<std::istream> open_input(const std::string& path, InputOpening opening) {
  if (opening == InputOpening::None) return nullptr;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) throw std::runtime_error("The file " + path + " cannot be opened");
  if (opening != InputOpening::Binary) return file;
  // Binary records are read value by value, with seeks: from memory, not the file.
  file->seekg(0, std::ios::end);
  const std::streamoff size = file->tellg();
  file->seekg(0);
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
  file->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!*file) throw std::runtime_error("The file " + path + " cannot be read");
  return std::make_unique<std::istringstream>(std::move(bytes), std::ios::binary);
}

// Said after "There was no valid data read from this file" when no row was refused: the
// reader of a text file found nothing it knows, so what the file's first lines hold and
// the way in through the column import follow. Only where the command keeps the reason
// for its one message; a binary file's or a database's lines say nothing to the user.
std::string nothing_read_detail(const std::string& path, int32_t file_type) {
  const FileTypeRoute route = file_type_route(file_type);
  if (!read_failures_kept() || route.opening != InputOpening::Text || route.reader == nullptr)
    return {};
  return "; read as " + with_article(route.reader->name) + ", " +
         first_lines_seen(LayoutSample(path)) + ". " + std::string(column_import_advice());
}

// What the reader's counters say of the file, once it returned without failure.
void judge_result(ReaderCall& call, int32_t file_type) {
  ImportWindowState& window = import_window_state();
  ImportOptions& o = import_options();
  if (call.action != kReadNamesOnly && call.reading_counter == 0) {
    // Where rows were refused, the first says why none was taken; else the readings
    // passed over for their array, when that is why; where neither, what the reader saw
    // of the text file and what the user can do.
    const std::string passed_over = passed_over_text(call);
    report_read_failure("There was no valid data read from this file" +
                        (!call.first_refusal.empty() ? " (" + call.first_refusal + ")"
                         : !passed_over.empty()      ? " (" + passed_over + ")"
                                                     : nothing_read_detail(call.path, file_type)));
    call.status = -1;
    return;
  }
  if (call.action == kImport) {
    int32_t stored = call.reading_counter;
    if (!is_inversion_result_type(file_type)) {
      StoredFileNotes& notes = reading_store_state().file_notes;
      notes.window_from_import_mx = import_state().window_from_import_mx;
      show(import_summary(call, notes));
    } else if (call.stored_counter >= 0) {
      stored = call.stored_counter;
      if (o.import_use_location_table != 0) {
        // A merge tells how many data found their reading, so that unmatched data are
        // not reported as imported.
        show(std::to_string(stored) + " of " + std::to_string(call.reading_counter) +
             " data matched");
        if (stored == 0) call.status = -1;
      } else if (stored == 0) {
        // Data none of which could be stored: the first tells why.
        report_read_failure(
            "There was no valid data read from this file" +
            (call.first_refusal.empty() ? std::string() : " (" + call.first_refusal + ")"));
        call.status = -1;
      }
    }
    db::reopen_readings_recordset();
    window.import_reading_total += stored;
  } else if (call.action == kScan) {
    ImportState& s = import_state();
    if (o.import_oblique_scan_pending != 0 && s.oblique_scan.ElectrodeCount > 2)
      derive_oblique_geometry(s.oblique_scan, o.import_oblique_line != 0,
                              s.column_header_flags.vulcan_file, s.survey_a_spacing);
    o.import_oblique_scan_pending = 0;
  }
}

}  // namespace

bool refused_as_empty(const std::string& path) {
  std::error_code error;
  const bool empty = std::filesystem::is_regular_file(path, error) &&
                     std::filesystem::file_size(path, error) == 0 && !error;
  if (empty)
    report_read_failure("The file " + kestrine::paths::file_name_of_path(path) + " is empty");
  return empty;
}

void set_reading_defaults() {
  db::ReadingWithTexts& r = db::current_reading();
  r.DownholeDataType = import_options().import_downhole_type;
  r.UseReading = -1;
  r.UseRes = r.UseIP = 0;
  r.Dipole = 0;
  r.TransmitterCurrent = 1000;
  r.SelfPotential = r.PrimaryVoltage = r.ApparentResistivity = r.ApparentResistivityError = r.Mx =
      r.MxError = r.TotalChargeability = r.SD = db::kNullData;
  r.DetrendMethod = r.TelluricMethod = -1;
  r.Tau = r.TauOffset = 0;
  r.TauMultiplier = 1;
  r.TelluricAmplitude = r.RateOfDecay = r.AreaOfDecay = 0;
  r.Gain = 1;
  r.Merged = 1;
  r.RepeatCount = 1;
  r.ReadingDateTime = util::now_date();
  r.ReadingChannel = r.NumSamples = 0;
  r.SamplesPerSecond = 0;
  r.EMC_apply = r.EMC_nwind = 0;
  r.EMC_dt = r.EMC_ha = r.EMC_hb = r.EMC_hc = 0;
  r.Comments.clear();
}

void import_ip_file(int32_t& first_index, int32_t& file_index, std::string& path, int32_t& action,
                    int16_t& first_line_only, int32_t& owner, int32_t& status) {
  kestrine::progress::BusyScope busy;
  ImportWindowState& window = import_window_state();
  ImportState& s = import_state();
  const int32_t file_type = s.import_file_type;
  std::unique_ptr<std::istream> file;
  // Each file shows its own count, from nothing.
  window.count_box = "0";
  try {
    if (refused_as_empty(path)) {
      status = -1;
      return;
    }
    if (action == kImport && !prepare_import(path, file_type, owner, status)) return;
    if (action == kExportListing) window.text_pane = "Exporting : " + path + "\r\n";
    if (action == kScan || action == kReadNamesOnly)
      window.text_pane = "Scanning : " + path + "\r\n";
    prepare_oblique_scan(action);
    set_reading_defaults();
    clear_unfixed_lines(s.import_tx_dipole);
    clear_unfixed_lines(s.import_rx_dipole);

    reading_store_state().file_notes = StoredFileNotes{};
    s.window_from_import_mx.reset();
    reading_store_state().file_notes.file_name =
        kestrine::paths::file_name_of_path(kestrine::text::trim(path));
    const FileTypeRoute route = file_type_route(file_type);
    file = open_input(path, route.opening);
    status = 0;
    if (action != kImport) s.column_mapping.plotpoint_geometry = false;
    ReaderCall call;
    call.first_index = first_index;
    call.file_index = file_index;
    call.path = path;
    call.action = action;
    call.first_line_only = first_line_only;
    call.file = file.get();
    call.owner = owner;
    call.choices = import_options().reader_choices;
    dispatch(call, route, file.get());
    file.reset();
    status = call.status;
    if (status == 0) judge_result(call, file_type);
    status = call.status;
    if (status < 0) explain_failed_file(path, route);
  } catch (const std::exception& e) {
    report_read_failure(std::string("An error occurred while scanning the data file: ") + e.what());
    refused_as_foreign(path, "file");
    file.reset();
    close_geosoft_database();
    status = -1;
  }
  window.text_pane += "\r\n";
}

}  // namespace orvex::import
