// A text file the transform families write line by line (LF line ends): closed when the
// object goes, and removed by discard() when the file cannot be finished.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::transforms {

class TextOutput {
 public:
  TextOutput() = default;
  ~TextOutput() { close(); }
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Creates the file, replacing one of the name.
  bool create(const std::string& path);
  // False once any line has failed to go out.
  bool line(std::string_view text);
  bool ok() const { return unit_ > 0 && ok_; }
  // Closes the file; false when a line failed.
  bool close();
  // Closes and deletes the file.
  void discard();

 private:
  std::string path_;
  int32_t unit_ = 0;
  bool ok_ = true;
};

}  // namespace qel::transforms
