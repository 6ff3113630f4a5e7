#include "qelgrid/export/raster_bitmap_rows.h"

#include "qelgrid/export/raster_images.h"

#include "base/byte_order.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace qelgrid::gridexport {

namespace {

using kestrine::base::load_little_endian;

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr int32_t kBytesPerPixel = 3;

// Rows read from the bitmap file at their offsets.
class StreamedBitmapRows : public RasterBitmapRows {
 public:
  StreamedBitmapRows(const std::string& path, const StreamableBitmapLayout& layout)
      : in_(path, std::ios::binary),
        layout_(layout),
        row_(static_cast<size_t>(layout.width) * kBytesPerPixel, '\0') {
    if (!in_) throw std::runtime_error(path + " could not be opened");
    width_ = layout.width;
    height_ = layout.height;
  }
  std::string_view row_from_north(int32_t r) override {
    const int64_t stored = layout_.bottom_up ? height_ - 1 - r : r;
    in_.seekg(
        static_cast<std::streamoff>(layout_.pixel_offset + stored * layout_.stored_row_bytes));
    in_.read(row_.data(), static_cast<std::streamsize>(row_.size()));
    if (!in_)
      throw std::runtime_error("row " + std::to_string(r + 1) +
                               " of the picture could not be read");
    return row_;
  }

 private:
  std::ifstream in_;
  StreamableBitmapLayout layout_;
  std::string row_;
};

// Rows of a picture the image library holds in 24-bit colour.
class ConvertedBitmapRows : public RasterBitmapRows {
 public:
  explicit ConvertedBitmapRows(ImageBitmap bitmap) : bitmap_(std::move(bitmap)) {
    width_ = static_cast<int32_t>(FreeImage_GetWidth(bitmap_.get()));
    height_ = static_cast<int32_t>(FreeImage_GetHeight(bitmap_.get()));
  }
  std::string_view row_from_north(int32_t r) override {
    // The library keeps its rows from the south.
    const BYTE* line = FreeImage_GetScanLine(bitmap_.get(), height_ - 1 - r);
    if (line == nullptr)
      throw std::runtime_error("row " + std::to_string(r + 1) + " of the picture is missing");
    return {reinterpret_cast<const char*>(line), static_cast<size_t>(width_) * kBytesPerPixel};
  }

 private:
  ImageBitmap bitmap_;
};

}  // namespace

std::optional<StreamableBitmapLayout> streamable_bitmap_layout(std::string_view header,
                                                               uint64_t file_size) {
  if (header.size() < kFileHeaderBytes + kInfoHeaderBytes || header.substr(0, 2) != "BM")
    return std::nullopt;
  const char* b = header.data();
  const auto info_bytes = load_little_endian<uint32_t>(b + 14);
  const auto width = load_little_endian<int32_t>(b + 18);
  const auto height = load_little_endian<int32_t>(b + 22);
  const auto bit_count = load_little_endian<uint16_t>(b + 28);
  const auto compression = load_little_endian<uint32_t>(b + 30);
  StreamableBitmapLayout layout;
  layout.pixel_offset = load_little_endian<uint32_t>(b + 10);
  // Only the plain form: the older 12-byte header, other depths and compressed rows go
  // through the image library.
  if (info_bytes < kInfoHeaderBytes || bit_count != 24 || compression != kUncompressed ||
      width < 1 || height == 0 || height == INT32_MIN ||
      layout.pixel_offset < kFileHeaderBytes + info_bytes)
    return std::nullopt;
  layout.width = width;
  layout.bottom_up = height > 0;
  layout.height = height > 0 ? height : -height;
  layout.stored_row_bytes = static_cast<uint32_t>((int64_t{width} * 24 + 31) / 32 * 4);
  if (layout.pixel_offset + uint64_t{layout.stored_row_bytes} * (layout.height - 1) +
          uint64_t(width) * kBytesPerPixel >
      file_size)
    return std::nullopt;
  return layout;
}

std::unique_ptr<RasterBitmapRows> open_raster_bitmap_rows(const std::string& path,
                                                          std::optional<PictureSize> resample_to) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) throw std::runtime_error(path + ": " + ec.message());
  if (!resample_to) {
    std::ifstream in(path, std::ios::binary);
    std::string header(kFileHeaderBytes + kInfoHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<size_t>(in.gcount()));
    if (const auto layout = streamable_bitmap_layout(header, size))
      return std::make_unique<StreamedBitmapRows>(path, *layout);
  }
  ImageBitmap picture = load_image_file(path);
  if (!picture) throw InvalidRasterBitmap(path + " holds no picture the image library knows");
  ImageBitmap colour = image_in_24_bit_colour(picture.get());
  picture.reset();
  if (resample_to) colour = resampled_image(colour.get(), resample_to->width, resample_to->height);
  return std::make_unique<ConvertedBitmapRows>(std::move(colour));
}

}  // namespace qelgrid::gridexport
