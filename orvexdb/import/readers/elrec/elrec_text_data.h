// One reading of an IRIS ELREC text data file: a "#" header, then the dipole, array,
// primary, result, channel, timing and position lines, whose items may be bare values
// or "name=value" items.
#pragma once

#include "import/driver/reader_call.h"

namespace orvex::import {

// Status 0 for a reading, 1 at the end of the data (also a record cut short, noted in
// the text pane), -2 for a field that failed its test (shown in an OK/Cancel box).
void read_elrec_text_record(ReaderCall& call);

}  // namespace orvex::import
