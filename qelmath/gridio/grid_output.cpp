#include "gridio/grid_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace qel {

namespace fs = std::filesystem;

std::string output_grid_name(const std::string& trimmed) {
  return trimmed.size() < 2 ? std::string("outfile.grd") : trimmed;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

void remove_stale_output(const fs::path& out) {
  std::error_code ec;
  if (fs::is_regular_file(out, ec)) fs::remove(out, ec);
}

bool NewGridFile::create(const fs::path& path) {
  path_ = path;
  created_ = file_.open(path, ByteFile::Mode::Create);
  return created_;
}

NewGridFile::~NewGridFile() {
  file_.close();
  if (created_ && !keep_) {
    std::error_code ec;
    fs::remove(path_, ec);
  }
}

bool StagedGridFile::create(const fs::path& target) {
  target_ = target;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  ::close(fd);
  temp_ = tmpl;
  return file_.open(temp_, ByteFile::Mode::Update);
}

bool StagedGridFile::commit() {
  if (!file_.is_open()) return false;
  // The replacement keeps the permissions of the file it replaces; a new file gets the
  // usual ones rather than the private mode of a temporary file.
  mode_t mode;
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  file_.close();
  if (::chmod(temp_.c_str(), mode) != 0) return false;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

StagedGridFile::~StagedGridFile() {
  file_.close();
  if (!temp_.empty() && !committed_) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

}  // namespace qel
