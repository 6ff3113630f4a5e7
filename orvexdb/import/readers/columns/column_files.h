// Column and keyword text files (GDD, ESF, SMARTem, headered and plain column files).
// The record reads a file in two steps, the header scan and then the data; tests may
// stand in for either.
#pragma once

#include "import/driver/reader_call.h"
#include "import/driver/reader_record.h"

namespace orvex::import {

struct ColumnFileSteps {
  ReaderFunction scan_header;  // the header: its kind, windows and column names
  ReaderFunction read_data;    // the data rows, after the header
};

// The steps the program reads with: scan_data_file_header and read_column_data_file.
ColumnFileSteps column_file_steps();

// The record's reader over those steps.
ReaderFunction column_file_reader(ColumnFileSteps steps);

}  // namespace orvex::import
