// The one list of reader records, in the order the detection asks them.
#pragma once

#include "import/driver/reader_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// Built once from the records of the reader families. Tests may replace an entry point
// and put the saved table back; it is not part of the program state that is reset.
std::vector<ReaderRecord>& reader_table();

// The record of that code; throws when there is none.
ReaderRecord& find_reader(std::string_view code);

// The place of a named content test among the first-line and following-line tests of
// every record, from the one list of the table file; a test not named there comes after
// every named one.
int32_t probe_place(std::string_view test);

// The filter of the import dialogs: one entry of every pattern the records name, each
// record's own entries, then "All Files".
std::string import_file_filter();

// The filter of an inversion-result command's dialog: the entry of the records those
// commands read whose pattern is the one given, its description after the prefix, then
// "All Files". Throws when no such record entry exists.
std::string inversion_file_filter(std::string_view pattern, std::string_view prefix = {});

}  // namespace orvex::import
