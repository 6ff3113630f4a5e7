#include "common/byte_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

ByteFile::~ByteFile() { close(); }

ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(other.fd_), error_(other.error_), pos_(other.pos_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    error_ = other.error_;
    pos_ = other.pos_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool ByteFile::open(const std::filesystem::path& path, Mode mode) {
  close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::Update:
      flags |= O_RDWR;
      break;
    case Mode::OpenOrCreate:
      flags |= O_RDWR | O_CREAT;
      break;
    case Mode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    error_ = EISDIR;
    return false;
  }
  error_ = 0;
  pos_ = 0;
  path_ = path;
  return true;
}

void ByteFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = 0;
}

int64_t ByteFile::size() const {
  if (fd_ < 0) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t ByteFile::read_some_at(int64_t offset, void* data, size_t count) {
  if (fd_ < 0 || offset < 0) return -1;
  auto* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool ByteFile::read_at(int64_t offset, void* data, size_t count) {
  return read_some_at(offset, data, count) == static_cast<int64_t>(count);
}

bool ByteFile::write_at(int64_t offset, const void* data, size_t count) {
  if (fd_ < 0 || offset < 0) return false;
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(fd_, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ByteFile::read(void* data, size_t count) {
  if (!read_at(pos_, data, count)) return false;
  pos_ += static_cast<int64_t>(count);
  return true;
}

int64_t ByteFile::read_some(void* data, size_t count) {
  int64_t n = read_some_at(pos_, data, count);
  if (n > 0) pos_ += n;
  return n;
}

bool ByteFile::write(const void* data, size_t count) {
  if (!write_at(pos_, data, count)) return false;
  pos_ += static_cast<int64_t>(count);
  return true;
}

bool ByteFile::truncate(int64_t length) {
  if (fd_ < 0) return false;
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool ByteFile::flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

UnitTable& UnitTable::instance() {
  static UnitTable table;
  return table;
}

int32_t UnitTable::free_unit() const {
  for (int32_t u = 101; u <= 1000; ++u)
    if (!connected(u)) return u;
  return -1;
}

bool UnitTable::connected(int32_t unit) const {
  auto it = units_.find(unit);
  return it != units_.end() && it->second && it->second->is_open();
}

bool UnitTable::open(int32_t unit, const std::filesystem::path& path, ByteFile::Mode mode,
                     int* error) {
  close(unit);
  auto file = std::make_unique<ByteFile>();
  if (!file->open(path, mode)) {
    if (error) *error = file->error();
    return false;
  }
  units_[unit] = std::move(file);
  return true;
}

ByteFile* UnitTable::get(int32_t unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second || !it->second->is_open()) return nullptr;
  return it->second.get();
}

void UnitTable::close(int32_t unit) {
  units_.erase(unit);
  uses_.erase(unit);
}

void UnitTable::close_all() {
  units_.clear();
  uses_.clear();
}

UnitTable::StreamUse UnitTable::stream_use(int32_t unit) const {
  auto it = uses_.find(unit);
  return it == uses_.end() ? StreamUse::None : it->second;
}

void UnitTable::note_stream_use(int32_t unit, StreamUse use) {
  if (!connected(unit) || use == StreamUse::None) return;
  StreamUse& u = uses_[unit];
  if (u != StreamUse::Write) u = use;
}

std::filesystem::path to_path(const std::string& name) { return std::filesystem::path(name); }

}  // namespace qel
