// The rendered bitmap as the raster export reads it: one row at a time, north row first,
// each row the picture's pixels of three bytes, blue, green and red. An uncompressed
// 24-bit Windows bitmap (what the renderers write) is read from its file at the rows'
// offsets, so memory stays at one row whatever the picture's size; any other picture (a
// raster image keeps its own pixel format: a palette, 32 bits, rows stored from the top)
// is turned into 24-bit colour by the image library first.
#pragma once

#include "qelgrid/export/raster_images.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qelgrid::gridexport {

// The file is no picture the image library knows.
class InvalidRasterBitmap : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RasterBitmapRows {
 public:
  virtual ~RasterBitmapRows() = default;
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Row r (0 the north row): width() pixels of blue, green and red. Valid until the next
  // call. Throws std::runtime_error when the row cannot be read.
  virtual std::string_view row_from_north(int32_t r) = 0;

 protected:
  int32_t width_ = 0, height_ = 0;
};

// The layout of a Windows bitmap that can be read a row at a time: where its pixels start,
// the length of a stored row and whether the rows are stored from the south.
struct StreamableBitmapLayout {
  uint32_t pixel_offset = 0;
  int32_t width = 0, height = 0;
  uint32_t stored_row_bytes = 0;
  bool bottom_up = true;
};

// The layout when the bytes begin an uncompressed 24-bit Windows bitmap of `file_size`
// bytes that holds all its rows; none otherwise.
std::optional<StreamableBitmapLayout> streamable_bitmap_layout(std::string_view header,
                                                               uint64_t file_size);

// The rows of the picture in the file, resampled to `resample_to` when given (bicubic).
// Throws InvalidRasterBitmap when the image library knows no picture in the file, and
// std::runtime_error when it cannot be read or converted.
std::unique_ptr<RasterBitmapRows> open_raster_bitmap_rows(
    const std::string& path, std::optional<PictureSize> resample_to = std::nullopt);

}  // namespace qelgrid::gridexport
