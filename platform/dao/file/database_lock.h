#pragma once
// One program writes a database file at a time. The program that opens a file to change
// it holds a lock on the file itself for as long as it has it open, and every program
// that has the file open holds a shared lock there too, so that nobody replaces the file
// under a reader: whatever name reaches the file (a symbolic link, a hard link) meets
// the same locks. The same locks are held on "<file>.lock" beside the file the name
// resolves to, which names the writer and keeps a file that is yet to be made. The locks
// belong to their open descriptions: the system drops them when their holder ends, so a
// killed program leaves nothing that blocks the next open, and no close of some other
// descriptor of the files (a dialog listing its folder, a copy) drops them either.
//
// Holds of one process on one file are shared: a second hold in the same program is
// never refused, and the locks go when the last hold goes.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dao/dao_error.h"

namespace kestrine::dao {

// The program that holds a file, as its lock file records it; parts not recorded stay
// empty (0 for the process).
struct LockHolder {
  long pid = 0;
  std::string host;
  std::string program;
};

// "process 1234 (Orvexdb) on host field-laptop", leaving out what is not known; empty
// when nothing is.
std::string holder_text(const LockHolder& holder);

// Another program has the file open to change it.
class DatabaseInUse : public Error {
 public:
  DatabaseInUse(const std::filesystem::path& file, LockHolder holder);
  const LockHolder& holder() const noexcept { return holder_; }

 private:
  LockHolder holder_;
};

// The lock file beside the database cannot be made or opened (a folder or a dangling
// symbolic link of that name, another user's file in a shared folder): the file is not
// written, since no other program could be told who writes it.
class LockFileUnusable : public Error {
 public:
  LockFileUnusable(std::filesystem::path lock_file, int error);
  const std::filesystem::path& lock_file() const noexcept { return lock_file_; }
  // The system's reason, as "Permission denied".
  const std::string& cause() const noexcept { return cause_; }

 private:
  std::filesystem::path lock_file_;
  std::string cause_;
};

namespace detail {
struct LockState;
}

class DatabaseLock {
 public:
  DatabaseLock() noexcept;
  ~DatabaseLock();
  DatabaseLock(DatabaseLock&& other) noexcept;
  DatabaseLock& operator=(DatabaseLock&& other) noexcept;
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  // The right to change the file. Throws DatabaseInUse when another program holds it,
  // and LockFileUnusable when the lock file cannot be made or opened.
  static DatabaseLock for_writing(const std::filesystem::path& file);
  // A reader's hold; never refused. Where no lock file can be made (a folder nobody may
  // write) it holds the file alone, and nothing where the file cannot be opened either.
  static DatabaseLock for_reading(const std::filesystem::path& file);

  bool holds() const noexcept { return state_ != nullptr; }
  bool writes() const noexcept { return writer_; }
  // No other program has the file open, so that it may be replaced. False when this
  // hold holds nothing.
  bool alone() const;
  // Runs `replace` (what puts `replacement` in the database's place) while no other
  // program can come to hold the file, and moves the holds to the replacement; false,
  // with nothing run, when another program has it open or this hold holds nothing. A
  // program that comes meanwhile waits until `replace` returns.
  bool replace_alone(const std::filesystem::path& replacement,
                     const std::function<void()>& replace);
  // Another program that has the file open by another of its names (a hard link beside
  // it, a bind mount): the engine keeps its journal and the index it shares with other
  // programs beside the name a program opened the file by, so what is read or written
  // by this name would miss what that program writes. Nothing when no such program is
  // found (a name in another folder or another program's mount table is not seen).
  struct OtherNameHold {
    std::filesystem::path name;
    LockHolder holder;  // the writer's record; empty for a program that only reads it
    bool writes = false;
  };
  std::optional<OtherNameHold> held_by_another_name() const;
  // Holds the file that now stands at the name, where the hold was taken before it was
  // made or before another file took its place. Throws DatabaseInUse when another program
  // came to write it meanwhile.
  void follow_file();
  void release() noexcept;

  // "<file>.lock", beside the file that `file` resolves to.
  static std::filesystem::path lock_file(const std::filesystem::path& file);
  // A database's lock file or one of the engine's side files ("-wal", "-shm",
  // "-journal") beside the file they belong to: nothing but the engine and this lock
  // may open them while the database may be open, since any close of them in this
  // process drops the engine's locks on them.
  static bool is_side_file(const std::filesystem::path& path);

 private:
  std::shared_ptr<detail::LockState> state_;
  bool writer_ = false;
};

}  // namespace kestrine::dao
