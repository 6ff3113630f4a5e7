// Column and keyword text files (GDD, ESF, SMARTem, headered and plain column files).
// The record reads through the column entries of the reader slots (import_readers.h),
// which the program fills with the header scan and the data reader.
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

ReaderRecord column_file_reader_record();

}  // namespace orvex::import
