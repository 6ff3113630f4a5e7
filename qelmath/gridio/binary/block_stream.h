// Block-buffered byte streams whose state (unit, position word, block word, buffer) the
// caller keeps between calls. Every transfer moves one whole 4096-byte block at its own
// byte position, so a stream file is always a whole number of blocks long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace qel {

constexpr int32_t kStreamBlockSize = 4096;

// Status of a block write that failed.
constexpr int32_t kStreamWriteFailed = -2;

// The caller-kept words of one stream. When writing, `block` counts the blocks written
// and `position` the bytes pending in the buffer; when reading, `block` counts the blocks
// read (0: none yet) and `position` the bytes of the current block already delivered.
struct StreamState {
  int32_t unit = -1;
  int32_t position = 0;
  int32_t block = 0;
  unsigned char* buffer = nullptr;  // at least 4096 bytes; whole blocks when pre-packed
};

// Opens the file (kept as it stands, created when missing; read-only when it may not be
// written) on a free unit from 101 to 1000. Returns 0, or the open's failure code negated;
// state.unit is set either way
// (-1 when every unit is taken).
int32_t open_stream(const std::filesystem::path& path, StreamState& state);

// Appends the bytes. Bytes the caller packed into the buffer itself (position 4096 or
// more) are written out first. Returns 0, -1 for an empty source, kStreamWriteFailed.
int32_t stream_put(StreamState& state, std::span<const unsigned char> source);

// Delivers the next destination.size() bytes. Returns 0, -1 when the file cannot give
// a whole block (its end), or a positive system code for another read failure; after a
// failure the state words are as before the failed block, so a new call retries it.
int32_t stream_get(StreamState& state, std::span<unsigned char> destination);

// Writes out whatever a writer has pending (always whole blocks), cuts the file after the
// last block written, closes the unit and clears position and block. A stream that was
// only read is closed without writing. False when a write failed.
bool stream_close(StreamState& state);

// The unit's current byte offset (0-based); -1 when the unit is not open.
int64_t unit_position(int32_t unit);
// Moves the unit's current byte offset; false when the unit is not open or the
// offset is negative.
bool set_unit_position(int32_t unit, int64_t offset);

}  // namespace qel
