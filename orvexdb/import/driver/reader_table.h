// The one list of reader records, in the order the detection asks them.
#pragma once

#include "import/driver/reader_record.h"

#include <string_view>
#include <vector>

namespace orvex::import {

// Built once from the records of the reader families. Tests may replace an entry point
// and put the saved table back; it is not part of the program state that is reset.
std::vector<ReaderRecord>& reader_table();

// The record of that code; throws when there is none.
ReaderRecord& find_reader(std::string_view code);

}  // namespace orvex::import
