// The current folder a command found on entry, made current again on every way out
// (success, Cancel, a refused file or an error): the file dialogs may move it, and
// later relative paths rely on it.
#pragma once

#include "paths/path_names.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace kestrine::paths {

class KeptFolder {
 public:
  KeptFolder() {
    std::error_code ec;
    const auto folder = std::filesystem::current_path(ec);
    if (!ec) folder_ = folder.string();
  }
  ~KeptFolder() {
    if (!folder_.empty()) change_to_folder(folder_);
  }
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

 private:
  std::string folder_;
};

}  // namespace kestrine::paths
