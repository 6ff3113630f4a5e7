// Rows of 8-bit multi-band raster files (band or pixel interleaved, and the PCI
// interleaves with their band planes or one file per band), read by file row from the
// north.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::render {

inline constexpr int32_t kFormatPci = 4;

struct RasterSource {
  std::string file;
  Ihdr ih{};
  // Header text entries (512 characters each); PCI band b's own file is characters
  // 65..128 of entry b.
  std::span<const char> htext;
};

class RasterRows {
 public:
  // Opens the raster (or, for PCI one-file-per-band, the files of the given bands) for
  // the bands that will be read; false when a band lies outside 1..NB, a file is
  // missing, or a band file name is blank.
  bool open(const RasterSource& src, std::span<const int32_t> bands);
  // Reads file row t (1 = north row); false on a short read.
  bool read(int32_t t);
  // Sample of column c (1-based) of the k-th band given to open (0-based k).
  uint8_t sample(int32_t c, size_t k) const;
  // Whether each band is read as a plane of its own (PCI interleaves 1-3).
  bool planar() const { return planar_; }
  int32_t bands_in_file() const { return nb_; }

 private:
  bool read_plane(int32_t t, size_t k);
  Ihdr ih_{};
  int32_t ne_ = 0, nv_ = 0, nb_ = 0, interleave_ = 0;
  bool pci_ = false, planar_ = false, band_lines_ = false;
  int64_t row_bytes_ = 0;
  std::vector<int32_t> bands_;
  std::vector<ByteFile> files_;  // one, or one per distinct band file
  std::vector<size_t> file_of_;  // per band: index into files_
  std::vector<uint8_t> row_;     // one stored row, or one plane per band
};

// A band file name of PCI one-file-per-band rasters: characters 65..128 of entry b,
// NUL and blanks trimmed.
std::string pci_band_file(std::span<const char> htext, int32_t band);

}  // namespace qel::render
