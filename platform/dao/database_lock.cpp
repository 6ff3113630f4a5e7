#include "dao/database_lock.h"

#include "base/temp_names.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

namespace kestrine::dao {

namespace fs = std::filesystem;

namespace {

// Byte 0 of the lock file is the writer's, held exclusively; byte 1 is held shared by
// everyone who has the database open.
constexpr off_t kWriterByte = 0;
constexpr off_t kOpenByte = 1;

constexpr std::array<std::string_view, 4> kSideSuffixes = {"-wal", "-shm", "-journal", ".lock"};

bool set_lock(int fd, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for open-description locks
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The first lock of another open description in the range that conflicts with `type`;
// nothing when there is none (or it cannot be told).
std::optional<off_t> locked_elsewhere(int fd, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return std::nullopt;
  return fl.l_start;
}

// The descriptor still names the file at the path: a lock taken on a lock file that its
// last holder removed meanwhile holds nothing.
bool still_at_path(int fd, const fs::path& path) {
  struct stat held {
  }, named{};
  if (fstat(fd, &held) != 0 || stat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string program_name() {
  char name[64] = {};
  const int fd = open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t n = read(fd, name, sizeof name - 1);
  close(fd);
  std::string text(name, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// One line: process number, host and program, separated by blanks (a program's name may
// hold blanks; it is last).
std::string holder_line() {
  return std::to_string(getpid()) + " " + base::host_name() + " " + program_name() + "\n";
}

LockHolder read_holder(int fd) {
  char buffer[512] = {};
  const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  LockHolder holder;
  if (n <= 0) return holder;
  std::string_view text(buffer, static_cast<size_t>(n));
  text = text.substr(0, text.find('\n'));
  const size_t blank = text.find(' ');
  const std::string_view pid = text.substr(0, blank);
  long value = 0;
  const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  if (ec != std::errc() || end != pid.data() + pid.size() || value <= 0) return holder;
  holder.pid = value;
  if (blank == std::string_view::npos) return holder;
  text.remove_prefix(blank + 1);
  const size_t next = text.find(' ');
  holder.host = std::string(text.substr(0, next));
  if (next != std::string_view::npos) holder.program = std::string(text.substr(next + 1));
  return holder;
}

std::string lock_key(const fs::path& file) {
  std::error_code ec;
  const fs::path c = fs::weakly_canonical(fs::absolute(file, ec), ec);
  return ec ? file.string() : c.string();
}

}  // namespace

namespace detail {

// The process's one open description of a lock file, shared by its holds.
struct LockState {
  std::string key;
  fs::path path;
  int fd = -1;
  pid_t owner = 0;  // a forked child inherits the table, not the holds
  int writers = 0;
  ~LockState();
};

}  // namespace detail

namespace {

// Neither is destroyed: a hold kept by a static object is released at exit.
std::mutex& table_mutex() {
  static auto* mutex = new std::mutex();
  return *mutex;
}
std::map<std::string, std::weak_ptr<detail::LockState>>& table() {
  static auto* states = new std::map<std::string, std::weak_ptr<detail::LockState>>();
  return *states;
}

[[noreturn]] void lock_file_error(const fs::path& path, int error) {
  raise(err::FileNotFound, "The lock file '" + path.string() +
                               "' cannot be made: " + std::generic_category().message(error));
}

}  // namespace

detail::LockState::~LockState() {
  if (fd < 0) return;
  // A forked child shares the parent's open description: only the parent lets it go.
  if (owner != getpid()) {
    close(fd);
    return;
  }
  // The last hold of every program removes the lock file; one that still sees another
  // hold leaves it to that one.
  if (set_lock(fd, F_WRLCK, 0, 2) && still_at_path(fd, path)) unlink(path.c_str());
  close(fd);
}

std::string holder_text(const LockHolder& holder) {
  std::string text;
  if (holder.pid > 0) {
    text = "process " + std::to_string(holder.pid);
    if (!holder.program.empty()) text += " (" + holder.program + ")";
  }
  if (!holder.host.empty())
    text += (text.empty() ? "" : " ") + std::string("on host ") + holder.host;
  return text;
}

DatabaseInUse::DatabaseInUse(const fs::path& file, LockHolder holder)
    : Error(err::FileInUse,
            [&] {
              const std::string who = holder_text(holder);
              return "The database '" + file.string() + "' is open in another program" +
                     (who.empty() ? std::string() : " (" + who + ")") + ".";
            }()),
      holder_(std::move(holder)) {}

DatabaseLock::DatabaseLock() noexcept = default;
DatabaseLock::~DatabaseLock() { release(); }
DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
    : state_(std::move(other.state_)), writer_(other.writer_) {
  other.writer_ = false;
}
DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::move(other.state_);
    writer_ = other.writer_;
    other.writer_ = false;
  }
  return *this;
}

fs::path DatabaseLock::lock_file(const fs::path& file) {
  fs::path p = file;
  p += ".lock";
  return p;
}

bool DatabaseLock::is_side_file(const fs::path& path) {
  const std::string name = path.filename().string();
  for (std::string_view suffix : kSideSuffixes) {
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    std::error_code ec;
    fs::path owner = path;
    owner.replace_filename(name.substr(0, name.size() - suffix.size()));
    if (fs::is_regular_file(owner, ec)) return true;
  }
  return false;
}

namespace {

// Opens the lock file and takes the open byte on it (and the writer byte for a writer),
// retrying when the file was removed or replaced meanwhile. Returns the descriptor, or
// -1 with errno set when the file cannot be opened; throws DatabaseInUse.
int open_locked(const fs::path& file, const fs::path& path, bool writer) {
  int refusals = 0;
  for (int attempt = 0; attempt < 500; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
      // Another user's lock file: a reader locks it as it is; a writer is refused while
      // its maker writes, and otherwise makes it anew when the maker has ended.
      const int error = errno;
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd >= 0 && writer) {
        const auto held = locked_elsewhere(fd, F_WRLCK, kWriterByte, 2);
        if (held && *held == kWriterByte) {
          LockHolder holder = read_holder(fd);
          close(fd);
          throw DatabaseInUse(file, std::move(holder));
        }
        close(fd);
        if (!held && unlink(path.c_str()) == 0) continue;
        errno = error;
        return -1;
      }
    }
    if (fd < 0) return -1;
    if (writer && !set_lock(fd, F_WRLCK, kWriterByte, 1)) {
      const int error = errno;
      if (error != EAGAIN && error != EACCES) {
        close(fd);
        errno = error;
        return -1;
      }
      if (!still_at_path(fd, path)) {  // its holder removed it as we came
        close(fd);
        continue;
      }
      // A last holder that is closing holds the writer byte too for a moment, while it
      // removes the file: asked again a few times before it counts as a writer.
      if (++refusals < 5) {
        close(fd);
        usleep(2000);
        continue;
      }
      LockHolder holder = read_holder(fd);
      close(fd);
      throw DatabaseInUse(file, std::move(holder));
    }
    // Refused only for a moment: while a holder replaces the database, or while a last
    // holder removes the lock file (then it is made anew).
    if (!set_lock(fd, F_RDLCK, kOpenByte, 1) || !still_at_path(fd, path)) {
      close(fd);
      usleep(2000);
      continue;
    }
    return fd;
  }
  errno = EBUSY;
  return -1;
}

void record_holder(int fd) {
  const std::string line = holder_line();
  // The record names the holder in messages only: a failure to write it is no failure
  // of the lock.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = pwrite(fd, line.data(), line.size(), 0);
  }
}

std::shared_ptr<detail::LockState> held_state(const std::string& key) {
  auto it = table().find(key);
  if (it == table().end()) return nullptr;
  auto state = it->second.lock();
  if (!state || state->owner != getpid()) return nullptr;
  return state;
}

}  // namespace

DatabaseLock DatabaseLock::for_writing(const fs::path& file) {
  const std::string key = lock_key(file);
  std::lock_guard guard(table_mutex());
  DatabaseLock lock;
  if (auto state = held_state(key)) {
    if (state->writers == 0) {
      if (!set_lock(state->fd, F_WRLCK, kWriterByte, 1)) {
        if (errno != EAGAIN && errno != EACCES) lock_file_error(state->path, errno);
        throw DatabaseInUse(file, read_holder(state->fd));
      }
      record_holder(state->fd);
    }
    ++state->writers;
    lock.state_ = std::move(state);
    lock.writer_ = true;
    return lock;
  }
  const fs::path path = lock_file(file);
  const int fd = open_locked(file, path, true);
  if (fd < 0) lock_file_error(path, errno);
  record_holder(fd);
  auto state = std::make_shared<detail::LockState>();
  state->key = key;
  state->path = path;
  state->fd = fd;
  state->owner = getpid();
  state->writers = 1;
  table()[key] = state;
  lock.state_ = std::move(state);
  lock.writer_ = true;
  return lock;
}

DatabaseLock DatabaseLock::for_reading(const fs::path& file) {
  const std::string key = lock_key(file);
  std::lock_guard guard(table_mutex());
  DatabaseLock lock;
  if (auto state = held_state(key)) {
    lock.state_ = std::move(state);
    return lock;
  }
  const fs::path path = lock_file(file);
  const int fd = open_locked(file, path, false);
  if (fd < 0) return lock;  // nowhere to keep a lock: the file is read as it is
  auto state = std::make_shared<detail::LockState>();
  state->key = key;
  state->path = path;
  state->fd = fd;
  state->owner = getpid();
  table()[key] = state;
  lock.state_ = std::move(state);
  return lock;
}

bool DatabaseLock::alone() const {
  if (!state_) return false;
  std::lock_guard guard(table_mutex());
  // Every program that has the file open holds the open byte.
  return !locked_elsewhere(state_->fd, F_WRLCK, kOpenByte, 1);
}

bool DatabaseLock::replace_alone(const std::function<void()>& replace) {
  if (!state_) return false;
  std::lock_guard guard(table_mutex());
  if (!set_lock(state_->fd, F_WRLCK, kOpenByte, 1)) return false;
  struct SharedAgain {
    int fd;
    ~SharedAgain() { set_lock(fd, F_RDLCK, kOpenByte, 1); }
  } shared_again{state_->fd};
  replace();
  return true;
}

void DatabaseLock::release() noexcept {
  if (!state_) return;
  std::shared_ptr<detail::LockState> state = std::move(state_);
  std::lock_guard guard(table_mutex());
  if (writer_ && --state->writers == 0 && state->owner == getpid())
    set_lock(state->fd, F_UNLCK, kWriterByte, 1);
  writer_ = false;
  if (state.use_count() == 1) {
    auto it = table().find(state->key);
    if (it != table().end() && it->second.lock() == state) table().erase(it);
    state.reset();  // the last hold: the lock file goes
  }
}

}  // namespace kestrine::dao
