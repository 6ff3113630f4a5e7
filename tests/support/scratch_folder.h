// A fresh private folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrine::testing {

class ScratchFolder {
 public:
  // With `enter` the folder is also the current folder while it lives, for routines
  // that write fixed names into the current folder. Throws when no folder can be made.
  explicit ScratchFolder(bool enter = false, std::string_view prefix = "kestrine-test-");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;  // the current folder to return to, when entered
};

}  // namespace kestrine::testing
