#include "base/temp_names.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrine::base {
namespace fs = std::filesystem;

fs::path temp_folder() {
  for (const char* var : {"TEMP", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return fs::path(v);
  }
  return fs::path("/tmp");
}

namespace {
std::vector<char> name_template(const fs::path& folder, std::string_view prefix,
                                std::string_view suffix) {
  const std::string t = (folder / (std::string(prefix) + "XXXXXX" + std::string(suffix))).string();
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  return buf;
}
}  // namespace

std::optional<fs::path> make_unique_file(const fs::path& folder, std::string_view prefix,
                                         std::string_view suffix) {
  auto buf = name_template(folder, prefix, suffix);
  const int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return fs::path(buf.data());
}

std::optional<fs::path> make_unique_folder(const fs::path& parent, std::string_view prefix) {
  auto buf = name_template(parent, prefix, {});
  if (::mkdtemp(buf.data()) == nullptr) return std::nullopt;
  return fs::path(buf.data());
}

}  // namespace kestrine::base
