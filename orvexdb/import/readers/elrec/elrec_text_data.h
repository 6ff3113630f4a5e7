// One reading of an IRIS ELREC text data file: a "#" header, then the dipole, array,
// primary, result, channel, timing and position lines, whose items may be bare values
// or "name=value" items.
#pragma once

#include "import/driver/reader_call.h"

#include <istream>

namespace orvex::import {

// Status 0 for a reading, 1 at the end of the data (also a record cut short, noted in
// the text pane), -2 for a field that failed its test (shown in an OK/Cancel box).
// The record's date and time are read through the call's dates (one order of day and
// month for the file, whatever the locale); one that cannot be read leaves the import's
// time and is counted in the call's reasons.
void read_elrec_text_record(ReaderCall& call);

// The order of day and month the dates of the record headers still to come in the file
// show (the first that shows it), for the file's dates; the file is left where it was.
util::FileDateOrder::LookAhead elrec_text_date_look_ahead(std::istream& in);

}  // namespace orvex::import
