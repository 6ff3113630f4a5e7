// A small file system of its own (tmpfs) for the tests of a full disk or a read-only
// medium. Mounting needs
// the right to mount (root in CI); without it mounted() is false and the test skips.
#pragma once

#include <cstdint>
#include <filesystem>

#include "support/scratch_folder.h"

namespace kestrine::testing {

class SmallDisk {
 public:
  explicit SmallDisk(std::uintmax_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

  // Takes the free room with a filler file until about `leave` bytes (whole blocks)
  // are free; false when it could not.
  bool fill(std::uintmax_t leave = 0);
  // Gives the filler's room back.
  void unfill();
  std::uintmax_t free_bytes() const;
  // Mounts the file system again read-only, as a medium nobody may write, root
  // included; false when it could not.
  bool make_read_only();

 private:
  ScratchFolder folder_{false, "kestrine-disk-"};
  bool mounted_ = false;
};

}  // namespace kestrine::testing
