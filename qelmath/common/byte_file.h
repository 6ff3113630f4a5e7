// Byte-stream file access with 64-bit positions, and the table of caller-kept units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace qel {

// A file open for byte-stream access. Offsets are 0-based here; the exported routines
// convert from the library's 1-based byte positions. Closed when destroyed.
class ByteFile {
 public:
  enum class Mode {
    Read,          // existing file, read only; never created
    Update,        // existing file, read and write in place; never created
    OpenOrCreate,  // existing file kept as it stands, a missing one created
    Create,        // created, or truncated when it exists
  };

  ByteFile() = default;
  ~ByteFile();
  ByteFile(ByteFile&& other) noexcept;
  ByteFile& operator=(ByteFile&& other) noexcept;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // Opens the file; on failure returns false and leaves errno's value in error().
  bool open(const std::filesystem::path& path, Mode mode);
  bool is_open() const { return fd_ >= 0; }
  void close();
  int error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

  int64_t size() const;  // -1 when not open

  // Whole transfers at an offset: false unless every byte moved.
  bool read_at(int64_t offset, void* data, size_t count);
  bool write_at(int64_t offset, const void* data, size_t count);
  // Reads as many bytes as there are (up to count); -1 on an error.
  int64_t read_some_at(int64_t offset, void* data, size_t count);

  // Transfers at the current position, which they advance.
  bool read(void* data, size_t count);
  bool write(const void* data, size_t count);
  int64_t read_some(void* data, size_t count);
  int64_t tell() const { return pos_; }
  void seek(int64_t offset) { pos_ = offset; }

  bool truncate(int64_t length);
  bool flush();

 private:
  int fd_ = -1;
  int error_ = 0;
  int64_t pos_ = 0;
  std::filesystem::path path_;
};

// Units that callers keep between calls (handed out by the stream routines) and the
// fixed units some routines use. Units of files opened and closed within one call are
// not registered here: those routines hold their ByteFile directly.
class UnitTable {
 public:
  static UnitTable& instance();

  // First unit from 101 to 1000 not connected to a file; -1 when all are.
  int32_t free_unit() const;
  bool connected(int32_t unit) const;
  // Connects the file to the unit (closing whatever the unit had). False on a failed
  // open; errno's value goes to *error when given.
  bool open(int32_t unit, const std::filesystem::path& path, ByteFile::Mode mode,
            int* error = nullptr);
  ByteFile* get(int32_t unit);
  void close(int32_t unit);
  void close_all();

  // How the block-stream routines have used a unit since it was opened, so that
  // closing a stream that was only read never writes into it.
  enum class StreamUse { None, Read, Write };
  StreamUse stream_use(int32_t unit) const;
  // Records a use; a written stream stays a written one.
  void note_stream_use(int32_t unit, StreamUse use);

 private:
  std::map<int32_t, std::unique_ptr<ByteFile>> units_;
  std::map<int32_t, StreamUse> uses_;
};

// Local file name from a caller's text; the library accepts "/" and "\" alike when it
// splits names, but opens them as given.
std::filesystem::path to_path(const std::string& name);

}  // namespace qel
