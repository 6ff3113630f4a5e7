#include "qeldir/folder_lister.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace qel {

namespace fs = std::filesystem;

std::optional<FolderListing> FileSystemLister::list(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  FolderListing out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::error_code kind;
    const std::string name = it->path().filename().string();
    if (it->is_directory(kind))
      out.folders.push_back(name);
    else
      out.files.push_back(name);
  }
  std::sort(out.folders.begin(), out.folders.end());
  std::sort(out.files.begin(), out.files.end());
  return out;
}

namespace {
bool is_mount_point(const fs::path& p) {
  struct stat self {
  }, parent{};
  if (stat(p.c_str(), &self) != 0 || stat(p.parent_path().c_str(), &parent) != 0) return false;
  return S_ISDIR(self.st_mode) && self.st_dev != parent.st_dev;
}

void add_mounts(const fs::path& under, int picture, std::vector<FolderRoot>& out, int depth) {
  std::error_code ec;
  for (fs::directory_iterator it(under, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_directory(kind)) continue;
    if (is_mount_point(it->path()))
      out.push_back({it->path().string(), picture});
    else if (depth > 0)
      add_mounts(it->path(), picture, out, depth - 1);  // /media/<user>/<volume>
  }
}
}  // namespace

std::vector<FolderRoot> FileSystemLister::roots() {
  std::vector<FolderRoot> out{{"/", 2}};
  add_mounts("/media", 1, out, 1);
  add_mounts("/mnt", 2, out, 0);
  return out;
}

int picture_for_file(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos) return 10;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == "BMP" || ext == "JPG" || ext == "GIF") return 6;
  if (ext == "EXE" || ext == "COM") return 7;
  if (ext == "HLP") return 8;
  if (ext == "TXT" || ext == "DOC") return 9;
  return 10;
}

}  // namespace qel
