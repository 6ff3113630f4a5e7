// Records of the extended IRIS binary files (type 215): length-prefixed texts inside
// fixed fields, so that each record is read field by field and the next one is found
// from the record size of the file and the lengths of this record's texts.
#pragma once

#include "import/readers/elrec_binary_stream.h"

#include <cstdint>

namespace orvex::import {

// Decodes record `index` (1 for the first) into current_reading and the import dipoles
// and leaves the stream at the start of the next record. Status 0 a reading; 1 no
// further record (past the count the header gave, or at the end of the file); negative
// when a DAS lookup failed (it has shown its message).
int32_t read_elrec_type215_record(ElrecBinaryStream& in, int32_t index);

// The record size of a file whose first record starts at `first`: the estimate from the
// file length and the count of readings when it lands on the next record (or the end of
// the file), else the distance to the next record start found byte by byte after the
// first record's fields; the rest of the file when no record follows. The stream is
// left anywhere.
int64_t find_elrec_215_record_size(ElrecBinaryStream& in, int64_t first, int32_t readings);

}  // namespace orvex::import
