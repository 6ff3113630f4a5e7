// Points TEMP, and so the program's temporary folder, at a folder of the test while the
// object lives, so that files left behind are seen; the earlier value comes back after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace orvex::testing {

class TempFolderOverride {
 public:
  explicit TempFolderOverride(const std::string& folder) {
    if (const char* old = std::getenv("TEMP")) old_ = old;
    std::filesystem::create_directories(folder);
    setenv("TEMP", folder.c_str(), 1);
  }
  ~TempFolderOverride() {
    if (old_)
      setenv("TEMP", old_->c_str(), 1);
    else
      unsetenv("TEMP");
  }
  TempFolderOverride(const TempFolderOverride&) = delete;
  TempFolderOverride& operator=(const TempFolderOverride&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace orvex::testing
