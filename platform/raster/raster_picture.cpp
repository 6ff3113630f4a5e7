#include "raster/raster_picture.h"

#include "raster/raster_georeference.h"
#include "errors/error_report.h"

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kestrine::raster {
namespace {

struct BitmapRelease {
  void operator()(FIBITMAP* b) const {
    if (b) FreeImage_Unload(b);
  }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapRelease>;

constexpr const char* kLoadError = "An error occured while loading the raster image: ";

// Loads a picture whose format its content identifies (a name alone is not enough).
Bitmap load_bitmap(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw std::runtime_error("The file " + path + " does not exist.");
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) throw std::runtime_error("The image format is not recognised.");
  if (!FreeImage_FIFSupportsReading(format))
    throw std::runtime_error("The image format cannot be read.");
  Bitmap bitmap(FreeImage_Load(format, path.c_str(), 0));
  if (!bitmap) throw std::runtime_error("The image could not be loaded.");
  return bitmap;
}

// The first pixel kept along one axis from u, the window's minimum in cells from the
// picture's edge: the picture's start when the window starts before it; nothing when it
// starts in or beyond the last pixel.
std::optional<int32_t> first_kept(double u, int32_t n) {
  if (std::isnan(u) || u >= n - 1) return std::nullopt;
  if (u <= 0) return 0;
  return static_cast<int32_t>(u);
}

// The last pixel kept from the window's maximum: nothing when it ends before the picture.
std::optional<int32_t> last_kept(double u, int32_t n) {
  if (std::isnan(u) || u <= 0) return std::nullopt;
  if (u >= n - 1) return n - 1;
  return static_cast<int32_t>(u);
}

// Cuts the bitmap to the window and moves the georeference onto the pixels kept.
// False when the georeference has no positive cell sizes or the window misses the picture.
bool cut_to_window(Bitmap& bitmap, const MapWindow& w, RasterGeoreference& g) {
  const int32_t width = static_cast<int32_t>(FreeImage_GetWidth(bitmap.get()));
  const int32_t height = static_cast<int32_t>(FreeImage_GetHeight(bitmap.get()));
  normalise_georeference(g, width, height);
  if (!(g.cell_x > 0) || !(g.cell_y > 0)) return false;
  const double left_edge = g.x_min - g.cell_x / 2;
  const double bottom_edge = g.y_min - g.cell_y / 2;
  const auto c0 = first_kept((w.x_min - left_edge) / g.cell_x, width);
  const auto c1 = last_kept((w.x_max - left_edge) / g.cell_x, width);
  const auto r0 = first_kept((w.y_min - bottom_edge) / g.cell_y, height);
  const auto r1 = last_kept((w.y_max - bottom_edge) / g.cell_y, height);
  // An inverted window keeps nothing either.
  if (!c0 || !c1 || !r0 || !r1 || *c0 > *c1 || *r0 > *r1) return false;

  const double x0 = g.x_min, y1 = g.y_max;
  g.x_max = x0 + *c1 * g.cell_x;
  g.x_min = x0 + *c0 * g.cell_x;
  g.y_min = y1 - (height - 1 - *r0) * g.cell_y;
  g.y_max = y1 - (height - 1 - *r1) * g.cell_y;
  if (*c0 > 0 || *c1 < width - 1 || *r0 > 0 || *r1 < height - 1) {
    // Rows counted from the bottom here, from the top in the bitmap's coordinates.
    Bitmap cut(FreeImage_Copy(bitmap.get(), *c0, height - 1 - *r1, *c1 + 1, height - *r0));
    if (!cut) throw std::runtime_error("The image could not be cut to the window.");
    bitmap = std::move(cut);
  }
  return true;
}

// Samples of 16 bits, integers or reals are scaled onto bytes, as they can be shown and
// kept in a bitmap file; a picture of bytes comes back as null (it serves as it is).
Bitmap standard_copy(FIBITMAP* source) {
  if (FreeImage_GetImageType(source) == FIT_BITMAP) return nullptr;
  Bitmap standard(FreeImage_ConvertToStandardType(source, TRUE));
  if (!standard) throw std::runtime_error("The image's pixel type cannot be shown.");
  return standard;
}

// FreeImage keeps rows bottom-up in blue, green, red (and alpha) order: convert to 32 bits
// and copy the rows top-down into ARGB32, whose pixels have the same byte order.
QImage to_qimage(FIBITMAP* source) {
  if (!FreeImage_HasPixels(source)) throw std::runtime_error("The image holds no pixels.");
  const Bitmap standard = standard_copy(source);
  if (standard) source = standard.get();
  Bitmap rgba(FreeImage_ConvertTo32Bits(source));
  if (!rgba) throw std::runtime_error("The image could not be converted to 32 bits.");
  const int width = static_cast<int>(FreeImage_GetWidth(rgba.get()));
  const int height = static_cast<int>(FreeImage_GetHeight(rgba.get()));
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) throw std::runtime_error("There is not enough memory for the picture.");
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), FreeImage_GetScanLine(rgba.get(), height - 1 - y),
                static_cast<size_t>(width) * 4);
  return image;
}

