// Geosoft databases (".gdb"), opened through the GX session. The record reads through the
// database entries of the reader slots (import_readers.h), which the database reader
// fills (geosoft_database_reader.h).
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

ReaderRecord geosoft_database_reader_record();

}  // namespace orvex::import
