#include "gridio/binary/block_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/byte_file.h"

namespace qel {
namespace {

using Use = UnitTable::StreamUse;

bool write_block(ByteFile* file, int32_t block, const unsigned char* data) {
  const int64_t at = int64_t{block} * kStreamBlockSize;
  if (file == nullptr || !file->write_at(at, data, kStreamBlockSize)) return false;
  file->seek(at + kStreamBlockSize);
  return true;
}

// Writes every whole block the caller packed into the buffer and moves the rest to
// its front.
bool flush_packed(ByteFile* file, StreamState& s) {
  int64_t d = 0;
  while (d + kStreamBlockSize <= s.position) {
    if (!write_block(file, s.block, s.buffer + d)) {
      // Keep the unwritten blocks pending at the front so nothing is lost.
      std::memmove(s.buffer, s.buffer + d, static_cast<size_t>(s.position - d));
      s.position -= static_cast<int32_t>(d);
      return false;
    }
    ++s.block;
    d += kStreamBlockSize;
  }
  if (d > 0) {
    std::memmove(s.buffer, s.buffer + d, static_cast<size_t>(s.position - d));
    s.position -= static_cast<int32_t>(d);
  }
  return true;
}

}  // namespace

int32_t open_stream(const std::filesystem::path& path, StreamState& state) {
  auto& units = UnitTable::instance();
  state.unit = units.free_unit();
  state.position = 0;
  state.block = 0;
  if (state.unit < 0) return -EMFILE;
  int error = 0;
  if (units.open(state.unit, path, ByteFile::Mode::OpenOrCreate, &error)) return 0;
  // A file that may only be read can still be streamed in.
  if ((error == EACCES || error == EROFS) && units.open(state.unit, path, ByteFile::Mode::Read))
    return 0;
  return -(error != 0 ? error : EIO);
}

int32_t stream_put(StreamState& s, std::span<const unsigned char> source) {
  if (source.empty() || s.position < 0) return -1;
  auto& units = UnitTable::instance();
  ByteFile* file = units.get(s.unit);
  units.note_stream_use(s.unit, Use::Write);
  if (s.position >= kStreamBlockSize && !flush_packed(file, s)) return kStreamWriteFailed;
  size_t done = 0;
  while (done < source.size()) {
    const size_t room = static_cast<size_t>(kStreamBlockSize - s.position);
    const size_t n = std::min(room, source.size() - done);
    std::memcpy(s.buffer + s.position, source.data() + done, n);
    s.position += static_cast<int32_t>(n);
    done += n;
    if (s.position == kStreamBlockSize) {
      if (!write_block(file, s.block, s.buffer)) return kStreamWriteFailed;
      ++s.block;
      s.position = 0;
    }
  }
  return 0;
}

int32_t stream_get(StreamState& s, std::span<unsigned char> destination) {
  auto& units = UnitTable::instance();
  if (destination.empty()) return 0;
  ByteFile* file = units.get(s.unit);
  units.note_stream_use(s.unit, Use::Read);
  size_t done = 0;
  while (done < destination.size()) {
    if (s.block == 0 || s.position >= kStreamBlockSize) {
      if (file == nullptr) return EBADF;
      const int64_t at = int64_t{s.block} * kStreamBlockSize;
      const int64_t got = file->read_some_at(at, s.buffer, kStreamBlockSize);
      if (got < 0) return file->error() != 0 ? file->error() : EIO;
      if (got < kStreamBlockSize) return -1;
      file->seek(at + kStreamBlockSize);
      ++s.block;
      s.position = 0;
    }
    const size_t n =
        std::min(static_cast<size_t>(kStreamBlockSize - s.position), destination.size() - done);
    std::memcpy(destination.data() + done, s.buffer + s.position, n);
    s.position += static_cast<int32_t>(n);
    done += n;
  }
  return 0;
}

bool stream_close(StreamState& s) {
  auto& units = UnitTable::instance();
  ByteFile* file = units.get(s.unit);
  const Use use = units.stream_use(s.unit);
  bool ok = true;
  const bool writer = use == Use::Write || (use == Use::None && s.position > 0);
  if (file != nullptr && writer && s.position >= 0) {
    ok = flush_packed(file, s);
    if (ok && s.position > 0) {
      // The last block goes out whole; its bytes after the data are whatever the
      // buffer holds there.
      ok = write_block(file, s.block, s.buffer);
      if (ok) ++s.block;
    }
    // A stream rewritten over a longer file must not keep the old file's tail.
    if (ok) ok = file->truncate(int64_t{s.block} * kStreamBlockSize);
  }
  units.close(s.unit);
  s.position = 0;
  s.block = 0;
  return ok;
}

int64_t unit_position(int32_t unit) {
  ByteFile* file = UnitTable::instance().get(unit);
  return file == nullptr ? -1 : file->tell();
}

bool set_unit_position(int32_t unit, int64_t offset) {
  ByteFile* file = UnitTable::instance().get(unit);
  if (file == nullptr || offset < 0) return false;
  file->seek(offset);
  return true;
}

}  // namespace qel
