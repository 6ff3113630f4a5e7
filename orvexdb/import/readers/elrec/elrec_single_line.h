// One ELREC record written as a single text line of 38 fields.
#pragma once

#include <string>

namespace orvex::import {

// Status 0 for a decoded record, -1 for a field that failed its test (written to the
// text pane as "Error while reading file : " and the message).
void decode_elrec_line(const std::string& line, int32_t& status);

}  // namespace orvex::import
