#include "base/file_access.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kestrine::base {

bool may_write(const std::filesystem::path& entry) {
  struct stat st {};
  if (stat(entry.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return access(entry.c_str(), W_OK) == 0;
}

std::filesystem::path resolved_path(const std::filesystem::path& name) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
  if (ec) return name;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? name : resolved;
}

unsigned long link_count(const std::filesystem::path& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_nlink) : 0;
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace kestrine::base
