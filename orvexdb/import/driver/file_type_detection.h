// Deciding the format code of an input file from its extension, the ELREC test and its
// first non-blank lines, and the data type and window range the format fixes.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// Sets `code` to the file's format code, or -1. May set the data type of the import
// options, the window count of the current window set and the window range of the
// import state. A path holding a NUL is cut before it (Geosoft databases only).
void check_input_file_format(int32_t& code, std::string& path);

// Whether the file's extension alone decides its format (a Geosoft database): a refusal
// of such a file is the detection's own message, not what its lines hold.
bool extension_decides_format(const std::string& path);

}  // namespace orvex::import
