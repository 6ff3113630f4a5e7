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

// A file bound to another name with a bind mount (as a file is bound into a container),
// until destroyed; the name is made as an empty file where there is none. Needs the
// right to mount as SmallDisk does: without it bound() is false and the test skips.
class BoundFile {
 public:
  BoundFile(const std::filesystem::path& file, const std::filesystem::path& name);
  ~BoundFile();
  BoundFile(const BoundFile&) = delete;
  BoundFile& operator=(const BoundFile&) = delete;

  bool bound() const { return bound_; }

 private:
  std::filesystem::path name_;
  bool bound_ = false;
};

}  // namespace kestrine::testing
