// The temporary folder and new files and folders with unique names in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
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

// This machine's name ("localhost" when it has none).
std::string host_name();

// "<host>-<process>-": what a temporary name carries after its prefix so that a later run
// can tell the leftovers of a run that was killed from the files of a run that goes on.
std::string maker_tag();

// Removes from the folder the files and folders named `prefix` + a maker tag + six
// characters + `suffix` (as made with make_unique_file and make_unique_folder from
// `prefix` + maker_tag()) whose maker ran on this host and no longer runs. The entries of
// running processes, of other hosts and of other names stay.
void remove_leftovers(const std::filesystem::path& folder, std::string_view prefix,
                      std::string_view suffix);

}  // namespace kestrine::base
