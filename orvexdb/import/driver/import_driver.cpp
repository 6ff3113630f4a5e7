#include "import/driver/import_driver.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "import/driver/geosoft_database_open.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/driver/import_readers.h"
#include "import/import_state.h"
#include "import/driver/import_summary.h"
#include "import/window/import_window_state.h"
#include "import/completion/oblique_line_geometry.h"
#include "import/driver/read_failure.h"
#include "import/store/reading_store.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_match.h"
#include "view/view_state.h"

#include "progress/progress.h"
#include "prompt/prompt.h"
#include "util/dates/day_count.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr size_t kMaxColumnNames = 2560;

void show(const std::string& text) { kestrine::prompt::message_box(text); }

void rewind(std::istream& file) {
  file.clear();
  file.seekg(0);
}

void clear_unfixed_lines(ImportDipole& d) {
  if (d.LineFixed != 0) return;
  d.Line.clear();
  d.Line2.clear();
  d.LineNumber = db::kNullValue;
  d.Line2Number = db::kNullValue;
}

std::string without_underscores(std::string name) {
  std::erase(name, '_');
  return name;
}

// The column mapping of a Geosoft database before it is read; false when it refused
// (its message shown).
bool map_database_columns(ReaderCall& call) {
  ImportOptions& o = import_options();
  if (o.import_survey_type == 0) {
    show("You have to specify the survey type");
    return false;
  }
  db::ReadingRecord& reading = db::current_reading();
  reading.SurveyType = o.import_survey_type;
  reading.ArrayTypeName = db::array_type_name(o.import_survey_type);
  o.import_array_name = reading.ArrayTypeName;
  ImportState& s = import_state();
  s.import_column_names.clear();
  for (const util::ImportField& f : s.import_field_list.fields) {
    if (s.import_column_names.size() >= kMaxColumnNames) break;
    s.import_column_names.push_back(without_underscores(f.name));
  }
  ImportReaders& readers = import_readers();
  if (!readers.map_column_names || !readers.check_required_columns)
    throw std::runtime_error("The column mapping is not available");
  std::string error =
      readers.map_column_names(o.import_line_direction, -1, o.import_use_name_lookup, call.status);
  if (error.empty()) {
    if (o.import_use_name_lookup != 0) {
      if (!readers.check_data_names) throw std::runtime_error("The name list is not available");
      readers.check_data_names(call.status);
      if (call.status < 0) return false;
    }
    error = readers.check_required_columns(call.status);
  }
  if (error.empty()) return true;
  show(error);
  return false;
}

void read_geosoft_branch(ReaderCall& call) {
  if (call.action != kImport && !map_database_columns(call)) {
    call.status = -1;
    return;
  }
  open_geosoft_database(call.path, call.status);
  if (call.status != 0) {
    show("The Geosoft database could not be opened");
    close_geosoft_database();
    return;
  }
  ImportReaders& readers = import_readers();
  call_reader(readers.read_gdb_channel_metadata, "read_gdb_channel_metadata", call);
  if (call.action != kReadNamesOnly && processing::current_window_set().NumWindows > 0)
    processing::match_time_windows(-1, db::survey_database().time_windows.rs, call.status);
  if (call.status == 0) {
    import_window_state().database_grid_visible = false;
    call_reader(readers.read_geosoft_database, "read_geosoft_database", call);
  }
  // A reader's failure stands; the close only fails a read that went well.
  const int32_t closed = close_geosoft_database();
  if (call.status == 0) call.status = closed;
}

// The column path: the header scan, then (unless only the names are wanted) the data.
void read_column_file(ReaderCall& call, std::istream& file) {
  ImportReaders& readers = import_readers();
  rewind(file);
  call.current_line.clear();
  call.error_text.clear();
  call_reader(readers.scan_data_file_header, "scan_data_file_header", call);
  if (!call.error_text.empty()) {
    report_read_failure(call.error_text);
    call.status = -1;
    return;
  }
  if (import_state().column_header_flags.units_header_found) {
    import_window_state().skip_value_is_one = 1;
    import_options().import_skip_is_one = 1;
  }
  if (call.action == kReadNamesOnly) return;
  rewind(file);
  call_reader(readers.read_column_data_file, "read_column_data_file", call);
}

