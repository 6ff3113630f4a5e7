// What the content probes of the readers look at: the first non-blank line of a file and
// the eight non-empty lines after it, trimmed of blanks and read once for all probes.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import {

// Lines trimmed of blanks, with a look at whether the file ends after each.
class TrimmedLines {
 public:
  explicit TrimmedLines(std::istream& in) : in_(in) {}
  // The next line; none when the file had ended before it.
  std::optional<std::string> next();
  // The next line that is not empty; none at the end of the file.
  std::optional<std::string> next_nonblank();
  bool at_end();

 private:
  std::istream& in_;
};

class FileSample {
 public:
  static constexpr size_t kFollowingLines = 8;

  explicit FileSample(std::string path);
  const std::string& path() const { return path_; }
  // Whether the file could be opened.
  bool readable() const { return readable_; }
  // The first non-blank line; none when the file has none.
  const std::optional<std::string>& first_line() const { return first_; }
  // Whether the file ends right after the first non-blank line.
  bool ends_after_first() const { return ends_after_first_; }
  // Up to eight non-empty lines after the first; fewer when the file ended before.
  const std::vector<std::string>& following() const { return following_; }

 private:
  std::string path_;
  bool readable_ = false;
  std::optional<std::string> first_;
  bool ends_after_first_ = true;
  std::vector<std::string> following_;
};

}  // namespace orvex::import
