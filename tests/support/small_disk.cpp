#include "small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace kestrine::testing {

namespace {
constexpr const char* kFiller = ".filler";
}

SmallDisk::SmallDisk(std::uintmax_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  mounted_ = mount("kestrine-test", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
}

bool SmallDisk::fill(std::uintmax_t leave) {
  const std::filesystem::path filler = folder_ / kFiller;
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
    // until the disk refuses
  }
  // Full now: give back what is to stay free, in whole blocks.
  const off_t size = lseek(fd, 0, SEEK_END);
  const off_t give = static_cast<off_t>((leave + 4095) / 4096 * 4096);
  const bool done = give == 0 || ftruncate(fd, size > give ? size - give : 0) == 0;
  close(fd);
  return done;
}

void SmallDisk::unfill() {
  std::error_code ec;
  std::filesystem::remove(folder_ / kFiller, ec);
}

bool SmallDisk::make_read_only() {
  return mounted_ && mount(nullptr, folder_.path().c_str(), nullptr,
                           MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

std::uintmax_t SmallDisk::free_bytes() const {
  std::error_code ec;
  return std::filesystem::space(folder_.path(), ec).available;
}

BoundFile::BoundFile(const std::filesystem::path& file, const std::filesystem::path& name)
    : name_(name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  bound_ = mount(file.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

BoundFile::~BoundFile() {
  if (bound_) umount2(name_.c_str(), MNT_DETACH);
}

}  // namespace kestrine::testing
