#include "raster/raster_georeference.h"

#include "base/text.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <FreeImage.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace kestrine::raster {
namespace {

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The side file of an image; for a TIFF its own header is read into `own` on the way
// (status -1 when it could not be read).
std::string side_file_of(const std::string& image, GeoTiffHeader& own, int32_t& own_status);

}  // namespace

int32_t raster_format_of_file(const std::string& path) {
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  return static_cast<int32_t>(format);
}

std::string find_world_file(const std::string& image) {
  GeoTiffHeader own;
  int32_t own_status = -1;
  return side_file_of(image, own, own_status);
}

namespace {

std::string side_file_of(const std::string& image, GeoTiffHeader& own, int32_t& own_status) {
  own_status = -1;
  const std::string ext = kestrine::base::ascii_upper(kestrine::paths::file_extension(image));
  const bool tiff = ext.rfind("TIF", 0) == 0;
  if (tiff) read_geotiff_header(false, image, own, own_status);
  if (exists(image + "w")) return image + "w";
  const std::string stem =
      kestrine::paths::folder_of_path(image) + kestrine::paths::file_base_name(image);
  std::vector<const char*> suffixes;
  if (ext == "JPG")
    suffixes = {".jpw", ".jgw", ".jpgw", ".tab", ".hdr", ".egb", ".grf"};
  else if (ext == "BMP")
    suffixes = {".bpw", ".bmw", ".bmpw", ".tab", ".hdr", ".egb", ".grf"};
  else if (ext == "GIF")
    suffixes = {".gfw", ".giw", ".gifw", ".tab", ".hdr", ".egb", ".grf"};
  else if (ext == "PNG")
    suffixes = {".tab", ".hdr", ".egb", ".grf"};
  else if (ext == "TGA")
    suffixes = {".tgw", ".tgaw", ".tab", ".hdr", ".egb", ".grf"};
  else if (tiff) {
    if (own_status == 0 && own.is_georeferenced) return image;
    suffixes = {".tfw", ".tiw", ".tifw", ".tiffw", ".tab", ".hdr", ".grf", ".egb"};
  }
  for (const char* suffix : suffixes)
    if (exists(stem + suffix)) return stem + suffix;
  return tiff ? image : std::string();
}

}  // namespace

void normalise_georeference(RasterGeoreference& g, int32_t width, int32_t height) {
  const double w = width, h = height;
  if (g.pixel_x_first != g.pixel_x_last) {
    // Control points: the map position of a pixel corner, carried to the centres of the
    // outer pixels.
    g.cell_x = (g.x_max - g.x_min) / (g.pixel_x_last - g.pixel_x_first);
    g.cell_y = (g.y_max - g.y_min) / (g.pixel_y_last - g.pixel_y_first);
    const double x0 = g.x_min, px = g.pixel_x_first;
    const double y0 = g.y_min, py = g.pixel_y_first;
    g.x_min = x0 + (0.5 - px) * g.cell_x;
    g.x_max = x0 + (w - 0.5 - px) * g.cell_x;
    g.y_max = y0 + (0.5 - py) * g.cell_y;
    g.y_min = y0 + (h - 0.5 - py) * g.cell_y;
    if (g.cell_y > 0) {
      // Rows numbered from the bottom: row 0 is the bottom one.
      std::swap(g.y_min, g.y_max);
    } else {
      g.cell_y = -g.cell_y;
      g.y_min = g.y_max - (h - 1) * g.cell_y;
    }
    if (g.cell_x < 0) {
      g.cell_x = -g.cell_x;
      std::swap(g.x_min, g.x_max);
    }
  } else if (g.cell_x == 0 || g.cell_y == 0) {
    g.cell_x = (g.x_max - g.x_min) / (w - 1);
    g.cell_y = (g.y_max - g.y_min) / (h - 1);
  }
  if (g.cell_x > 0) {
    g.x_max = g.x_min + (w - 1) * g.cell_x;
  } else {
    g.cell_x = -g.cell_x;
    g.x_max = g.x_min;
    g.x_min = g.x_max - (w - 1) * g.cell_x;
  }
  if (g.cell_y < 0) {
    g.cell_y = -g.cell_y;
    g.y_min = g.y_max - (h - 1) * g.cell_y;
  } else if (g.y_min >= g.y_max) {
    g.y_min = g.y_max;
    g.y_max = g.y_min + (h - 1) * g.cell_y;
  } else {
    g.y_min = g.y_max - (h - 1) * g.cell_y;
  }
  g.pixel_x_first = g.pixel_x_last = g.pixel_y_first = g.pixel_y_last = 0;
}

void read_raster_header(const std::string& image, RasterHeader& r, int32_t& status) {
  status = -1;
  auto& hd = r.header;
  hd.z_min = hd.z_max = hd.z_mean = hd.z_stddev = tiff_unset_value;
  const int32_t format = raster_format_of_file(image);
  const std::string ext = kestrine::base::ascii_upper(kestrine::paths::file_extension(image));
  if (format < 0) {
    if (ext != "BMP" && ext != "JPG" && ext != "GIF" && ext != "TIF" && ext != "PNG" &&
        ext != "TGA") {
      kestrine::prompt::message_box("The raster file format is not supported");
    }
    return;
  }
  r.width = r.height = 0;
  if (FIBITMAP* bitmap = FreeImage_Load(static_cast<FREE_IMAGE_FORMAT>(format), image.c_str(),
                                        FIF_LOAD_NOPIXELS)) {
    r.width = static_cast<int32_t>(FreeImage_GetWidth(bitmap));
    r.height = static_cast<int32_t>(FreeImage_GetHeight(bitmap));
    r.render_mode = 3;
    FreeImage_Unload(bitmap);
  }
  if (r.width <= 0 || r.height <= 0) return;
  GeoTiffHeader own;
  int32_t own_status = -1;
  r.side_file = side_file_of(image, own, own_status);
  if (r.side_file.empty()) return;
  int32_t read_status = -1;
  read_world_file(r.side_file, hd, r.egb, read_status);
  if (read_status != 0) return;
  // Whether the samples are values is the TIFF's own, whichever side file placed it.
  if (own_status == 0 && r.side_file != image) {
    hd.is_data = own.is_data;
    hd.layout = own.layout;
  }
  auto& g = hd.geo;
  for (double v : {g.x_min, g.y_max})
    if (!(v > unset_coordinate_limit)) return;
  normalise_georeference(g, r.width, r.height);
  if (g.cell_y == 0 && g.cell_x > 0) g.cell_y = g.cell_x;
  for (double v : {g.x_min, g.x_max, g.y_min, g.y_max})
    if (!(v > unset_coordinate_limit) || !std::isfinite(v)) return;
  if (g.cell_x > 0 && g.cell_y > 0 && std::isfinite(g.cell_x) && std::isfinite(g.cell_y))
    status = 0;
}

}  // namespace kestrine::raster
