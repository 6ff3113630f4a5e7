#include "base/replacing_file.h"

#include "base/file_access.h"
#include "base/temp_names.h"

#include <cerrno>
#include <cstddef>
#include <locale>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace kestrine::base {

namespace fs = std::filesystem;

namespace {

// The reason the C library left for a failed stream operation; a generic one when it
// left none.
std::error_code last_error() {
  return errno != 0 ? std::error_code(errno, std::generic_category())
                    : std::make_error_code(std::io_errc::stream);
}

constexpr std::string_view kPrefix = ".writing-";
constexpr std::string_view kSuffix = ".tmp";

// New files of runs that were killed before they could commit or remove them: the first
// file made in a folder removes those of ended processes (once a folder, as exports make
// many files in one).
void remove_leftovers_once(const fs::path& folder) {
  // Never destroyed: a file may still be written while the program's statics go.
  static auto* guard = new std::mutex();
  static auto* cleared = new std::set<std::string>();
  std::error_code ec;
  const std::string key = fs::absolute(folder, ec).lexically_normal().string();
  {
    std::lock_guard lock(*guard);
    if (!cleared->insert(key).second) return;
  }
  remove_leftovers(folder, kPrefix, kSuffix);
}

// The set files made on this thread join.
thread_local ReplacingFileSet* open_set = nullptr;

// The permissions a new file takes: the target's, or those of an ordinary new document.
fs::perms permissions_for(const fs::path& target) {
  std::error_code ec;
  const auto status = fs::status(target, ec);
  return !ec && fs::exists(status) ? status.permissions()
                                   : fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read;
}

// The new file in the target's place with the target's permissions.
std::error_code put_in_place(const fs::path& temporary, const fs::path& target) {
  std::error_code ec;
  fs::permissions(temporary, permissions_for(target), ec);
  if (!ec) fs::rename(temporary, target, ec);
  return ec;
}

}  // namespace

void remove_killed_writes(const fs::path& folder) {
  remove_leftovers(folder, kPrefix, kSuffix);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind))
      remove_leftovers(it->path(), kPrefix, kSuffix);
  }
}

ReplacingFile::ReplacingFile(fs::path target) : target_(std::move(target)), set_(open_set) {
  const fs::path folder = folder_of(target_);
  remove_leftovers_once(folder);
  errno = 0;
  const auto temporary = make_unique_file(folder, std::string(kPrefix) + maker_tag(), kSuffix);
  if (!temporary) {
    fail(last_error());
    return;
  }
  temporary_ = *temporary;
  // Bytes only: no locale may turn into the text what the caller wrote.
  out_.imbue(std::locale::classic());
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  out_.rdbuf()->pubsetbuf(buffer_.get(), static_cast<std::streamsize>(kBufferBytes));
  errno = 0;
  // Opened as it was made, empty: a truncating open would mark it on this system's
  // usual file system as a file rewritten in place, whose every close then writes its
  // data out at once.
  out_.open(temporary_, std::ios::binary | std::ios::in | std::ios::out);
  if (!out_.is_open()) fail(last_error());
}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::write(std::string_view bytes) {
  if (error_ || done_) return false;
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) fail(last_error());
  if (!error_) size_ += bytes.size();
  return !error_;
}

bool ReplacingFile::write_at(uint64_t offset, std::string_view bytes) {
  if (error_ || done_) return false;
  if (offset > size_ || bytes.size() > size_ - offset) {
    fail(std::make_error_code(std::errc::invalid_argument));
    return false;
  }
  errno = 0;
  out_.seekp(static_cast<std::streamoff>(offset));
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.seekp(0, std::ios::end);
  if (!out_) fail(last_error());
  return !error_;
}

bool ReplacingFile::flush() {
  if (error_ || done_) return false;
  errno = 0;
  out_.flush();
  if (!out_) fail(last_error());
  return !error_;
}

