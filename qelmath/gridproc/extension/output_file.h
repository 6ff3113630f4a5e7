// An output file created (or cut to empty) for one call, removed again unless the
// call completes, so a failed routine leaves no half-written grid behind.
#pragma once

#include <filesystem>
#include <system_error>

#include "common/byte_file.h"

namespace qel::gridproc {

class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path) : path_(path) {
    opened_ = file_.open(path, ByteFile::Mode::Create);
  }
  ~OutputFile() {
    file_.close();
    if (opened_ && !kept_) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  bool opened() const { return opened_; }
  ByteFile& file() { return file_; }
  bool keep() {
    kept_ = file_.flush();
    return kept_;
  }

 private:
  std::filesystem::path path_;
  ByteFile file_;
  bool opened_ = false;
  bool kept_ = false;
};

}  // namespace qel::gridproc
