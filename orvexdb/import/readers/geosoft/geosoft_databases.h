// Geosoft databases (".gdb"), opened through the GX session. The record reads the
// database's channel metadata, then its lines; tests may stand in for either step.
#pragma once

#include "import/driver/reader_call.h"
#include "import/driver/reader_record.h"
#include "import/readers/columns/mapping/column_mapping_install.h"

namespace orvex::import {

struct GeosoftDatabaseSteps {
  ColumnMappingCalls mapping;    // the channels mapped and checked by name first
  ReaderFunction read_metadata;  // the windows and units of the channels
  ReaderFunction read_lines;     // the readings, line by line
};

// The steps the program reads with: the column mapping, read_gdb_channel_metadata and
// read_geosoft_database.
GeosoftDatabaseSteps geosoft_database_steps();

// The record's reader over those steps.
ReaderFunction geosoft_database_reader(GeosoftDatabaseSteps steps);

}  // namespace orvex::import
