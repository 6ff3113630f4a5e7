// The copy of the open survey database that "Output copy of database" leaves beside
// the exported files.
#pragma once

#include <string>

namespace orvex::output {

// Copies the open survey database into the folder under its own file name, while it
// stays open. A target that is the open file itself is refused before anything is
// asked; an existing target is replaced only when the user agrees. False when the
// press ends there (refused, or the user said No). A failed copy throws; the open
// database is left as it was.
bool copy_survey_database(const std::string& output_folder);

}  // namespace orvex::output
