#include "import/readers/geosoft/geosoft_databases.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "import/driver/geosoft_database_open.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/geosoft/gdb_channel_metadata.h"
#include "import/readers/geosoft/geosoft_database_reader.h"
#include "import/driver/reader_display.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_match.h"

#include "prompt/prompt.h"

#include <climits>
#include <stdexcept>

namespace orvex::import {

namespace {

void show(const std::string& text) { kestrine::prompt::message_box(text); }

std::string without_underscores(std::string name) {
  std::erase(name, '_');
  return name;
}

// The column mapping of a Geosoft database before it is read; false when it refused
// (its message shown).
bool map_database_columns(const ColumnMappingCalls& readers, ReaderCall& call) {
  ImportOptions& o = import_options();
  if (o.import_survey_type == 0) {
    show("You have to specify the survey type");
    return false;
  }
  db::ReadingWithTexts& reading = db::current_reading();
  reading.SurveyType = o.import_survey_type;
  reading.ArrayTypeName = db::array_type_name(o.import_survey_type);
  o.import_array_name = reading.ArrayTypeName;
  ImportState& s = import_state();
  ColumnMapping& m = s.column_mapping;
  m.column_count = 0;
  for (const util::ImportField& f : s.import_field_list.fields) {
    if (m.column_count >= kColumnSlots) break;
    m.column_names[++m.column_count] = without_underscores(f.name);
  }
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
  // A dipole spacing not given ends the import without a message.
  if (error.empty()) return call.status >= 0;
  show(error);
  return false;
}

void read_geosoft_database_file(const GeosoftDatabaseSteps& steps, ReaderCall& call) {
  if (call.action != kImport && !map_database_columns(steps.mapping, call)) {
    call.status = -1;
    return;
  }
  open_geosoft_database(call.path, call.status);
  if (call.status != 0) {
    show("The Geosoft database could not be opened");
    close_geosoft_database();
    return;
  }
  call_reader(steps.read_metadata, "read_gdb_channel_metadata", call);
  if (call.action != kReadNamesOnly && processing::current_window_set().NumWindows > 0)
    processing::match_time_windows(-1, db::survey_database().time_windows.rs, call.status);
  if (call.status == 0) {
    show_reader_pane();
    call_reader(steps.read_lines, "read_geosoft_database", call);
  }
  // A reader's failure stands; the close only fails a read that went well.
  const int32_t closed = close_geosoft_database();
  if (call.status == 0) call.status = closed;
}

}  // namespace

GeosoftDatabaseSteps geosoft_database_steps() {
  return {.mapping = column_mapping_calls(),
          .read_metadata = [](ReaderCall& call) { read_gdb_channel_metadata(call.status); },
          .read_lines = [](ReaderCall& call) { read_geosoft_database(call); }};
}

ReaderFunction geosoft_database_reader(GeosoftDatabaseSteps steps) {
  return [steps = std::move(steps)](ReaderCall& call) { read_geosoft_database_file(steps, call); };
}

ReaderRecord geosoft_database_reader_record() {
  return {
      .code = "geosoft-database",
      .name = "Geosoft database",
      .file_filter = "Geosoft Database Files (*.gdb)|*.gdb",
      // Every code from 300 up that no other record takes (no detection sets one above
      // 300); the database is read through the GX session, not opened.
      .file_types = {{.first = kFileTypeGeosoftDatabase,
                      .last = kFileTypeGeosoftDatabase,
                      .opening = InputOpening::None,
                      .instrument = "Geosoft Database File",
                      .window = {.data_names = true}},
                     {.first = kFileTypeGeosoftDatabase + 1,
                      .last = INT32_MAX,
                      .opening = InputOpening::None,
                      .instrument = "Geosoft Database File",
                      .window = {.data_names = true},
                      .fills_gaps = true}},
      .extensions = {{"GDB", kFileTypeGeosoftDatabase, DataTypeFix::Unchanged,
                      [](std::string& path) { return geosoft_database_opens(path); }}},
      .identify = {},
      .read = geosoft_database_reader(geosoft_database_steps()),
  };
}

}  // namespace orvex::import
