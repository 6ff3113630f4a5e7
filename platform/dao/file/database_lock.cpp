#include "dao/file/database_lock.h"

#include "base/file_access.h"
#include "base/temp_names.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace kestrine::dao {

namespace fs = std::filesystem;

namespace {

// Byte 0 of the lock file is the writer's, held exclusively; byte 1 is held shared by
// everyone who has the database open.
constexpr off_t kWriterByte = 0;
constexpr off_t kOpenByte = 1;
// The same two bytes on the database file itself lie at 2^62. The engine locks the
// bytes from 0x40000000 to 0x400001FF of the file (its pending, reserved and shared
// bytes), and no file it writes grows past 2^48 bytes: so far off, the two never meet.
constexpr off_t kFileWriterByte = off_t{1} << 62;
constexpr off_t kFileOpenByte = kFileWriterByte + 1;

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

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor still names the file at the path: a lock taken on a lock file that its
// last holder removed meanwhile holds nothing, nor one on a database replaced meanwhile.
bool still_at_path(int fd, const fs::path& path) {
  struct stat held {
  }, named{};
  if (fstat(fd, &held) != 0 || stat(path.c_str(), &named) != 0) return false;
  return same_file(held, named);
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

// The other names of the file `fd` is open on that can be found: a name in the folder
// of `own` that has a lock file beside it (a hard link a program has opened it by), and
// the names the mount table gives it (a bind mount). Never `own`.
std::vector<fs::path> other_names(int fd, const fs::path& own) {
  struct stat file {};
  if (fstat(fd, &file) != 0) return {};
  std::vector<fs::path> names;
  const auto add = [&](const fs::path& name) {
    struct stat named {};
    if (name != own && stat(name.c_str(), &named) == 0 && same_file(named, file) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  };
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(own.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".lock") || name.size() == 5) continue;
    fs::path database = entry.path();
    database.replace_filename(name.substr(0, name.size() - 5));
    add(database);
  }
  for (const fs::path& name : base::mounted_names(own)) add(name);
  return names;
}

struct NameHold {
  fs::path name;
  LockHolder holder;  // the writer's record; empty for a reader
  bool writes = false;
};

// The first other name of the file `fd` is open on that another program holds (only as
// the writer, if `writers`), with the writer's record: its lock file's bytes say so.
std::optional<NameHold> hold_by_other_name(int fd, const fs::path& own, bool writers) {
  for (const fs::path& name : other_names(fd, own)) {
    fs::path lock = name;
    lock += ".lock";
    const int lock_fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (lock_fd < 0) continue;
    NameHold hold{name, {}, locked_elsewhere(lock_fd, F_WRLCK, kWriterByte, 1).has_value()};
    const bool held = hold.writes || (!writers && locked_elsewhere(lock_fd, F_WRLCK, kOpenByte, 1));
    if (hold.writes) hold.holder = read_holder(lock_fd);
    close(lock_fd);
    if (held) return hold;
  }
  return std::nullopt;
}

// Who writes the file `fd` is open on, reached by another name than `own` (a hard link,
// a bind mount): the record of the lock file beside that name.
LockHolder holder_by_other_name(int fd, const fs::path& own) {
  const auto hold = hold_by_other_name(fd, own, true);
  return hold ? hold->holder : LockHolder{};
}

// Descriptors of database files waiting to be closed. Any close of a descriptor drops
// the engine's locks on the file in this process (they belong to the process, not to a
// descriptor), so one is closed only once nothing else in the process has the file open.
std::vector<int>& unclosed() {
  static auto* fds = new std::vector<int>();
  return *fds;
}

// Another descriptor of the process is open on the file `fd` is. Each is looked at by
// its name in /proc, which leads to its file, and not through the descriptor: another
// thread may open or close descriptors meanwhile, and a number that goes or comes
// between the listing and the look is only a file that is not this one, or no file.
bool open_elsewhere_here(int fd) {
  struct stat own {};
  if (fstat(fd, &own) != 0) return false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    int other = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), other).ec != std::errc() ||
        other == fd)
      continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) == 0 && same_file(st, own)) return true;
  }
  return false;
}

