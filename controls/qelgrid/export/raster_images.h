// The image library's part in the raster export: loading a picture, turning it into
// 24-bit colour, resampling it, and saving it into memory, so that what is written goes
// through the export's own files (complete or not at all). Every handle is released by
// its owner.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qelgrid::gridexport {

struct ImageBitmapRelease {
  void operator()(FIBITMAP* bitmap) const;
};
using ImageBitmap = std::unique_ptr<FIBITMAP, ImageBitmapRelease>;

struct PictureSize {
  int32_t width = 0, height = 0;
};

// The size of the picture in the file, read without its pixels where the library can;
// none when the library knows no format of the file or cannot read it.
std::optional<PictureSize> image_file_size(const std::string& path);

// The picture of the file, in the format its content shows, with that format; none when
// the library knows no format of the file or cannot read it.
ImageBitmap load_image_file(const std::string& path, FREE_IMAGE_FORMAT* format = nullptr);

// The picture as 24-bit colour: blue, green and red bytes per pixel, rows from the south,
// each padded to a multiple of 4 bytes. Throws std::runtime_error when it cannot be made.
ImageBitmap image_in_24_bit_colour(FIBITMAP* bitmap);

// The picture resampled to exactly width x height with the bicubic filter. Throws
// std::runtime_error when it cannot be.
ImageBitmap resampled_image(FIBITMAP* bitmap, int32_t width, int32_t height);

// The bytes of an image file of the picture in the format, with the save flags. Throws
// std::runtime_error when the library cannot write the picture so.
std::string saved_image_bytes(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int32_t flags);

// The JPEG save flags of a quality from 0 to 100: superb above 85 (0x80), good above 60
// (0x100), normal above 40 (0x200), average above 10 (0x400), else bad (0x800).
int32_t jpeg_quality_flags(int32_t quality);

// Resamples the image file to width x height into the target (which may be the source),
// in the source's format with flags 0; the same size only copies it to another target.
// status 0 when done; -1 when the source is no image the library knows (no message) or
// after "An error occurred while rescaling the raster file: " with the reason.
void rescale_raster_file(const std::string& source, const std::string& target, int32_t width,
                         int32_t height, int32_t& status);

}  // namespace qelgrid::gridexport
