// Writing a whole file so that a failure never leaves a half-written file in its place:
// the bytes go to a new file beside the target, which then takes the target's name.
#pragma once

#include <filesystem>
#include <string_view>

namespace kestrine::base {

// True when the target holds exactly `bytes`; false (and the target as it was) when
// the file could not be written.
bool replace_file_contents(const std::filesystem::path& target, std::string_view bytes);

}  // namespace kestrine::base
