// Reading a Geosoft database, open in the GX session, line by line into readings: every
// row of every line laid into the column samples in the order of the import's field
// list, made into a reading by the column builder, listed in the import window and, when
// importing, stored.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <string_view>

namespace orvex::import {

// From the call: action, the ImportAction (readings are stored only for kImport);
// first_line_only, the read ends after the first line; line_counter and reading_counter,
// which start at 0: one row per row read, one reading per reading accepted; owner, the
// node readings are stored under; reading_geometry, the set-up each row goes through.
// status: 0 after the last line (or the first with first_line_only); -2 when the builder
// could not decode a row (its message written to the listing); a failed store's status.
// A row the builder refuses with a message has the message listed and the read goes on.
// A failure of the database (an empty line name, a row of more than 2560 values, an
// error of the GX API) is shown and ends the read with the status as it was. Every
// handle the read takes is released on every path; the database stays open.
void read_geosoft_database(ReaderCall& call);

// A line name as the reader takes it: cut before its first ".", and its first character
// dropped when that is not a digit ("L100.1" gives "100").
std::string_view gdb_line_label(std::string_view name);

}  // namespace orvex::import
