// Writing the use decisions of the readings below the current node back into the flag
// character of their data lines in the TEM processing files of a folder, after copying
// the folder's files to its "backup" subfolder.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::mainwin {

void update_gilvane_use_flags();

}  // namespace orvex::mainwin
