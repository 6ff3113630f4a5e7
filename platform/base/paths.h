// Splitting file names. "/" and "\" (from a name made on Windows) are both taken as
// separators; the extension starts at the last "." of the file-name part.
#pragma once

#include <string_view>

namespace kestrine::base {

bool has_path_separator(std::string_view path);
// The part after the last separator; the whole text when there is none.
std::string_view file_name_part(std::string_view path);
// The file-name part from its last "." on, the dot included; empty when it has none.
std::string_view extension_with_dot(std::string_view path);

}  // namespace kestrine::base
