#include "render/raster/image_files.h"

#include <algorithm>

#include "base/byte_order.h"

namespace qel::render {

std::vector<uint8_t> bmp_header_bytes(const ImageLayout& lay, int32_t ncols, int32_t nrows,
                                      const PaletteSource& pal) {
  const int32_t entries = lay.palette ? bmp_palette_entries(pal.dummysel, pal.npal) : 0;
  const uint32_t hdrsize = static_cast<uint32_t>(54 + 4 * entries);
  kestrine::base::LittleEndianBytes b;
  b.u8('B');
  b.u8('M');
  b.u32(static_cast<uint32_t>(hdrsize + lay.imgbytes));
  b.u16(0);
  b.u16(0);
  b.u32(hdrsize);
  b.u32(40);
  b.u32(static_cast<uint32_t>(ncols));
  b.u32(static_cast<uint32_t>(nrows));  // positive: rows bottom-up
  b.u16(1);
  b.u16(lay.palette ? 8 : 24);
  b.u32(0);
  b.u32(0);
  b.u32(4096);
  b.u32(4096);
  b.u32(static_cast<uint32_t>(entries));
  b.u32(static_cast<uint32_t>(entries));
  if (entries > 0) {
    int32_t colours = entries;
    if (pal.dummysel >= 0) {
      const uint8_t d = pal.dummysel == 1 ? 0 : 255;
      b.u8(d), b.u8(d), b.u8(d), b.u8(0);
      --colours;
    }
    for (int k = 0; k < colours; ++k) {
      const IntPalette& p = *pal.pal;
      b.u8(static_cast<uint8_t>(p.at(k, 2) & 0xFF));
      b.u8(static_cast<uint8_t>(p.at(k, 1) & 0xFF));
      b.u8(static_cast<uint8_t>(p.at(k, 0) & 0xFF));
      b.u8(0);
    }
  }
  return b.bytes();
}

bool write_bmp_header(ByteFile& f, const ImageLayout& lay, int32_t ncols, int32_t nrows,
                      const PaletteSource& pal) {
  const std::vector<uint8_t> bytes = bmp_header_bytes(lay, ncols, nrows, pal);
  f.seek(0);
  return f.write(bytes.data(), bytes.size());
}

}  // namespace qel::render
