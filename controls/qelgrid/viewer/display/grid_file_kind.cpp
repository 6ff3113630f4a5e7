#include "qelgrid/viewer/display/grid_file_kind.h"

#include "base/paths.h"
#include "base/text.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kErMapper = 1;
constexpr int32_t kRasterImage = 15;
constexpr int32_t kRealSamples = 2;

// The extension after the last ".", without the dot; empty when there is none.
std::string extension_of(const std::string& path) {
  const std::string_view ext = kestrine::base::extension_with_dot(path);
  return ext.empty() ? std::string() : std::string(ext.substr(1));
}

// Whether the format's own extensions include ext (lower case).
bool extension_listed(FREE_IMAGE_FORMAT format, const std::string& ext) {
  const char* list = FreeImage_GetFIFExtensionList(format);
  if (!list || ext.empty()) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (kestrine::base::ascii_lower(rest.substr(0, comma)) == ext) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool treated_as_grid(const std::string& path) {
  const std::string ext = kestrine::base::ascii_upper(extension_of(path));
  if (ext == "HGT") return true;
  constexpr std::array<std::string_view, 6> kImageExtensions{"BMP", "JPG", "GIF",
                                                             "TIF", "PNG", "TGA"};
  // Grid data can meet a weak image signature by chance (the first values of a 16-bit
  // BIL grid read as an icon header): content is believed only under one of its format's
  // own extensions.
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format != FIF_UNKNOWN && !extension_listed(format, kestrine::base::ascii_lower(ext)))
    format = FIF_UNKNOWN;
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  return format == FIF_UNKNOWN &&
         std::find(kImageExtensions.begin(), kImageExtensions.end(), ext) == kImageExtensions.end();
}

bool grid_header_accepted(int32_t status, const GridIntegerHeader& ihdr) {
  const int32_t code = ihdr[0];
  if (code <= 0 || status < 0) return false;
  if (code >= 4 && code <= 6) return false;
  return !(code == kErMapper && ihdr[4] == 3 && ihdr[1] >= 3);
}

bool shown_as_picture(const GridIntegerHeader& ihdr) {
  if (ihdr[0] == kRasterImage) return ihdr[6] != kRealSamples;
  return ihdr[0] == kErMapper && ihdr[1] >= 3 && ihdr[4] != 4;
}

bool dropped_file_taken(const std::string& path) {
  constexpr std::array<std::string_view, 17> kTaken{"grd", "gxf", "ers", "bil", "bip", "gdd",
                                                    "pix", "asc", "bmp", "jpg", "tif", "tiff",
                                                    "hgt", "flt", "dt1", "dt3", "ga"};
  const std::string ext = kestrine::base::ascii_lower(extension_of(path));
  return !ext.empty() && std::find(kTaken.begin(), kTaken.end(), ext) != kTaken.end();
}

}  // namespace qelgrid::viewer
