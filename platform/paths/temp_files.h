// Names for temporary files.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::paths {

// Creates a new, empty file with a unique name in the folder (the current folder when
// it is blank): the prefix's first three characters, a hexadecimal number and ".tmp".
// Returns its full name, or an empty text when no file could be created. The caller
// removes the file when done with it.
std::string make_temp_file_name(std::string_view folder, std::string_view prefix);

// The folder for temporary files: TEMP, else TMPDIR, else /tmp.
std::string temp_folder();

// A work file of make_temp_file_name in the temporary folder, removed on every path out
// of the scope that made it. Throws std::runtime_error when no file could be created.
class ScopedTempFile {
 public:
  explicit ScopedTempFile(std::string_view prefix);
  ~ScopedTempFile();
  ScopedTempFile(const ScopedTempFile&) = delete;
  ScopedTempFile& operator=(const ScopedTempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kestrine::paths
