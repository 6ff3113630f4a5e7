#include "gridio/file_names.h"

#include <cstdio>
#include <system_error>

namespace qel {
namespace fs = std::filesystem;

namespace {
// Any directory entry counts, a dangling link included, so the name is truly free.
bool name_taken(const std::string& name) {
  std::error_code ec;
  const auto st = fs::symlink_status(name, ec);
  return ec ? st.type() != fs::file_type::not_found : fs::exists(st);
}
}  // namespace

ScratchName scratch_file_name(std::string_view prefix, size_t capacity) {
  ScratchName out;
  const std::string base = prefix.empty() ? std::string("~scratch") : std::string(prefix);
  if (base.size() + 8 > capacity) {
    out.status = -1;
    return out;
  }
  for (int i = 0; i <= 256; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d.tmp", i);
    out.name = base + digits;
    if (!name_taken(out.name)) return out;
  }
  out.status = -1;
  return out;
}

std::optional<fs::path> temp_file_name(std::string_view folder, std::string_view prefix) {
  const fs::path dir = folder.empty() ? temp_folder() : fs::path(std::string(folder));
  return kestrine::base::make_unique_file(dir, prefix, ".tmp");
}

bool copy_file(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec) && !ec;
}

int32_t delete_file(const fs::path& path) {
  std::error_code ec;
  const auto st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return 0;
  return fs::remove(path, ec) && !ec ? 1 : 0;
}

}  // namespace qel
