// Names for temporary files.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::paths {

// Creates a new, empty file with a unique name in the folder (the current folder when
// it is blank): the prefix's first three characters, a hexadecimal number and ".tmp".
// Returns its full name, or an empty text when no file could be created. The caller
// removes the file when done with it.
std::string make_temp_file_name(std::string_view folder, std::string_view prefix);

// The folder for temporary files: TEMP, else TMPDIR, else /tmp.
std::string temp_folder();

}  // namespace kestrine::paths
