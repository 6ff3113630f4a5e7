#include "render/raster/image_files.h"

#include <algorithm>

namespace qel::render {

namespace {
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

std::optional<ImageLayout> image_file_layout(std::string_view name, int32_t ncols, int32_t nrows,
                                             int32_t dummysel, int32_t bits, int32_t npal,
                                             int32_t bpp_in) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  if (name.size() < 5) return std::nullopt;
  ImageLayout lay;
  // Only these four spellings are taken as TIFF; callers rely on ".Tif" giving a bitmap.
  const bool tiff = ends_with(name, ".TIF") || ends_with(name, ".tif") ||
                    ends_with(name, ".TIFF") || ends_with(name, ".tiff");
  lay.kind = tiff ? kKindTiff : kKindBmp;
  lay.palette = bits == 8 || (bpp_in == 1 && npal > 0);
  const int32_t entries = lay.palette ? bmp_palette_entries(dummysel, npal) : 0;
  if (lay.kind == kKindBmp) {
    lay.bpp = lay.palette ? 1 : 3;
    lay.hdrsize = 54 + 4 * static_cast<int64_t>(entries);
  } else {
    lay.bpp = lay.palette ? 1 : 4;
  }
  lay.rowbytes = static_cast<int64_t>(std::max(ncols, 0)) * lay.bpp;
  if (lay.kind == kKindBmp) lay.rowbytes = (lay.rowbytes + 3) / 4 * 4;
  lay.imgbytes = lay.rowbytes * std::max(nrows, 0);
  return lay;
}

int32_t bmp_palette_entries(int32_t dummysel, int32_t npal) {
  // A palette holds 256 entries: at most 255 colours after the dummy entry.
  npal = std::clamp(npal, 0, dummysel >= 0 ? 255 : 256);
  if (npal < 1) return 0;
  return dummysel >= 0 ? npal + 1 : npal;
}

}  // namespace qel::render
