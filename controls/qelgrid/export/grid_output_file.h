// One file of an export, written under a unique name beside its target and put in the
// target's place only when the whole export succeeded: a refused or failed export leaves
// an older file of that name as it was and no part of the new one. Every failure throws
// std::runtime_error with the system's reason, which the writers' callers show.
#pragma once

#include "base/replacing_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qelgrid::gridexport {

class GridOutputFile {
 public:
  // Throws when the file cannot be made (no such folder, no right to write there).
  explicit GridOutputFile(std::filesystem::path target);

  const std::filesystem::path& target() const { return file_.target(); }
  void write(std::string_view bytes);
  // The text and CR LF.
  void write_line(std::string_view text);
  // Every byte of another file, read a block at a time.
  void write_file_contents(const std::filesystem::path& source);
  // Writes over bytes already written and goes back to the end.
  void write_at(uint64_t offset, std::string_view bytes);
  // The bytes written so far: the offset of the next write.
  uint64_t size() const { return file_.size(); }
  // Puts the file in its target's place.
  void commit();

 private:
  [[noreturn]] void failed() const;

  kestrine::base::ReplacingFile file_;
};

}  // namespace qelgrid::gridexport
