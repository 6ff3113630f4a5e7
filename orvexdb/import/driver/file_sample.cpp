#include "import/driver/file_sample.h"

#include "base/text.h"
#include "util/parsing/text_lines.h"

#include <fstream>

namespace orvex::import {

std::optional<std::string> TrimmedLines::next() {
  if (at_end()) return std::nullopt;
  return std::string(kestrine::base::trim_blanks(util::read_text_line(in_)));
}

std::optional<std::string> TrimmedLines::next_nonblank() {
  while (auto line = next())
    if (!line->empty()) return line;
  return std::nullopt;
}

bool TrimmedLines::at_end() { return in_.peek() == std::char_traits<char>::eof(); }

FileSample::FileSample(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  readable_ = static_cast<bool>(in);
  if (!readable_) return;
  TrimmedLines lines(in);
  first_ = lines.next_nonblank();
  ends_after_first_ = !first_ || lines.at_end();
  if (ends_after_first_) return;
  while (following_.size() < kFollowingLines) {
    std::optional<std::string> line = lines.next_nonblank();
    if (!line) break;
    following_.push_back(std::move(*line));
  }
}

}  // namespace orvex::import
