// The temporary folder and new files and folders with unique names in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrine::base {

// TEMP, else TMPDIR, else /tmp.
std::filesystem::path temp_folder();

// Creates a new, empty file `prefix` + six unique characters + `suffix` in the folder
// and returns its path; nullopt when it cannot. The name is ours alone (mkstemps).
std::optional<std::filesystem::path> make_unique_file(const std::filesystem::path& folder,
                                                      std::string_view prefix,
                                                      std::string_view suffix);

// Creates a new folder `prefix` + six unique characters, readable by its owner only.
std::optional<std::filesystem::path> make_unique_folder(const std::filesystem::path& parent,
                                                        std::string_view prefix);

}  // namespace kestrine::base
