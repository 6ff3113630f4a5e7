#include "support/engine_locks.h"

#include "support/killed_child.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace kestrine::testing {

namespace {

// Asked from a child process: this process's own locks never stand in its way.
bool locked_elsewhere(const std::filesystem::path& file, off_t start, off_t length) {
  return child_exit_status([&] {
           const int fd = open(file.c_str(), O_RDWR);
           if (fd < 0) throw std::runtime_error("no such file");
           struct flock fl {};
           fl.l_type = F_WRLCK;
           fl.l_whence = SEEK_SET;
           fl.l_start = start;
           fl.l_len = length;
           const bool held = fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
           if (!held) throw std::runtime_error("the mark is gone");
         }) == 0;
}

}  // namespace

bool shared_memory_marked_in_use(const std::filesystem::path& database) {
  std::filesystem::path shm = database;
  shm += "-shm";
  return locked_elsewhere(shm, 128, 1);
}

bool database_marked_in_use(const std::filesystem::path& database) {
  // The engine's shared lock range: 510 bytes after the pending and reserved bytes at 1 GiB.
  return locked_elsewhere(database, 0x40000002, 510);
}

}  // namespace kestrine::testing
