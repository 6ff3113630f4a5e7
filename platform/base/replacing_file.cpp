#include "base/replacing_file.h"

#include "base/temp_names.h"

#include <cerrno>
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

}  // namespace

ReplacingFile::ReplacingFile(fs::path target) : target_(std::move(target)) {
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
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

bool ReplacingFile::commit() {
  if (done_ || error_) {
    discard();
    return false;
  }
  errno = 0;
  out_.close();
  if (!out_) {
    fail(last_error());
    return false;
  }
  // The unique file was made private; the result gets the target's permissions, or
  // those of an ordinary new document.
  std::error_code ec;
  const auto status = fs::status(target_, ec);
  const auto perms = !ec && fs::exists(status) ? status.permissions()
                                               : fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read;
  fs::permissions(temporary_, perms, ec);
  if (!ec) fs::rename(temporary_, target_, ec);
  if (ec) {
    fail(ec);
    return false;
  }
  done_ = true;
  return true;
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
  discard();
}

}  // namespace kestrine::base
