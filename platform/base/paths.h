// Splitting file names. "/" and "\" (from a name made on Windows) are both taken as
// separators; the extension starts at the last "." of the file-name part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrine::base {

bool has_path_separator(std::string_view path);
// The part after the last separator; the whole text when there is none.
std::string_view file_name_part(std::string_view path);
// The file-name part from its last "." on, the dot included; empty when it has none.
std::string_view extension_with_dot(std::string_view path);
// The text when it can stand as one file name in a folder: not empty, not "." or "..",
// without "/", "\" or NUL. Names taken from files or users pass here before a path is
// built from them, so that none leads out of its folder.
std::optional<std::string> file_name_component(std::string_view text);
// A label from data made into one file name: separators ("/", "\\", ":"), control
// characters and the dots of every ".." become "_", and so does a name "."; nothing for
// an empty label.
std::optional<std::string> file_name_from_label(std::string_view text);

}  // namespace kestrine::base
