// The bitmap layout the older image writers share: a 54-byte header, an optional
// palette of blue, green, red, 0 entries, and rows bottom first padded to 4 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "render/colour/colour_schemes.h"

namespace qel::render {

// Padded row length of an image `width` pixels wide at 8 or 24 bits.
int64_t older_row_bytes(int64_t width, int32_t bits);

// Header and palette; `palette` holds the entries as red, green, blue.
std::vector<uint8_t> older_bmp_header(int32_t width, int32_t height, int32_t bits,
                                      std::span<const Rgb8> palette);

// The first `count` rows of an integer palette (at most 256).
std::vector<Rgb8> palette_rows(const IntPalette& pal, int32_t count);

// An output bitmap written row after row; a failed write removes the partial file.
class OlderBitmapOut {
 public:
  bool open(const std::string& name, const std::vector<uint8_t>& header);
  bool row(std::span<const uint8_t> bytes);
  // Closes the file; removes it unless every write succeeded.
  bool finish();
  // Closes and removes the file after a failed read of the input.
  void abandon() {
    ok_ = false;
    finish();
  }

 private:
  ByteFile file_;
  bool ok_ = false;
};

// Byte order of a true-colour pixel in a bitmap.
inline void put_bgr(uint8_t* px, int32_t r, int32_t g, int32_t b) {
  px[0] = static_cast<uint8_t>(b), px[1] = static_cast<uint8_t>(g), px[2] = static_cast<uint8_t>(r);
}

// A data pixel, moved off pure black and pure white, which stand for no data.
inline void put_data_bgr(uint8_t* px, int32_t r, int32_t g, int32_t b) {
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;
  if (r == 255 && g == 255 && b == 255) r = g = b = 254;
  put_bgr(px, r, g, b);
}

}  // namespace qel::render
