// Text helpers shared by the readers of printed instrument listings: values of keyword
// items ("name=value") taken off a line one at a time, and the next line that holds
// anything. Each value call consumes what it returns, so calling again on the same line
// walks along it; an empty result with an empty line means the line is used up.
#pragma once

#include <istream>
#include <string>

namespace orvex::import {

// The first token behind the first "=" of the line; a line without "=" gives its own
// first token. A line ending in "=" gives an empty value and is emptied.
std::string get_value_after_equals(std::string& line);

// The value of the keyword item at the front of the line. When the first word holds no
// "=", that word itself is returned and the items behind it stay for the next calls.
std::string next_keyword_value(std::string& line);

// The next line that is not blank, trimmed; empty when the file ends first or when the
// line found is the instrument's "end of transmit" line (which is consumed).
std::string read_next_nonblank_line(std::istream& in);

}  // namespace orvex::import
