#include "qelpick/grid_file_types.h"

#include "base/text.h"
#include "paths/path_names.h"

#include <array>

namespace qel {

namespace {

// Description and patterns of each dialog entry, in the order offered.
constexpr std::array<std::string_view, 21> kFilterEntries = {
    "All supported grid formats|*.grd;*.ers;*.gxf;*.gdd;*.asc;*.xyz;*.hgt;*.flt;*.dt1;*.dt3;*.ga;"
    "*.bmp;*.jpg;*.j2k;*.tif;*.tiff;*.png",
    "All numeric grid formats|*.grd;*.ers;*.tif;*.tiff;*.gxf;*.gdd;*.asc;*.xyz;*.hgt;*.flt;*.dt1;"
    "*.dt3;*.ga",
    "All raster grid formats|*.bmp;*.jpg;*.j2k;*.tif;*.tiff;*.gif;*.png;*.tga",
    "Geosoft binary files (*.grd)|*.grd",
    "ERMapper files (*.ers)|*.ers",
    "Geosoft exchange files (*.gxf)|*.gxf",
    "Free format grid files (*.grd)|*.grd",
    "$$GRID$$ files (*.grd)|*.grd",
    "$$BINARY$$ files (*.gdd)|*.gdd",
    "ArcInfo ASC files (*.asc)|*.asc",
    "XYZ files (*.xyz)|*.xyz",
    "Surfer grid files (*.grd)|*.grd",
    "Vulcan/Micromine files (*.grd)|*.grd",
    "SRTM/misc grids|*.hgt;*.flt;*.dt1;*.dt2;*.dt3;*.ga",
    "BMP raster files (*.bmp)|*.bmp",
    "JPG raster files (*.jpg,*.j2k)|*.jpg;*.j2k",
    "TIFF raster/Float32 files (*.tif)|*.tif;*.tiff",
    "GIF raster files (*.gif)|*.gif",
    "PNG raster files (*.png)|*.png",
    "BIL/BIP raster files (*.bil,*.bip)|*.bil;*.bip",
    "All files (*.*)|*.*",
};

constexpr std::array<std::string_view, 18> kDropExtensions = {
    "grd", "gxf", "ers", "bil",  "bip", "gdd", "pix", "asc", "bmp",
    "jpg", "j2k", "tif", "tiff", "hgt", "flt", "dt1", "dt3", "ga"};

}  // namespace

const std::string& grid_file_filter() {
  static const std::string filter = [] {
    std::string joined;
    for (const auto entry : kFilterEntries) {
      if (!joined.empty()) joined += '|';
      joined += entry;
    }
    return joined;
  }();
  return filter;
}

bool is_grid_file_extension(std::string_view path) {
  const std::string extension = kestrine::base::ascii_lower(kestrine::paths::file_extension(path));
  for (const auto listed : kDropExtensions)
    if (extension == listed) return true;
  return false;
}

std::optional<std::string> first_grid_file(const std::vector<std::string>& paths) {
  for (const auto& path : paths)
    if (is_grid_file_extension(path)) return path;
  return std::nullopt;
}

}  // namespace qel
