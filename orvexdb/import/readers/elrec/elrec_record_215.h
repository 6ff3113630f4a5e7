// Records of the extended IRIS binary files (type 215): length-prefixed texts inside
// fixed fields, so that each record is read field by field and the next one is found
// from the record size of the file and the lengths of this record's texts.
#pragma once

#include "import/driver/reader_call.h"
#include "import/readers/elrec/elrec_binary_stream.h"

#include <cstdint>

namespace orvex::import {

// Decodes the next record into current_reading and the import dipoles and leaves the
// stream at the start of the record after it. Status 0 a reading; 1 no further record;
// negative when a DAS lookup failed (it has shown its message). Records that cannot be
// read (a damaged version word, a record cut short by the end of the file) are noted in
// the listing and counted in the ELREC state, and the reader goes on with the next.
int32_t read_elrec_type215_record(ElrecBinaryStream& in);

// After the last record: the records the header announced against those read, noted in
// the listing and handed to the import summary through the call.
void report_elrec_215_losses(ReaderCall& call);

struct Elrec215Layout {
  int64_t size = 0;     // bytes from one record start to the next
  int32_t version = 0;  // the version word every record starts with
};

// The record size and version of a file whose first record starts at `first`: the
// estimate from the file length and the count of readings when the second record starts
// there and none before it, else the distance to the next record start found byte by
// byte after the first record's fields; the rest of the file when no record follows. A
// first record whose version word differs from the next two records' is taken as
// damaged. The stream is left anywhere.
Elrec215Layout find_elrec_215_layout(ElrecBinaryStream& in, int64_t first, int32_t readings);

}  // namespace orvex::import
