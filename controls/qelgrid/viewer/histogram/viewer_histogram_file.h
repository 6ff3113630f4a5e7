// The viewer's histogram file (".hst"): 16402 little-endian bytes, the Int16 version 1,
// the histogram range as two doubles and the 4096 Int32 entries of the cumulative table.
// (The main program's histogram files have another layout under the same extension.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::viewer {

inline constexpr std::size_t viewer_histogram_file_size = 16402;
inline constexpr int32_t viewer_histogram_entries = 4096;

// The width of one of the 4096 value bins of a range: (grmax - grmin) / 4095.01, not 4095
// or 4096.
inline float histogram_bin_width_for(double grmin, double grmax) {
  return static_cast<float>((grmax - grmin) / 4095.01);
}

struct ViewerHistogram {
  double grmin = 0, grmax = 0;
  std::vector<int32_t> cumulative;  // 4096 colour positions
};

// The file's bytes; a table of other than 4096 entries is cut or filled with 0.
std::string viewer_histogram_bytes(const ViewerHistogram& h);

// Writes the file whole, replacing any file of that name (never leaving a longer file's
// tail behind, nor a half-written one). status 0, or -1 with "An error occurred while
// writing the histogram: " and the reason shown.
void write_viewer_histogram_file(const std::string& path, const ViewerHistogram& h,
                                 int32_t& status);

// Reads the file into `h` only when the whole of it is sound: version 1 (else "This
// histogram file is not the correct format for a non-raster file"), all 16402 bytes, a
// range whose lower end is below its upper end and a table that never decreases and keeps
// within 1 to 4096 (else "An error occurred while reading the histogram file: " and the
// reason). status 0, or -1 with `h` as it was.
void read_viewer_histogram_file(const std::string& path, ViewerHistogram& h, int32_t& status);

}  // namespace qelgrid::viewer
