// The copy of the open survey database that "Output copy of database" leaves beside
// the exported files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvex::output {

// Where the press's copy of the open survey database goes: the folder, under the
// survey's own file name. A target that is the open file itself is refused before
// anything is asked; an existing target is to be replaced only when the user agrees.
// None when the press ends there (refused, or the user said No); nothing is written.
std::optional<std::filesystem::path> survey_copy_target(const std::string& output_folder);

// Writes the copy at the target while the survey stays open: made beside it first, then
// put in its place, so that a failed copy (it throws) leaves an older file there as it
// was and the open database as it is.
void write_survey_copy(const std::filesystem::path& target);

}  // namespace orvex::output
