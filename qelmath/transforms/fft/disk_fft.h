// The out-of-core FFT of the disk transform mode: data streamed between four scratch
// files in records, with three record buffers in memory whatever the size.
#pragma once

#include <array>
#include <cstdint>

#include "common/byte_file.h"

namespace qel::transforms {

// Positions 1 to 4 of the scratch files (at[0] is position 1). The transforms rotate
// the files between positions, so on return the positions name the files that hold the
// result.
struct DiskFftFiles {
  std::array<ByteFile*, 4> at{};
  ByteFile& position(int32_t p) { return *at[static_cast<size_t>(p - 1)]; }
};

inline constexpr int32_t kDiskFftBadLength = -3001;
inline constexpr int32_t kDiskFftFileFailed = -3002;

// Floats a record holds: 65536, or the whole count when the data are smaller.
int64_t disk_fft_record_floats(int64_t complex_count);

// Rewinds the four files and swaps positions 1 with 3 and 2 with 4; returns the
// positions to read (3, 4) and to write (1, 2).
std::array<int32_t, 4> DISK_FFT_ROTATE(DiskFftFiles& files);

// The transform (sign +1 forward, -1 inverse, no scaling) of the ndim-dimensional array
// of lengths nn (first fastest) held as complex pairs, its first half at position 1
// and its second at position 2. The result is in transposed order (the last dimension
// fastest), its first half at position 3 and its second at position 4. Every length must
// be a power of two of at least 2, else kDiskFftBadLength before any file is touched;
// kDiskFftFileFailed when a record cannot be moved.
int32_t DISK_FFT(DiskFftFiles& files, int32_t ndim, const int32_t* nn, int32_t isign);

}  // namespace qel::transforms