ReplacingFile::Committed ReplacingFile::commit() {
  if (done_ || error_) {
    discard();
    return {};
  }
  errno = 0;
  out_.close();
  if (!out_) {
    fail(last_error());
    return {};
  }
  if (set_ != nullptr) {
    // Closed whole, it waits beside its target for the set; the set removes it if the
    // set fails.
    done_ = true;
    const bool in_place = set_->take({temporary_, target_});
    return {.closed_whole = true, .in_place = in_place};
  }
  // The unique file was made private; the result gets the target's permissions, or
  // those of an ordinary new document.
  if (const std::error_code ec = put_in_place(temporary_, target_)) {
    fail(ec);
    return {};
  }
  done_ = true;
  return {.closed_whole = true, .in_place = true};
}

void ReplacingFile::discard() {
  if (done_) return;
  done_ = true;
  if (out_.is_open()) out_.close();
  std::error_code ignored;  // a file we made ourselves; if it is gone already, so much the better
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
}

void ReplacingFile::fail(std::error_code error) {
  if (!error_) error_ = error;
  if (set_ != nullptr) set_->fail(target_, error_);
  discard();
}

ReplacingFileSet::ReplacingFileSet() : outer_(open_set) { open_set = this; }

ReplacingFileSet::~ReplacingFileSet() {
  remove_pending();
  open_set = outer_;
}

bool ReplacingFileSet::take(Pending file) {
  if (!committed_) {
    pending_.push_back(std::move(file));
    return false;
  }
  if (const std::error_code ec = put_in_place(file.temporary, file.target)) {
    fail(file.target, ec);
    std::error_code ignored;
    fs::remove(file.temporary, ignored);
    return false;
  }
  return true;
}

void ReplacingFileSet::fail(const fs::path& target, std::error_code error) {
  if (error_) return;
  failed_target_ = target;
  error_ = error;
}

bool ReplacingFileSet::commit() {
  if (error_) {
    remove_pending();
    return false;
  }
  committed_ = true;
  if (outer_ != nullptr) {
    for (Pending& file : pending_) outer_->take(std::move(file));
    pending_.clear();
    return true;
  }
  // Every file is closed whole already: only renames are left, which a full disk does
  // not refuse. The older files step aside first, so that a file that cannot take its
  // place (a folder of its name, no right to replace it) puts every older one back.
  std::error_code ec;
  for (const Pending& file : pending_) {
    fs::permissions(file.temporary, permissions_for(file.target), ec);
    if (ec) {
      fail(file.target, ec);
      remove_pending();
      return false;
    }
  }
  std::vector<fs::path> aside(pending_.size());  // empty where there was no older file
  const auto put_back = [&](std::size_t placed) {
    for (std::size_t k = 0; k < aside.size(); ++k) {
      std::error_code ignored;  // nothing better can be done for a file that will not go back
      if (k < placed) fs::remove(pending_[k].target, ignored);
      if (!aside[k].empty()) fs::rename(aside[k], pending_[k].target, ignored);
    }
  };
  for (std::size_t k = 0; k < pending_.size(); ++k) {
    const fs::path& target = pending_[k].target;
    if (!fs::exists(fs::symlink_status(target, ec))) continue;
    const fs::path folder = folder_of(target);
    errno = 0;
    const auto place = make_unique_file(folder, std::string(kPrefix) + maker_tag(), kSuffix);
    if (place) fs::rename(target, *place, ec);
    if (!place || ec) {
      if (place) fs::remove(*place, ec);
      fail(target, place ? ec : last_error());
      put_back(0);
      remove_pending();
      return false;
    }
    aside[k] = *place;
  }
  for (std::size_t k = 0; k < pending_.size(); ++k) {
    fs::rename(pending_[k].temporary, pending_[k].target, ec);
    if (ec) {
      fail(pending_[k].target, ec);
      put_back(k);
      remove_pending();
      return false;
    }
  }
  for (const fs::path& older : aside)
    if (!older.empty()) fs::remove(older, ec);
  pending_.clear();
  return true;
}

std::vector<fs::path> ReplacingFileSet::targets() const {
  std::vector<fs::path> targets;
  targets.reserve(pending_.size());
  for (const Pending& file : pending_) targets.push_back(file.target);
  return targets;
}

void ReplacingFileSet::remove_pending() noexcept {
  for (const Pending& file : pending_) {
    std::error_code ignored;  // files the set made itself
    fs::remove(file.temporary, ignored);
  }
  pending_.clear();
}

}  // namespace kestrine::base
