// Colouring one composed image row into the bytes of the file's pixel format.
#include <algorithm>

#include "render/colour/colour_spaces.h"
#include "render/compose/image_compose.h"

namespace qel::render {

namespace {

Rgb scaled_brightness(Rgb c, float factor) {
  Cylinder h = rgb_to_cylinder(c);
  h.v *= factor;
  return cylinder_to_rgb(h);
}

Rgb pixel_colour(const RowFormat& fmt, int32_t v, float s) {
  const float t = static_cast<float>(v) / 4095.0f;
  if (fmt.mode == 5) {
    if (fmt.table.count <= 0)
      return clcrgb(t, fmt.older ? 1.8f * s - 0.9f : 2.0f * s - 1.0f, 1.0f, 5, fmt.table);
    return scaled_brightness(clcrgb(t, 0.0f, 1.0f, 2, fmt.table), 1.2f * s);
  }
  if (fmt.mode == 6) {
    if (s >= 0.0f) return scaled_brightness(clcrgb(t, 0.0f, 1.0f, 2, fmt.table), s);
    return clcrgb(t, 2.0f * s - 1.0f, 1.0f, 1, fmt.table);
  }
  return clcrgb(t, 0.0f, 1.0f, fmt.mode, fmt.table);
}

}  // namespace

void colour_image_row(const RowFormat& fmt, std::span<const int32_t> idx,
                      std::span<const float> shade, bool done, std::span<uint8_t> row) {
  if (done) return;
  const size_t n = std::min(idx.size(), fmt.palette ? row.size() : row.size() / fmt.bpp);
  if (fmt.mode == 4) {
    for (size_t i = 0; i < n; ++i) {
      const int32_t v = idx[i];
      row[i] = v < 0 ? 0
                     : static_cast<uint8_t>(std::min(
                           15 * static_cast<int32_t>(0.05859375f * static_cast<float>(v / 256)) +
                               static_cast<int32_t>(0.05859375f * static_cast<float>(v % 256)) + 1,
                           255));
    }
    return;
  }
  if (fmt.mode == 1 || fmt.bits == 8) {
    const float m = static_cast<float>(fmt.npal - 1) * 0.000244140625f;
    for (size_t i = 0; i < n; ++i)
      row[i] = idx[i] < 0 ? 0
                          : static_cast<uint8_t>(std::clamp(
                                static_cast<int32_t>(static_cast<float>(idx[i]) * m) + 1, 0, 255));
    return;
  }
  if (fmt.mode == 3) {
    for (size_t i = 0; i < n; ++i) row[i] = idx[i] < 0 ? 0 : static_cast<uint8_t>(idx[i] & 0xFF);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    uint8_t* px = &row[i * static_cast<size_t>(fmt.bpp)];
    int32_t c[3];
    uint8_t alpha = 255;
    if (idx[i] < 0) {
      c[0] = c[1] = c[2] = fmt.dummy_byte;
      alpha = 0;
    } else {
      const Rgb col = pixel_colour(fmt, idx[i], i < shade.size() ? shade[i] : 0.0f);
      c[0] = static_cast<int32_t>(255.0f * col.r);
      c[1] = static_cast<int32_t>(255.0f * col.g);
      c[2] = static_cast<int32_t>(255.0f * col.b);
      // Data never takes the white of dummy pixels.
      if (c[0] >= 255 && c[1] >= 255 && c[2] >= 255) c[0] = c[1] = c[2] = 254;
      for (int32_t& v : c) v = std::clamp(v, 0, 255);
    }
    if (fmt.tiff) {
      px[0] = static_cast<uint8_t>(c[0]), px[1] = static_cast<uint8_t>(c[1]),
      px[2] = static_cast<uint8_t>(c[2]), px[3] = alpha;
    } else {
      px[0] = static_cast<uint8_t>(c[2]), px[1] = static_cast<uint8_t>(c[1]),
      px[2] = static_cast<uint8_t>(c[0]);
    }
  }
}

}  // namespace qel::render
