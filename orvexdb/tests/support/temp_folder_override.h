// Points TEMP, and so the program's temporary folder, at a folder of the test while the
// object lives, so that files left behind are seen; the earlier value comes back after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace orvex::testing {

// The same for any variable that names a folder (XDG_CONFIG_HOME for the settings).
class FolderVariableOverride {
 public:
  FolderVariableOverride(std::string variable, const std::string& folder)
      : variable_(std::move(variable)) {
    if (const char* old = std::getenv(variable_.c_str())) old_ = old;
    std::filesystem::create_directories(folder);
    setenv(variable_.c_str(), folder.c_str(), 1);
  }
  ~FolderVariableOverride() {
    if (old_)
      setenv(variable_.c_str(), old_->c_str(), 1);
    else
      unsetenv(variable_.c_str());
  }
  FolderVariableOverride(const FolderVariableOverride&) = delete;
  FolderVariableOverride& operator=(const FolderVariableOverride&) = delete;

 private:
  std::string variable_;
  std::optional<std::string> old_;
};

class TempFolderOverride : public FolderVariableOverride {
 public:
  explicit TempFolderOverride(const std::string& folder) : FolderVariableOverride("TEMP", folder) {}
};

}  // namespace orvex::testing
