// The end messages of an export run, as the user reads them: the system's words, then
// the folder the files went to.
#pragma once

#include "export/output_left_out.h"

#include <filesystem>
#include <string>

namespace orvex::output {

inline std::string data_output_done_in(const std::filesystem::path& folder) {
  return "Data output complete\n\nThe files are in " + folder.string();
}

inline std::string processing_done_in(const std::filesystem::path& folder) {
  return "Processing complete\n\nThe files are in " + folder.string();
}

}  // namespace orvex::output