// The instrument dumps read from the file's first byte.
void call_from_start(const ReaderFunction& reader, const char* name, ReaderCall& call,
                     std::istream& file) {
  rewind(file);
  call_reader(reader, name, call);
}

void dispatch(ReaderCall& call, const FileTypeRoute& route, std::istream* file) {
  ImportReaders& readers = import_readers();
  switch (route.reader) {
    case ReaderRoute::ColumnFile:
      read_column_file(call, *file);
      return;
    case ReaderRoute::Scintrex:
      return call_from_start(readers.read_scintrex_file, "read_scintrex_file", call, *file);
    case ReaderRoute::Zonge:
      return call_from_start(readers.read_zonge_file, "read_zonge_file", call, *file);
    case ReaderRoute::Geoterrex:
      return call_from_start(readers.read_geoterrex_file, "read_geoterrex_file", call, *file);
    case ReaderRoute::ZongeAvg:
      return call_from_start(readers.read_zonge_avg_file, "read_zonge_avg_file", call, *file);
    case ReaderRoute::InversionResults:
      return call_reader(readers.import_inversion_results, "import_inversion_results", call);
    case ReaderRoute::UbcData:
      return call_reader(readers.import_ubc_predicted_data, "import_ubc_predicted_data", call);
    case ReaderRoute::Elrec:
      return call_reader(readers.read_elrec_file, "read_elrec_file", call);
    case ReaderRoute::GeosoftDatabase:
      return read_geosoft_branch(call);
    case ReaderRoute::None:
      break;
  }
  throw std::runtime_error("The file type " + std::to_string(import_state().import_file_type) +
                           " cannot be read");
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

std::unique_ptr<std::ifstream> open_input(const std::string& path, InputOpening opening) {
  if (opening == InputOpening::None) return nullptr;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) throw std::runtime_error("The file " + path + " cannot be opened");
  return file;
}

// What the reader's counters say of the file, once it returned without failure.
void judge_result(ReaderCall& call, int32_t file_type) {
  ImportWindowState& window = import_window_state();
  ImportOptions& o = import_options();
  if (call.action != kReadNamesOnly && call.reading_counter == 0) {
    report_read_failure("There was no valid data read from this file");
    call.status = -1;
    return;
  }
  if (call.action == kImport) {
    int32_t stored = call.reading_counter;
    if (!is_inversion_result_type(file_type)) {
      show(import_summary(call));
    } else if (call.stored_counter >= 0) {
      // A merge tells how many data found their reading, so that unmatched data are
      // not reported as imported.
      stored = call.stored_counter;
      show(std::to_string(stored) + " of " + std::to_string(call.reading_counter) +
           " data matched");
      if (stored == 0) call.status = -1;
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

void set_reading_defaults() {
  db::ReadingRecord& r = db::current_reading();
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
  std::unique_ptr<std::ifstream> file;
  try {
    if (action == kImport && !prepare_import(path, file_type, owner, status)) return;
    if (action == kExportListing) window.text_pane = "Exporting : " + path + "\r\n";
    if (action == kScan || action == kReadNamesOnly)
      window.text_pane = "Scanning : " + path + "\r\n";
    prepare_oblique_scan(action);
    set_reading_defaults();
    clear_unfixed_lines(s.import_tx_dipole);
    clear_unfixed_lines(s.import_rx_dipole);

    const FileTypeRoute route = file_type_route(file_type);
    file = open_input(path, route.opening);
    status = 0;
    if (action != kImport) s.plot_point_positions = false;
    ReaderCall call;
    call.first_index = first_index;
    call.file_index = file_index;
    call.path = path;
    call.action = action;
    call.first_line_only = first_line_only;
    call.file = file.get();
    call.owner = owner;
    dispatch(call, route, file.get());
    file.reset();
    status = call.status;
    if (status == 0) judge_result(call, file_type);
    status = call.status;
  } catch (const std::exception& e) {
    report_read_failure(std::string("An error occurred while scanning the data file: ") + e.what());
    file.reset();
    close_geosoft_database();
    status = -1;
  }
  window.text_pane += "\r\n";
}

}  // namespace orvex::import
