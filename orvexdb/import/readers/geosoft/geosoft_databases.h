// Geosoft databases (".gdb"), opened through the GX session. Their reader comes later:
// until then the record reads through the database entries of the pending reader slots
// (import_readers.h).
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

ReaderRecord geosoft_database_reader_record();

}  // namespace orvex::import