// Under the table's mutex: closes each descriptor waiting to be closed whose file nothing
// else in the process has open.
void close_deferred_descriptors() {
  // The engine takes this lock of its file layer to record each file it opens, before
  // taking any lock on it, and to close one: held here, a descriptor the engine opens on
  // another thread during the sweep is either listed, or locked only after the closes
  // below, which then cannot drop its locks.
  sqlite3_mutex* engine_files = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_VFS1);
  sqlite3_mutex_enter(engine_files);
  auto& fds = unclosed();
  fds.erase(std::remove_if(fds.begin(), fds.end(),
                           [](int f) {
                             if (open_elsewhere_here(f)) return false;
                             close(f);
                             return true;
                           }),
            fds.end());
  sqlite3_mutex_leave(engine_files);
}

// Under the table's mutex: `fd` (none for -1) closed once nothing else in the process has
// its file open, with every other descriptor waiting to be.
void close_when_unused(int fd) {
  if (fd >= 0) unclosed().push_back(fd);
  close_deferred_descriptors();
}

}  // namespace

namespace detail {

// The process's one open description of a lock file and of its database, shared by its
// holds.
struct LockState {
  std::string key;
  fs::path file;  // the database, resolved
  fs::path path;  // its lock file
  int fd = -1;    // the lock file, or -1 where none can be made (a reader)
  // The database itself, or -1 while it does not exist (a file about to be made).
  int file_fd = -1;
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

}  // namespace

detail::LockState::~LockState() {
  if (file_fd >= 0) {
    // A forked child shares the parent's open description: only the parent lets it go.
    if (owner == getpid()) set_lock(file_fd, F_UNLCK, kFileWriterByte, 2);
    close_when_unused(file_fd);
  }
  if (fd < 0) return;
  if (owner != getpid()) {
    close(fd);
    return;
  }
  // The last hold of every program removes the lock file; one that still sees another
  // hold leaves it to that one.
  if (set_lock(fd, F_WRLCK, 0, 2) && still_at_path(fd, path)) unlink(path.c_str());
  close(fd);
}

LockFileUnusable::LockFileUnusable(fs::path lock_file, int error)
    : Error(err::FileNotFound, "The lock file '" + lock_file.string() +
                                   "' cannot be made: " + std::generic_category().message(error)),
      lock_file_(std::move(lock_file)),
      cause_(std::generic_category().message(error)) {}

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
  fs::path p = base::resolved_path(file);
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

// Opens the database itself and takes the open byte on it (and the writer byte for a
// writer), again when the file was replaced meanwhile. -1 where there is no file to
// hold, or its file system keeps no locks so far into a file; throws DatabaseInUse, naming the
// holder from `state`'s lock file or, where the file is reached by another name, from that name's.
int open_file_locked(const fs::path& file, const detail::LockState& state, bool writer) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    // A reader's descriptor takes shared locks only; a file that cannot be written is
    // held as a reader holds it.
    int fd = open(state.file.c_str(), (writer ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    const bool writes = writer && fd >= 0;
    if (fd < 0 && writer) fd = open(state.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (writes && !set_lock(fd, F_WRLCK, kFileWriterByte, 1)) {
      if (errno != EAGAIN && errno != EACCES) {  // a file system without such locks
        close_when_unused(fd);
        return -1;
      }
      if (!still_at_path(fd, state.file)) {  // replaced as we came
        close_when_unused(fd);
        continue;
      }
      // This program holds the lock file of this name: the writer came by another.
      LockHolder holder = holder_by_other_name(fd, state.file);
      close_when_unused(fd);
      throw DatabaseInUse(file, std::move(holder));
    }
    // Refused only for a moment, while a holder replaces the database.
    if (!set_lock(fd, F_RDLCK, kFileOpenByte, 1) || !still_at_path(fd, state.file)) {
      const bool unlockable = errno != EAGAIN && errno != EACCES && still_at_path(fd, state.file);
      set_lock(fd, F_UNLCK, kFileWriterByte, 2);
      if (unlockable) {
        close_when_unused(fd);
        return -1;
      }
      close_when_unused(fd);
      usleep(2000);
      continue;
    }
    return fd;
  }
  errno = EBUSY;
  return -1;
}

// A reader's hold of the file made a writer's: its descriptor may be read-only.
void hold_file_for_writing(const fs::path& file, detail::LockState& state) {
  if (state.file_fd >= 0 && (fcntl(state.file_fd, F_GETFL) & O_ACCMODE) == O_RDWR) {
    if (set_lock(state.file_fd, F_WRLCK, kFileWriterByte, 1) ||
        (errno != EAGAIN && errno != EACCES))
      return;
    throw DatabaseInUse(file, holder_by_other_name(state.file_fd, state.file));
  }
  const int fd = open_file_locked(file, state, true);
  if (state.file_fd >= 0) set_lock(state.file_fd, F_UNLCK, kFileWriterByte, 2);
  close_when_unused(state.file_fd);
  state.file_fd = fd;
}

// A new state of the process for the database at `key`, its lock file opened: it owns
// the descriptors from here on.
std::shared_ptr<detail::LockState> new_state(const std::string& key, const fs::path& file,
                                             const fs::path& path, int fd) {
  auto state = std::make_shared<detail::LockState>();
  state->key = key;
  state->file = file;
  state->path = path;
  state->fd = fd;
  state->owner = getpid();
  return state;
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
  const fs::path database = base::resolved_path(file);
  const std::string key = database.string();
  std::lock_guard guard(table_mutex());
  close_deferred_descriptors();
  DatabaseLock lock;
  if (auto state = held_state(key)) {
    if (state->writers == 0) {
      // A reader that found no lock file to hold tries again.
      if (state->fd < 0 && (state->fd = open_locked(file, state->path, true)) < 0)
        throw LockFileUnusable(state->path, errno);
      if (!set_lock(state->fd, F_WRLCK, kWriterByte, 1)) {
        if (errno != EAGAIN && errno != EACCES) throw LockFileUnusable(state->path, errno);
        throw DatabaseInUse(file, read_holder(state->fd));
      }
      try {
        hold_file_for_writing(file, *state);
      } catch (...) {
        set_lock(state->fd, F_UNLCK, kWriterByte, 1);
        throw;
      }
      record_holder(state->fd);
    }
    ++state->writers;
    lock.state_ = std::move(state);
    lock.writer_ = true;
    return lock;
  }
  const fs::path path = lock_file(database);
  const int fd = open_locked(file, path, true);
  if (fd < 0) throw LockFileUnusable(path, errno);
  // From here on the state lets go of what it holds on every way out.
  auto state = new_state(key, database, path, fd);
  state->file_fd = open_file_locked(file, *state, true);
  record_holder(fd);
  state->writers = 1;
  table()[key] = state;
  lock.state_ = std::move(state);
  lock.writer_ = true;
  return lock;
}

DatabaseLock DatabaseLock::for_reading(const fs::path& file) {
  const fs::path database = base::resolved_path(file);
  const std::string key = database.string();
  std::lock_guard guard(table_mutex());
  close_deferred_descriptors();
  DatabaseLock lock;
  if (auto state = held_state(key)) {
    lock.state_ = std::move(state);
    return lock;
  }
  const fs::path path = lock_file(database);
  // Where no lock file can be made the file alone is held; nowhere to keep a lock at all,
  // the file is read as it is.
  auto state = new_state(key, database, path, open_locked(file, path, false));
  state->file_fd = open_file_locked(file, *state, false);
  if (state->fd < 0 && state->file_fd < 0) return lock;
  table()[key] = state;
  lock.state_ = std::move(state);
  return lock;
}

bool DatabaseLock::alone() const {
  if (!state_) return false;
  std::lock_guard guard(table_mutex());
  // Every program that has the file open holds the open bytes.
  return !(state_->fd >= 0 && locked_elsewhere(state_->fd, F_WRLCK, kOpenByte, 1)) &&
         !(state_->file_fd >= 0 && locked_elsewhere(state_->file_fd, F_WRLCK, kFileOpenByte, 1));
}

bool DatabaseLock::replace_alone(const fs::path& replacement,
                                 const std::function<void()>& replace) {
  if (!state_) return false;
  std::lock_guard guard(table_mutex());
  detail::LockState& state = *state_;
  const auto take = [](int fd, short type, off_t byte) {
    return fd < 0 || set_lock(fd, type, byte, 1);
  };
  if (!take(state.fd, F_WRLCK, kOpenByte)) return false;
  if (!take(state.file_fd, F_WRLCK, kFileOpenByte)) {
    set_lock(state.fd, F_RDLCK, kOpenByte, 1);
    return false;
  }
  // The replacement is held as the file is before it takes the file's place: a program
  // that comes after finds it held already.
  int next = open(replacement.c_str(), O_RDWR | O_CLOEXEC);
  if (next < 0 || !set_lock(next, F_WRLCK, kFileOpenByte, 1) ||
      (state.writers > 0 && !set_lock(next, F_WRLCK, kFileWriterByte, 1))) {
    // A replacement that cannot be held does not take the file's place.
    if (next >= 0) close_when_unused(next);
    if (state.file_fd >= 0) set_lock(state.file_fd, F_RDLCK, kFileOpenByte, 1);
    if (state.fd >= 0) set_lock(state.fd, F_RDLCK, kOpenByte, 1);
    return false;
  }
  struct Moved {
    detail::LockState& state;
    int next;
    ~Moved() {
      // Whatever now stands at the database's name is held from here on.
      if (still_at_path(next, state.file)) {
        if (state.file_fd >= 0) set_lock(state.file_fd, F_UNLCK, kFileWriterByte, 2);
        close_when_unused(state.file_fd);
        state.file_fd = next;
      } else {
        close_when_unused(next);
      }
      if (state.file_fd >= 0) set_lock(state.file_fd, F_RDLCK, kFileOpenByte, 1);
      if (state.fd >= 0) set_lock(state.fd, F_RDLCK, kOpenByte, 1);
    }
  } moved{state, next};
  replace();
  return true;
}

std::optional<DatabaseLock::OtherNameHold> DatabaseLock::held_by_another_name() const {
  if (!state_) return std::nullopt;
  std::lock_guard guard(table_mutex());
  const int fd =
      state_->file_fd >= 0 ? state_->file_fd : open(state_->file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto hold = hold_by_other_name(fd, state_->file, false);
  if (fd != state_->file_fd) close_when_unused(fd);
  // A name this program holds is not another program's.
  if (hold && held_state(base::resolved_path(hold->name).string())) hold.reset();
  if (!hold) return std::nullopt;
  return OtherNameHold{std::move(hold->name), std::move(hold->holder), hold->writes};
}

void DatabaseLock::follow_file() {
  if (!state_) return;
  std::lock_guard guard(table_mutex());
  detail::LockState& state = *state_;
  if (state.owner != getpid() || (state.file_fd >= 0 && still_at_path(state.file_fd, state.file)))
    return;
  const int fd = open_file_locked(state.file, state, state.writers > 0);
  if (state.file_fd >= 0) set_lock(state.file_fd, F_UNLCK, kFileWriterByte, 2);
  close_when_unused(state.file_fd);
  state.file_fd = fd;
}

void DatabaseLock::release() noexcept {
  if (!state_) return;
  std::shared_ptr<detail::LockState> state = std::move(state_);
  std::lock_guard guard(table_mutex());
  if (writer_ && --state->writers == 0 && state->owner == getpid()) {
    if (state->file_fd >= 0) set_lock(state->file_fd, F_UNLCK, kFileWriterByte, 1);
    set_lock(state->fd, F_UNLCK, kWriterByte, 1);
  }
  writer_ = false;
  if (state.use_count() == 1) {
    auto it = table().find(state->key);
    if (it != table().end() && it->second.lock() == state) table().erase(it);
    state.reset();  // the last hold: the lock file goes
  }
}

}  // namespace kestrine::dao
