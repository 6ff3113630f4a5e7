// Points XDG_CONFIG_HOME, and so the settings stores, at a folder of the test while the
// object lives, so that nothing of the user's settings is read or changed; the earlier
// value comes back after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace orvex::testing {

class ConfigFolderOverride {
 public:
  explicit ConfigFolderOverride(const std::string& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigFolderOverride() {
    if (old_)
      ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  ConfigFolderOverride(const ConfigFolderOverride&) = delete;
  ConfigFolderOverride& operator=(const ConfigFolderOverride&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace orvex::testing
