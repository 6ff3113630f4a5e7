// Splitting file paths into folder, name, base name and extension, and the few file
// system look-ups the readers need. "/" is the separator; a "\" from a Windows-made
// name is taken as one too when a name is split. There are no drive letters.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrine::paths {

// The full path resolved against the current folder, "." and ".." resolved, without a
// trailing "/" except for the root.
std::string absolute_path_name(std::string_view path);

// The file-name part; a name without any separator comes back exactly as passed.
std::string file_name_of_path(std::string_view path);
// The file name without its last extension.
std::string file_base_name(std::string_view path);
// The text after the last "." of the file name, empty when there is none.
std::string file_extension(std::string_view path);
// The path with "." and the extension added when its file name has no extension at all
// (the rule of the save dialogs); a name with any other extension stays as it is.
std::string with_default_extension(std::string_view path, std::string_view extension);
// The folder part ending in "/"; empty when the path holds no separator.
std::string folder_of_path(std::string_view path);
// The folder part beginning and ending with "/" (no drive exists to drop).
std::string folder_of_path_without_drive(std::string_view path);

// The name (not the path) of the first ordinary file the path finds, "*" and "?"
// allowed; a name that differs only in letter case is found when no exact one is.
// Empty when none is found or the search fails.
std::string file_exists(std::string_view path);

// Both paths name the same file: compared exactly after resolving ".", ".." and links
// (on this system two names that differ in letter case are two files). False when
// either cannot be resolved.
bool same_file_path(const std::filesystem::path& a, const std::filesystem::path& b);

// Makes the folder of the path (or the path itself when it is a folder) current.
// Does nothing when it cannot.
void change_to_folder(std::string_view path);

}  // namespace kestrine::paths
