#include "base/file_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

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

namespace {

// A path of the mount table, its blanks, tabs, new lines and backslashes written as
// octal escapes ("\040").
std::string mount_table_path(const std::string& field) {
  std::string path;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        path +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    path += field[i];
  }
  return path;
}

struct Mount {
  std::string device;  // "major:minor"
  std::string root;    // what of its file system is mounted ("/" for all of it)
  std::filesystem::path point;
};

bool same_file(const struct stat& a, const std::filesystem::path& path) {
  struct stat b {};
  return stat(path.c_str(), &b) == 0 && S_ISREG(b.st_mode) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

std::vector<std::filesystem::path> mounted_names(const std::filesystem::path& file) {
  struct stat own {};
  if (stat(file.c_str(), &own) != 0 || !S_ISREG(own.st_mode)) return {};
  std::ifstream table("/proc/self/mountinfo");
  std::vector<Mount> mounts;
  for (std::string line; std::getline(table, line);) {
    // The mount's number, its parent's, its device, its root and its mount point.
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (fields >> id >> parent >> device >> root >> point)
      mounts.push_back({device, mount_table_path(root), mount_table_path(point)});
  }
  std::vector<std::filesystem::path> names;
  const auto add = [&](const std::filesystem::path& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (mounts.empty()) {
    struct stat folder {};
    if (stat(folder_of(file).c_str(), &folder) == 0 && folder.st_dev != own.st_dev) add(file);
    return names;
  }
  // Only a part of a file system is bound to another name; a file bound stands at a mount
  // point whose root is the file.
  for (const Mount& bound : mounts) {
    if (bound.root == "/" || !same_file(own, bound.point)) continue;
    add(bound.point);
    // The file bound there, in every mount of its file system that holds it.
    for (const Mount& whole : mounts) {
      if (whole.device != bound.device) continue;
      const std::string within = whole.root == "/" ? std::string() : whole.root;
      if (!bound.root.starts_with(within + "/")) continue;
      const std::filesystem::path source = whole.point / bound.root.substr(within.size() + 1);
      if (same_file(own, source)) add(source);
    }
  }
  return names;
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace kestrine::base
