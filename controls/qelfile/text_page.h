// The "Plain Text" page of the file view: the first lines of any file, trimmed.
#pragma once

#include <string>
#include <vector>

namespace qel {

inline constexpr int kTextPageLines = 128;

struct TextPage {
  std::vector<std::string> lines;  // UTF-8, blanks trimmed at both ends
  // True when no CR occurs in the first 512 bytes: the lines were then read byte by byte
  // with any line end, keeping printable ASCII only.
  bool byte_reader = false;
};

// At most kTextPageLines lines of the file; read errors end the page quietly with what
// was read.
TextPage read_text_page(const std::string& path);

}  // namespace qel
