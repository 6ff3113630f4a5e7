// Output grid files of the whole-grid writers: the name rule, the check that an output
// is not one of the inputs, and files that disappear unless the writer finishes them.
#pragma once

#include <filesystem>
#include <string>

#include "common/byte_file.h"

namespace qel {

// The caller's (already trimmed) output name, or "outfile.grd" in the current folder
// when fewer than 2 characters remain.
std::string output_grid_name(const std::string& trimmed);

// True when both names lead to one existing file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Removes a regular file left under an output name by an earlier run, for routines
// without a status whose failure must show as a missing file.
void remove_stale_output(const std::filesystem::path& out);

// A new output written in place of whatever the name held (truncated on create). It is
// removed when destroyed unless keep() was called, so a failed writer leaves no
// half-written grid behind.
class NewGridFile {
 public:
  bool create(const std::filesystem::path& path);
  ByteFile& file() { return file_; }
  int error() const { return file_.error(); }
  void keep() { keep_ = true; }
  ~NewGridFile();

 private:
  ByteFile file_;
  std::filesystem::path path_;
  bool created_ = false;
  bool keep_ = false;
};

// An output that replaces `target` only when complete: written to a unique file in the
// same folder and renamed over the target by commit(). Used where the output may be the
// input itself; the input stays whole until the new file is complete.
class StagedGridFile {
 public:
  bool create(const std::filesystem::path& target);
  ByteFile& file() { return file_; }
  bool commit();
  ~StagedGridFile();

 private:
  ByteFile file_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace qel
