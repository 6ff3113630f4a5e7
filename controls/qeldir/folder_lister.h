// How the directory selector learns what a folder holds and which roots there are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qel {

struct FolderListing {
  std::vector<std::string> folders;  // names, sorted
  std::vector<std::string> files;    // names, sorted
};

struct FolderRoot {
  std::string path;  // "/" or a mount point such as "/media/usb"
  int picture = 2;   // 1 removable, 2 fixed
};

class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // The folder's content; nothing when it cannot be read.
  virtual std::optional<FolderListing> list(const std::string& folder) = 0;
  virtual std::vector<FolderRoot> roots() = 0;
};

// The file system: "/" first, then the mount points directly under /media/<user>,
// /media and /mnt.
class FileSystemLister : public FolderLister {
 public:
  std::optional<FolderListing> list(const std::string& folder) override;
  std::vector<FolderRoot> roots() override;
};

// The picture of a file node by its extension: the upper-cased name behind its first
// ".", so "archive.tar.gz" has the extension "TAR.GZ".
int picture_for_file(const std::string& name);

}  // namespace qel
