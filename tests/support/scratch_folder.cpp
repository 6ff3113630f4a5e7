#include "scratch_folder.h"

#include <stdexcept>
#include <system_error>

#include "base/temp_names.h"

namespace kestrine::testing {

ScratchFolder::ScratchFolder(bool enter, std::string_view prefix) {
  auto made = base::make_unique_folder(base::temp_folder(), prefix);
  if (!made) throw std::runtime_error("no scratch folder in " + base::temp_folder().string());
  path_ = *made;
  if (enter) {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!old_.empty()) std::filesystem::current_path(old_, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kestrine::testing
