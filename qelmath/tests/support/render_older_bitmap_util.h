// Reading back the bitmaps of the older image writers: header fields through the
// bytes, pixels through FreeImage.
#pragma once

#include <FreeImage.h>

#include <array>
#include <filesystem>

#include "render_test_util.h"

namespace render_test {

struct Bitmap {
  std::vector<uint8_t> bytes;
  FIBITMAP* dib = nullptr;
  explicit Bitmap(const std::filesystem::path& p) : bytes(read_all(p)) {
    dib = FreeImage_Load(FIF_BMP, p.c_str(), 0);
  }
  ~Bitmap() {
    if (dib) FreeImage_Unload(dib);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  unsigned width() const { return dib ? FreeImage_GetWidth(dib) : 0; }
  unsigned height() const { return dib ? FreeImage_GetHeight(dib) : 0; }
  unsigned bpp() const { return dib ? FreeImage_GetBPP(dib) : 0; }
  // Row 0 is the bottom line.
  int index(unsigned col, unsigned row) const {
    BYTE i = 0;
    return dib && FreeImage_GetPixelIndex(dib, col, row, &i) ? i : -1;
  }
  std::array<int, 3> rgb(unsigned col, unsigned row) const {
    RGBQUAD q{};
    if (dib && bpp() == 8) {
      const int i = index(col, row);
      if (i >= 0) q = FreeImage_GetPalette(dib)[i];
    } else if (dib) {
      FreeImage_GetPixelColor(dib, col, row, &q);
    }
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
  }
  uint32_t data_offset() const { return u32(bytes, 10); }
};

}  // namespace render_test
