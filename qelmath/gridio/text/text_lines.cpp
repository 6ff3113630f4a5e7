#include "gridio/text/text_lines.h"

namespace qel {

bool TextLines::open(const std::filesystem::path& path) {
  buf_.assign(1 << 16, 0);
  pos_ = end_ = 0;
  eof_ = false;
  error_ = false;
  count_ = 0;
  return file_.open(path, ByteFile::Mode::Read);
}

bool TextLines::fill() {
  if (eof_) return false;
  const int64_t n = file_.read_some(buf_.data(), buf_.size());
  if (n <= 0) {
    error_ = n < 0;
    eof_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

bool TextLines::next(std::string& line) {
  line.clear();
  bool any = false;
  while (true) {
    if (pos_ == end_ && !fill()) {
      if (any) ++count_;
      return any;
    }
    any = true;
    const char c = buf_[pos_++];
    if (c == '\n') break;
    if (c == '\r') {
      if (pos_ == end_) fill();
      if (pos_ < end_ && buf_[pos_] == '\n') ++pos_;
      break;
    }
    line.push_back(c);
  }
  ++count_;
  return true;
}

}  // namespace qel
