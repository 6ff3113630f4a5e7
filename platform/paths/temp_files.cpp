#include "paths/temp_files.h"

#include "base/temp_names.h"
#include "paths/path_names.h"
#include "text/text_basics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace kestrine::paths {

using namespace kestrine::text;

std::string temp_folder() { return kestrine::base::temp_folder().string(); }

std::string make_temp_file_name(std::string_view folder, std::string_view prefix) {
  const std::string_view given = trim_blanks(folder);
  std::string dir = absolute_path_name(given.empty() ? std::string_view(".") : given);
  if (dir.back() != '/') dir += '/';
  const std::string stem(first_chars(prefix, 3));

  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char number[16];
    std::snprintf(number, sizeof number, "%X", unsigned(random() & 0xFFFFFu) + 1u);
    const std::string name = dir + stem + number + ".tmp";
    // O_EXCL: the name is ours only if this call created the file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

ScopedTempFile::ScopedTempFile(std::string_view prefix)
    : path_(make_temp_file_name(temp_folder(), prefix)) {
  if (path_.empty()) throw std::runtime_error("A temporary work file could not be created");
}

ScopedTempFile::~ScopedTempFile() {
  std::error_code ignored;  // a file already gone needs no removal
  std::filesystem::remove(path_, ignored);
}

}  // namespace kestrine::paths
