// Column and keyword text files (GDD, ESF, SMARTem, headered and plain column files).
// Their readers come later: until then the record reads through the column entries of
// the pending reader slots (import_readers.h).
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

ReaderRecord column_file_reader_record();

}  // namespace orvex::import
