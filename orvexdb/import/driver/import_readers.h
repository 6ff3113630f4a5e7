// The readers the import driver calls, one slot per reader, installed by the reader
// areas as they come. Every reader takes one call record: the driver fills what it
// opened and passes, the reader advances the counters and sets the status.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

namespace orvex::import {

struct ReaderCall {
  int32_t first_index = 0;  // index of the first file of the run
  int32_t file_index = 0;   // index of this file in the run
  std::string path;
  int32_t action = 0;            // ImportAction
  int16_t first_line_only = 0;   // -1: a Geosoft database stops after its first line
  std::istream* file = nullptr;  // the open input, or null (Geosoft database)
  int32_t line_counter = 0;
  int32_t reading_counter = 0;
  // An inversion-result reader: how many of the data read matched a stored reading and
  // were stored; -1 when the reader does not tell.
  int32_t stored_counter = -1;
  // The node the readings are filed under; 0 for a scan.
  int32_t owner = 0;
  int32_t status = 0;  // 0 success, negative failure
  // Records the reader could not read: the count the file announced (-1 when it gives
  // none), how many of them were lost, and the record cut short by the end of the file
  // (0 none). The import summary reports them.
  int32_t announced_records = -1;
  int32_t lost_records = 0;
  int32_t incomplete_record = 0;
  // The header scan of a column file: the line it stopped at, and why it refused.
  std::string current_line;
  std::string error_text;
};

using ReaderFunction = std::function<void(ReaderCall&)>;

struct ImportReaders {
  // Column files: the header scan, then the data.
  ReaderFunction scan_data_file_header;
  ReaderFunction read_column_data_file;
  // Instrument dumps.
  ReaderFunction read_scintrex_file;
  ReaderFunction read_zonge_file;
  ReaderFunction read_geoterrex_file;
  ReaderFunction read_zonge_avg_file;
  ReaderFunction read_elrec_file;
  // Inversion results.
  ReaderFunction import_inversion_results;
  ReaderFunction import_ubc_predicted_data;
  // Geosoft databases, read through the database open in the GX session.
  ReaderFunction read_gdb_channel_metadata;
  ReaderFunction read_geosoft_database;
  // Completes the geometry of current_reading from the electrodes of both import dipoles
  // (stations, local X, Y and Z, depths); the dump readers do not look at the status.
  std::function<void(int32_t& status)> set_reading_geometry;
  // The ELREC format test: an ELREC code (setting the window count and range), or -1.
  std::function<int32_t(const std::string& path)> check_elrec_format;
  // Column mapping of a Geosoft database: each returns an error text, empty when good.
  std::function<std::string(int32_t line_direction, int32_t flag, int16_t use_name_lookup,
                            int32_t& status)>
      map_column_names;
  std::function<void(int32_t& status)> check_data_names;
  std::function<std::string(int32_t& status)> check_required_columns;
};

// Installed once by the reader areas; not part of the program state that is reset.
ImportReaders& import_readers();

// Calls the reader; a slot no reader area has filled fails as a run-time error.
void call_reader(const ReaderFunction& reader, const char* name, ReaderCall& call);

}  // namespace orvex::import
