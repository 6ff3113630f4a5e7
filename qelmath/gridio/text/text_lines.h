// Line-by-line reading of text grid files: CR, LF and CR LF all end a line, so files
// from any platform read alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_file.h"

namespace qel {

class TextLines {
 public:
  bool open(const std::filesystem::path& path);
  bool is_open() const { return file_.is_open(); }
  // The next line without its end; false at the end of the file or on a read error.
  bool next(std::string& line);
  // Lines delivered so far.
  int64_t count() const { return count_; }
  // Whether the last false from next() was a read error rather than the end.
  bool error() const { return error_; }

 private:
  bool fill();
  ByteFile file_;
  std::vector<char> buf_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool error_ = false;
  int64_t count_ = 0;
};

}  // namespace qel
