// The Geoterrex time-domain reader: blocks opened by a "GEOTERREX" line with a header
// up to the "DATE" line, then records of two lines, one reading each.
#pragma once

#include "import/driver/reader_record.h"

#include <cstdint>

namespace orvex::import {

void read_geoterrex_file(ReaderCall& call);

// Decodes the header held in the block lines: lines, spacing, windows, array type. A
// ReaderStop names what is wrong; `line_index` is the header line reached.
void decode_geoterrex_header(int32_t& line_index);

// Decodes the record held in block lines 1 and 2; 0, or -1 when a store failed.
int32_t decode_geoterrex_record(ReaderCall& call, int32_t& reading_counter, int32_t& line_index);

}  // namespace orvex::import
