// The exchange part of the output format records: what the exchange export needs of a
// format besides its record (output_writer.h), written in the writer's own file as
// `.exchange` of its record, and the table the export runs from, built from those records
// with the writers of the two kinds of readings that have lines of their own (TEM and
// RIP).
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"
#include "export/output_format_code.h"
#include "export/output_writer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// Writes a line: its header block and one data line or record per reading.
using ExchangeLineWriter = std::function<void(ExchangeLine& line)>;
// Counts what a line's file leaves out of the line's finished entries or writes as
// missing, by reason, into the run's tally (ExchangeLine::left_out).
using ExchangeLineCount = std::function<void(const ExchangeLine& line)>;
// Writes the header a binary file begins with.
using ExchangeFileHeader = std::function<void(OutputFile& file, const ExchangeRunValues& run)>;
// Writes the definition file of the line's (or the all-lines file's) data records.
using ExchangeDefinitionWriter = std::function<void(OutputFile& file, const ExchangeLine& line)>;
// Why the format cannot hold the run's readings (their survey type, the output window
// count); empty when it can. Asked before any file is written.
using ExchangeRefusal = std::function<std::string(int32_t survey_type, int32_t window_count)>;

struct ExchangeFormat {
  // The record's code, list name and extension (of a line's data file); the table fills
  // them in from the record, so the exchange part leaves them out.
  OutputFormatCode code = OutputFormatCode::GeosoftAmira;
  std::string_view name = {};
  std::string_view extension = {};
  std::string_view all_lines_ending;  // of the all-lines file, after the database name
  // The all-lines file's name is asked for ("Enter the output file name").
  bool asks_all_lines_name = true;
  std::string_view null_text = kStarNullText;
  // Each file begins with the header of write_file_header.
  bool binary = false;
  // A definition file (".dfn") describes the data records, written by write_definition.
  bool definition_file = false;
  // Each line has a file set of its own, opened and finished by open_line_files and
  // close_line_files.
  bool own_file_set = false;
  ExchangeLineWriter write_line = {};  // the lines of IP readings
  // What write_line's file leaves out of a written line or writes as missing: the
  // format's own rule, asked of no other format. None where the file holds nothing an
  // entry can lack (GPX writes positions only; E3D CSEM marks its fields by component).
  // What the walk passes over and the lines not worth writing the run counts itself.
  ExchangeLineCount count_line = {};
  ExchangeFileHeader write_file_header = {};
  ExchangeDefinitionWriter write_definition = {};
  ExchangeLineWriter open_line_files = {}, close_line_files = {};
  ExchangeRefusal refusal = {};
  // The entry fields write_line writes (TEM and RIP lines, written by their own writers,
  // read every field).
  LineEntryFields entry_fields{};
  // Its files' columns are listed (column_variant), which asks whether any reading of the
  // survey holds a contact resistance: a look at every row, made only for such formats.
  bool lists_columns = true;
};

struct ExchangeWriterTable {
  std::vector<ExchangeFormat> formats;
  ExchangeLineWriter tem_lines;  // TEM readings, under any code
  ExchangeLineWriter rip_lines;  // RIP station lines (Geosoft/AMIRA only)
  // What the RIP lines' files leave out or write as missing; none: their writer marks
  // a missing component in the file itself. (TEM lines are written as walked.)
  ExchangeLineCount count_rip_line = {};
};

// The table of this build: a format for every output format record with an exchange
// part, in the order of the records.
const ExchangeWriterTable& exchange_writer_table();

// The write entry of the records of the exchange formats: the exchange export of this
// build's table (output_geosoft).
OutputStatus write_exchange_format(const OutputWriter& writer, const OutputRequest& request);

// The format of the code; nullptr when the table has none.
const ExchangeFormat* find_exchange_format(const ExchangeWriterTable& table, OutputFormatCode code);

// The writer of the line's readings: TEM and RIP readings have their own.
const ExchangeLineWriter& line_writer_for(const ExchangeWriterTable& table,
                                          const ExchangeFormat& format, int32_t survey_type);

// The counting rule of the line's file: RIP lines have their own writer, and so their own.
const ExchangeLineCount& line_count_for(const ExchangeWriterTable& table,
                                        const ExchangeFormat& format, int32_t survey_type);

// Why the format refuses the run's readings (its refusal), empty when it takes them. TEM
// readings have their own writer, which every format takes.
std::string exchange_format_refusal(const ExchangeFormat& format, int32_t survey_type,
                                    int32_t window_count);

}  // namespace orvex::output
