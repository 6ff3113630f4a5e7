// What every fuzz target does with its input before a reader sees it: the bytes written
// as a file in a folder of the process's own (removed when the process ends), and the
// leading bytes a target spends on choosing a name, a reader or a second file. Header
// only and plain C++, so that the library's targets, configured on their own, use it too.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kestrine::fuzz {

// One folder per process under the temporary folder, kept for the whole run.
class WorkFolder {
 public:
  WorkFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("kestrinefuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The user's settings and data folders of the process are folders of its work folder:
// no input ever writes the settings of the user who runs the fuzzing.
inline const std::filesystem::path& work_folder() {
  static const WorkFolder folder;
  static const bool private_user_folders = [] {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const std::filesystem::path p = folder.path() / name;
      std::filesystem::create_directories(p);
      ::setenv(name, p.c_str(), 1);
    }
    return true;
  }();
  (void)private_user_folders;
  return folder.path();
}

// Writes the bytes as the named file of the work folder and returns its path.
inline std::filesystem::path write_input(const std::string& name, const uint8_t* data,
                                         std::size_t size) {
  const std::filesystem::path p = work_folder() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p;
}

// Empties the work folder, for readers that leave files beside their input or look for
// companions of it; the user folders stay.
inline void clear_work_folder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(work_folder(), ignored)) {
    const std::string name = entry.path().filename().string();
    if (name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME")
      std::filesystem::remove_all(entry.path(), ignored);
  }
}

// The input without its first byte, which the target used to choose something.
struct Choice {
  uint8_t pick = 0;
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};
inline Choice split_choice(const uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return {data[0], data + 1, size - 1};
}

// Two files in one input: two bytes (low first) give the length of the first, the rest
// is the second. A length past the end takes everything.
struct Pair {
  const uint8_t* first = nullptr;
  std::size_t first_size = 0;
  const uint8_t* second = nullptr;
  std::size_t second_size = 0;
};
inline bool split_pair(const uint8_t* data, std::size_t size, Pair& pair) {
  if (size < 2) return false;
  std::size_t n = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8;
  if (n > size - 2) n = size - 2;
  pair = {data + 2, n, data + 2 + n, size - 2 - n};
  return true;
}

}  // namespace kestrine::fuzz
