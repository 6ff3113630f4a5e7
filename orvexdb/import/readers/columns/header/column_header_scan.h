// The header scan of a column or keyword text file: finds the marker line, settles the
// header kind, the line label, the array and data type and the windows, collects and
// maps the column names and reads the first data row as the sample row.
#pragma once

#include "import/driver/reader_call.h"
#include "import/readers/columns/mapping/column_mapping_install.h"

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::import {

// The reader entry: call.file positioned where the scan starts, call.current_line the
// line to start with (empty: the file's next line; a header line met inside the data
// otherwise). call.error_text is empty after a good scan, else the reason.
// Why a file without a LINE marker is not a column file, and the two ways to give it one.
inline constexpr const char* kNoHeaderLineFound =
    "No Geosoft header line found: a column file names its line on a line that begins with "
    "LINE (as \"LINE 100N\"), with the line of column names below it. Add those two lines "
    "above the data; column names the import does not know can then be given their meaning "
    "with \"Specify Geosoft Data Names\" on the Data format tab";

void scan_data_file_header(ReaderCall& call, const ColumnMappingCalls& mapping);
void scan_data_file_header(ReaderCall& call);  // with the program's mapping

// The Tx line label from the first token of the text (taken off it), unless the import
// window gave the line; then decodes it and hands it to the Rx line.
void set_header_line_label(std::string& text);

// The text before the first "TX_" becomes the fixed date and time column names of a
// CSEM file; the "TX_" names stay whole.
void fix_tx_column_header(std::string& text);

// The next line that is not blank and does not begin with "\", "/" or "#", as read;
// every line read is counted. Empty at the end of the file.
std::string read_next_noncomment_line(std::istream& file, int32_t& line_counter);

}  // namespace orvex::import
