// One record of an ELREC binary file: the start every variant shares, the decoder of
// the file's variant, then the completion of a decoded reading (on-time filter, second
// lines, typed lines, pole-pole spacing, geometry, listing and export hook).
#pragma once

#include "import/driver/reader_call.h"

#include <string>

namespace orvex::import {

// Status in the call: 0 a reading, 1 no further record, -1 a bad time stamp, -2 a
// failure with its text in `message`. A record cut short by the end of the file is
// reported in the listing and ends the file normally.
void read_elrec_binary_records(ReaderCall& call, std::string& message);

// The completion alone, for the decoders' tests.
void complete_elrec_binary_reading(ReaderCall& call, const std::string& message);

}  // namespace orvex::import
