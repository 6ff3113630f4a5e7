#include "qelgrid/export/raster_images.h"

#include "qelgrid/export/grid_output_file.h"

#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "raster/raster_georeference.h"

#include <exception>
#include <stdexcept>

namespace qelgrid::gridexport {

namespace {

struct ImageMemoryRelease {
  void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

}  // namespace

void ImageBitmapRelease::operator()(FIBITMAP* bitmap) const {
  if (bitmap != nullptr) FreeImage_Unload(bitmap);
}

std::optional<PictureSize> image_file_size(const std::string& path) {
  const auto format = static_cast<FREE_IMAGE_FORMAT>(kestrine::raster::raster_format_of_file(path));
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return std::nullopt;
  const int flags = FreeImage_FIFSupportsNoPixels(format) ? FIF_LOAD_NOPIXELS : 0;
  const ImageBitmap bitmap(FreeImage_Load(format, path.c_str(), flags));
  if (!bitmap) return std::nullopt;
  return PictureSize{static_cast<int32_t>(FreeImage_GetWidth(bitmap.get())),
                     static_cast<int32_t>(FreeImage_GetHeight(bitmap.get()))};
}

ImageBitmap load_image_file(const std::string& path, FREE_IMAGE_FORMAT* format) {
  const auto known = static_cast<FREE_IMAGE_FORMAT>(kestrine::raster::raster_format_of_file(path));
  if (format != nullptr) *format = known;
  if (known == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(known)) return nullptr;
  ImageBitmap bitmap(FreeImage_Load(known, path.c_str(), 0));
  if (bitmap && !FreeImage_HasPixels(bitmap.get())) bitmap.reset();
  return bitmap;
}

ImageBitmap image_in_24_bit_colour(FIBITMAP* bitmap) {
  ImageBitmap standard;
  // Pictures of 16-bit or real samples come to 8-bit samples first.
  if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
    standard.reset(FreeImage_ConvertToStandardType(bitmap, TRUE));
    if (!standard) throw std::runtime_error("the picture's samples cannot be shown as colours");
    bitmap = standard.get();
  }
  ImageBitmap colour(FreeImage_ConvertTo24Bits(bitmap));
  if (!colour) throw std::runtime_error("the picture cannot be turned into 24-bit colour");
  return colour;
}

ImageBitmap resampled_image(FIBITMAP* bitmap, int32_t width, int32_t height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("a picture cannot be resampled to " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  ImageBitmap resampled(FreeImage_Rescale(bitmap, width, height, FILTER_BICUBIC));
  if (!resampled)
    throw std::runtime_error("the picture could not be resampled to " + std::to_string(width) +
                             " x " + std::to_string(height) + " pixels");
  return resampled;
}

std::string saved_image_bytes(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int32_t flags) {
  const std::unique_ptr<FIMEMORY, ImageMemoryRelease> memory(FreeImage_OpenMemory());
  if (!memory) throw std::runtime_error("no memory for the image could be had");
  if (!FreeImage_SaveToMemory(format, bitmap, memory.get(), flags))
    throw std::runtime_error(std::string("the image library could not write the picture as ") +
                             FreeImage_GetFormatFromFIF(format));
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || data == nullptr)
    throw std::runtime_error("the image written by the image library could not be read");
  return std::string(reinterpret_cast<const char*>(data), size);
}

int32_t jpeg_quality_flags(int32_t quality) {
  if (quality > 85) return JPEG_QUALITYSUPERB;
  if (quality > 60) return JPEG_QUALITYGOOD;
  if (quality > 40) return JPEG_QUALITYNORMAL;
  if (quality > 10) return JPEG_QUALITYAVERAGE;
  return JPEG_QUALITYBAD;
}

void rescale_raster_file(const std::string& source, const std::string& target, int32_t width,
                         int32_t height, int32_t& status) {
  status = -1;
  if (kestrine::raster::raster_format_of_file(source) == FIF_UNKNOWN) return;
  try {
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    ImageBitmap picture = load_image_file(source, &format);
    if (!picture) throw std::runtime_error(source + " could not be read as a picture");
    const bool resize = static_cast<int64_t>(FreeImage_GetWidth(picture.get())) != width ||
                        static_cast<int64_t>(FreeImage_GetHeight(picture.get())) != height;
    if (resize) {
      ImageBitmap resampled = resampled_image(picture.get(), width, height);
      picture.reset();
      const std::string bytes = saved_image_bytes(resampled.get(), format, 0);
      GridOutputFile out(target);
      out.write(bytes);
      out.commit();
    } else if (!kestrine::paths::same_file_path(source, target)) {
      GridOutputFile out(target);
      out.write_file_contents(source);
      out.commit();
    }
    status = 0;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while rescaling the raster file: ") + e.what());
  }
}

}  // namespace qelgrid::gridexport
