// The samples of a data TIFF read row by row: one band of uncompressed strips, signed or
// unsigned integers of 8, 16 or 32 bits or floats of 32 or 64 bits, in the file's own
// byte order. Layouts it cannot read are refused rather than read as garbage.
#pragma once

#include "raster/tiff_file_bytes.h"
#include "raster/tiff_header.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kestrine::raster {

// A TIFF whose samples are stored in a way the reader does not convert.
class TiffUnsupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TiffSampleRows {
 public:
  // TiffUnsupported for compressed, tiled, multi-band or planar-separate files and sample
  // types other than the ones above.
  TiffSampleRows(TiffFileBytes& file, const TiffLayout& layout);

  // Columns first .. first + count - 1 of image row `row` (0 the top row), each sample as
  // a double holding its exact value. TiffDamaged when the strips do not hold the row.
  void read(uint32_t row, uint32_t first, uint32_t count, std::vector<double>& out);

  // The NoData value as the samples can hold it (a float sample compares with the value
  // rounded to float), so that equality marks exactly the samples written as NoData.
  double in_sample_type(double nodata) const;

 private:
  TiffFileBytes& file_;
  const TiffLayout& layout_;
  uint32_t bytes_ = 0;  // per sample
  uint32_t rows_per_strip_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace kestrine::raster
