// A block of equally long traces of a SEG-Y style file, read into sample arrays with
// the value range of each trace. The layout comes from the caller; no header is read.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qel {

struct SegyLayout {
  int32_t format = 1;       // sample format code (1 IBM, 2/-2 int32, 3/-3 int16, 4/-4 byte, ...)
  int32_t output_type = 0;  // 3: 2- and 1-byte samples go to the 16-bit array
  int64_t start = 0;        // R: when positive, the block starts at R + 2 (B + A)
  int64_t extra_skip = 0;   // S: skipped before each trace when R is positive
  int64_t before = 0;       // B: bytes before each trace
  int64_t after = 0;        // A: bytes after each trace
  int32_t samples = 0;      // ns
  int32_t traces = 0;       // nt
};

// Status codes; 0 is success.
constexpr int32_t kSegyTooSmall = -1;  // fewer than 2 traces or samples
constexpr int32_t kSegyNoMemory = -2;
constexpr int32_t kSegyBadPosition = -3;
constexpr int32_t kSegyCannotOpen = -4;    // missing or unreadable file (never created)
constexpr int32_t kSegyEndOfFile = -1000;  // minus the number of whole traces read

// Reads the traces into samples / samples16 (ns x nt, sample index fastest) and the
// minimum and maximum of each trace into ranges (2 x nt). Returns 0 or a status above.
int32_t read_segy_traces(const std::filesystem::path& path, const SegyLayout& layout,
                         float* samples, int16_t* samples16, float* ranges);

}  // namespace qel
