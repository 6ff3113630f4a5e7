// Names for work files, and whole-file copy and delete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/temp_names.h"

namespace qel {

// The folder for temporary files: TEMP, else TMPDIR, else /tmp.
using kestrine::base::temp_folder;

struct ScratchName {
  std::string name;    // prefix + four digits + ".tmp"; on failure the last candidate tried
  int32_t status = 0;  // 0, or -1 when no name was found or it would not fit
};

// A name that no file has yet: the prefix ("~scratch" when blank) followed by 0000 to
// 0256 and ".tmp", the first that does not exist. `capacity` is the room of the caller's
// name text; a name that cannot fit it is refused with status -1 and no name.
ScratchName scratch_file_name(std::string_view prefix, size_t capacity = SIZE_MAX);

// Creates a new, empty file with a unique name starting with `prefix` in `folder`
// (the temporary folder when blank) and returns its path; nullopt when it cannot.
std::optional<std::filesystem::path> temp_file_name(std::string_view folder,
                                                    std::string_view prefix);

// Copies source over target, replacing an existing target. False on any failure.
bool copy_file(const std::filesystem::path& source, const std::filesystem::path& target);

// Deletes the file when one of that name exists: 1 when it was deleted, else 0.
int32_t delete_file(const std::filesystem::path& path);

// Removes a work file on every path out of the scope that made it, unless released.
class RemoveOnExit {
 public:
  RemoveOnExit() = default;
  explicit RemoveOnExit(std::filesystem::path path) : path_(std::move(path)) {}
  ~RemoveOnExit() { remove(); }
  RemoveOnExit(RemoveOnExit&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  RemoveOnExit& operator=(RemoveOnExit&& other) noexcept {
    if (this != &other) {
      remove();
      path_ = std::move(other.path_);
      other.path_.clear();
    }
    return *this;
  }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes the file now.
  void remove() {
    if (!path_.empty()) delete_file(path_);
    path_.clear();
  }
  // Keeps the file.
  void release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

}  // namespace qel
