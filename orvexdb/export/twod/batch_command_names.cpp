#include "export/twod/batch_command_names.h"

namespace orvex::output {

std::string batch_file_argument(std::string_view name) {
  if (name.find_first_of(" &|<>^%") == std::string_view::npos) return std::string(name);
  return "\"" + std::string(name) + "\"";
}

}  // namespace orvex::output
