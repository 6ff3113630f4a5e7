// The current folder a file command found on entry, made current again on every way
// out (success, Cancel, a refused file or an error), since the file dialogs may move it.
#pragma once

#include "paths/path_names.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::mainwin {

class RememberedFolder {
 public:
  RememberedFolder() {
    std::error_code ec;
    const auto folder = std::filesystem::current_path(ec);
    if (!ec) folder_ = folder.string();
  }
  ~RememberedFolder() {
    if (!folder_.empty()) kestrine::paths::change_to_folder(folder_);
  }
  RememberedFolder(const RememberedFolder&) = delete;
  RememberedFolder& operator=(const RememberedFolder&) = delete;

 private:
  std::string folder_;
};

}  // namespace orvex::mainwin