void read_layout(FIBITMAP* bitmap, RasterPicture& out) {
  switch (FreeImage_GetColorType(bitmap)) {
    case FIC_MINISWHITE:
    case FIC_MINISBLACK:
    case FIC_PALETTE:
      out.colour_type = 1;
      break;
    case FIC_RGB:
      out.colour_type = 3;
      break;
    case FIC_RGBALPHA:
      out.colour_type = 4;
      break;
    default:
      break;  // CMYK leaves the colour type as it was
  }
  out.bits_per_pixel = static_cast<int32_t>(FreeImage_GetBPP(bitmap));
  out.width = static_cast<int32_t>(FreeImage_GetWidth(bitmap));
  out.height = static_cast<int32_t>(FreeImage_GetHeight(bitmap));
  out.colours_used = static_cast<int32_t>(FreeImage_GetColorsUsed(bitmap));
  out.palette.clear();
  if (const RGBQUAD* entries = FreeImage_GetPalette(bitmap); entries && out.colours_used > 0) {
    for (int32_t i = 0; i < out.colours_used; ++i) {
      const RGBQUAD& q = entries[i];
      out.palette.push_back(uint32_t{q.rgbBlue} | uint32_t{q.rgbGreen} << 8 |
                            uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbReserved} << 24);
    }
  }
}

}  // namespace

void load_raster_picture(const std::string& image_file, bool save_copy,
                         const std::string& copy_file, const MapWindow& window,
                         RasterGeoreference& geo, RasterPicture& out, int32_t& status) {
  status = -1;
  out.picture = QImage();
  if (raster_format_of_file(image_file) < 0) return;
  try {
    Bitmap bitmap = load_bitmap(image_file);
    if (window.use) {
      if (!cut_to_window(bitmap, window, geo)) return;
    }
    // The georeference now describes the pixels as they are: normalising it again keeps it.
    geo.pixel_x_first = geo.pixel_x_last = geo.pixel_y_first = geo.pixel_y_last = 0;
    if (save_copy && !copy_file.empty()) {
      // A bitmap file holds bytes: other samples would be taken for packed colours.
      const Bitmap standard = standard_copy(bitmap.get());
      FIBITMAP* saved = standard ? standard.get() : bitmap.get();
      if (!FreeImage_Save(FIF_BMP, saved, copy_file.c_str(), 0)) {
        std::error_code ec;
        std::filesystem::remove(copy_file, ec);
        throw std::runtime_error("The bitmap copy " + copy_file + " could not be written.");
      }
    }
    read_layout(bitmap.get(), out);
    out.picture = to_qimage(bitmap.get());
    status = 0;
  } catch (const std::exception& e) {
    out.picture = QImage();
    kestrine::errors::show_error(kLoadError, e);
    status = -1;
  }
}

QImage load_picture_file(const std::string& path) {
  Bitmap bitmap = load_bitmap(path);
  return to_qimage(bitmap.get());
}

TurnedPicture load_turned_picture_file(const std::string& path, double angle) {
  Bitmap bitmap = load_bitmap(path);
  TurnedPicture out;
  out.width = static_cast<int32_t>(FreeImage_GetWidth(bitmap.get()));
  out.height = static_cast<int32_t>(FreeImage_GetHeight(bitmap.get()));
  // The turn fills the canvas with a colour, which a palette picture would take for an index.
  const Bitmap standard = standard_copy(bitmap.get());
  Bitmap colour(FreeImage_ConvertTo24Bits(standard ? standard.get() : bitmap.get()));
  if (!colour) throw std::runtime_error("The image could not be converted to 24 bits.");
  RGBQUAD white{255, 255, 255, 0};
  Bitmap turned(FreeImage_Rotate(colour.get(), angle, &white));
  if (!turned) throw std::runtime_error("The image could not be turned.");
  out.picture = to_qimage(turned.get());
  return out;
}

}  // namespace kestrine::raster
