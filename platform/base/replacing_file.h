// A file written in full or not at all. The bytes go to a new file with a unique name
// beside the target; only a commit after every write succeeded gives it the target's
// name. A failed write, a failed commit or no commit at all removes the new file and
// leaves the target as it was, so a reader never finds a half-written file under the
// target's name. The new file's name says which process on which host made it: one left by
// a killed run is removed by the next file made in that folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace kestrine::base {

class ReplacingFileSet;

// Removes the new files that writers killed before their commit left in `folder` and in
// the folders directly inside it, at every call. A file made in a folder removes those
// of that folder only, once a process; a run that writes a tree of files (an export's
// output folder and its line folders) calls this first, so that no killed run's file
// outlives the next run, in a line folder this run writes nothing into as well.
void remove_killed_writes(const std::filesystem::path& folder);

class ReplacingFile {
 public:
  // Makes the new file; is_open() is false when it cannot (no such folder, no right to
  // write there), with the reason in error().
  explicit ReplacingFile(std::filesystem::path target);
  // Without a successful commit the new file is removed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool is_open() const { return out_.is_open(); }
  const std::filesystem::path& target() const { return target_; }

  // False once any write has failed (a full disk, a lost device); later writes are
  // ignored and the commit fails.
  bool write(std::string_view bytes);
  // The bytes written so far: where the next write lands.
  uint64_t size() const { return size_; }
  // Writes over bytes already written, from `offset`, and goes back to the end: for
  // headers whose offsets are known only once what follows them is written. False
  // (and the file failed, as for write) when the range is not all written yet.
  bool write_at(uint64_t offset, std::string_view bytes);
  // Hands what is buffered to the new file: false (and the file failed, as for write)
  // when it cannot. Several files replaced together are all flushed before any commits,
  // so that a full disk leaves every target as it was.
  bool flush();
  // What a commit did. True where the new file was closed whole; it is then in the
  // target's place too, unless a ReplacingFileSet took it: the set's commit puts it there
  // with the set's other files.
  struct Committed {
    bool closed_whole = false;
    bool in_place = false;
    operator bool() const { return closed_whole; }
  };
  // The new file closed, given the target's permissions (those of an ordinary new
  // document when there was no target) and put in the target's place, or, while a
  // ReplacingFileSet is open, closed whole and left to the set. False, with the new
  // file removed, when anything failed.
  Committed commit();
  // The new file removed, the target left as it was.
  void discard();

  // Why the file could not be made, written or put in place.
  std::error_code error() const { return error_; }

 private:
  void fail(std::error_code error);

  // The stream's buffer: the system takes a large file in writes of a megabyte for a
  // third of what it spends on the stream's usual 8 KB ones.
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::unique_ptr<char[]> buffer_;  // out_'s, set before it opens; outlives it
  std::ofstream out_;
  std::error_code error_;
  uint64_t size_ = 0;
  bool done_ = false;
  // The set open when the file was made, which takes it on its commit.
  ReplacingFileSet* set_ = nullptr;
};

// Files put in place together, or none of them. While a set is open on a thread, every
// ReplacingFile made there joins it: its commit closes it whole and leaves it beside its
// target, and the set's commit puts every one in place. A file of the set that fails
// fails the set, even where its writer passes the failure over; a set that fails, or
// ends without a commit, removes its files and leaves every target as it was. A set
// opened inside another hands its files to the outer one. A file made while the set is
// open ends before the set does.
class ReplacingFileSet {
 public:
  ReplacingFileSet();
  // Without a successful commit the set's files are removed.
  ~ReplacingFileSet();
  ReplacingFileSet(const ReplacingFileSet&) = delete;
  ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

  // Every file of the set in its target's place; false, with the files not yet in place
  // removed, when a file failed or cannot be put in place (failed_target() and error()
  // say which and why). A file the set took after its commit is put in place at once.
  bool commit();

  // The targets of the files the set holds, not yet in place, in the order they came.
  std::vector<std::filesystem::path> targets() const;

  // The first file of the set that failed, and why; empty while none has.
  const std::filesystem::path& failed_target() const { return failed_target_; }
  std::error_code error() const { return error_; }

 private:
  friend class ReplacingFile;
  struct Pending {
    std::filesystem::path temporary, target;
  };
  // Takes a file closed whole: true where it was put in place at once (the set has
  // committed already).
  bool take(Pending file);
  void fail(const std::filesystem::path& target, std::error_code error);
  void remove_pending() noexcept;

  std::vector<Pending> pending_;
  std::filesystem::path failed_target_;
  std::error_code error_;
  ReplacingFileSet* outer_ = nullptr;
  bool committed_ = false;
};

}  // namespace kestrine::base
