#include "render/raster/image_files.h"

#include <algorithm>

#include "base/byte_order.h"

namespace qel::render {

namespace {

constexpr uint16_t kShort = 3, kLong = 4, kDouble = 12;

struct Entry {
  uint16_t tag, type;
  uint32_t count, value;
};

// Colour-map component of entry e of one channel, as 8 bits.
int32_t colour_map_value(const PaletteSource& pal, int e, int channel) {
  const int32_t npal = std::clamp(pal.npal, 0, 256);
  int colour;  // 1-based colour number, 0 for the dummy entry
  if (pal.dummysel >= 0) {
    if (e == 0) return pal.dummysel == 1 ? 0 : 255;
    colour = e;
  } else {
    colour = e + 1;
  }
  if (colour > npal || pal.pal == nullptr) return 255;
  return std::clamp(pal.pal->at(colour - 1, channel), 0, 255);
}

}  // namespace

std::vector<uint8_t> tiff_header_bytes(const ImageLayout& lay, const Ihdr& ihdr, const Dhdr& dhdr,
                                       const PaletteSource& pal, int32_t epsg) {
  const uint32_t ncols = static_cast<uint32_t>(std::max(ihdr[ih::NX], 0));
  const uint32_t nrows = static_cast<uint32_t>(std::max(ihdr[ih::NY], 0));
  const bool three_ties = ihdr[ih::SPARE] == 1;
  const bool geokeys = epsg > 0 && !three_ties;
  // A palette image always carries its colour map: a reader cannot show one without it.
  const bool colour_map = lay.palette;
  const uint32_t n = (three_ties ? 11 : 12) + (geokeys ? 1 : 0) + (colour_map ? 1 : 0);
  const uint32_t a = 12 * n + 14;
  const uint32_t bpp = static_cast<uint32_t>(lay.bpp);
  const uint32_t oc = colour_map ? a + 1536 : a + 2 * bpp;
  const uint32_t offsets_at = oc + 4 * nrows;
  const uint32_t after_offsets = offsets_at + 4 * nrows;
  const uint32_t scale_at = after_offsets;
  const uint32_t ties_at = three_ties ? after_offsets : scale_at + 24;
  const uint32_t keys_at = ties_at + (three_ties ? 144 : 48);
  const uint32_t d = keys_at + (geokeys ? 32 : 0);
  const uint32_t strip = ncols * bpp;

  // A single strip's offset and byte count fit in the entry itself, where readers look.
  const bool one_strip = nrows == 1;
  std::vector<Entry> dir;
  dir.push_back({256, kLong, 1, ncols});
  dir.push_back({257, kLong, 1, nrows});
  if (lay.palette)
    dir.push_back({258, kShort, 1, 8});
  else
    dir.push_back({258, kShort, bpp, a});
  dir.push_back({259, kShort, 1, 1});
  dir.push_back({262, kShort, 1, lay.palette ? 3u : 2u});
  dir.push_back({273, kLong, nrows, one_strip ? d : offsets_at});
  dir.push_back({277, kShort, 1, lay.palette ? 1u : bpp});
  dir.push_back({278, kLong, 1, 1});
  dir.push_back({279, kLong, nrows, one_strip ? strip : oc});
  dir.push_back({284, kShort, 1, 1});
  if (colour_map) dir.push_back({320, kShort, 768, a});
  if (!three_ties) dir.push_back({33550, kDouble, 3, scale_at});
  dir.push_back({33922, kDouble, three_ties ? 18u : 6u, ties_at});
  if (geokeys) dir.push_back({34735, kShort, 16, keys_at});

  kestrine::base::LittleEndianBytes b;
  b.u8('I');
  b.u8('I');
  b.u16(42);
  b.u32(8);
  b.u16(n);
  for (const Entry& e : dir) {
    b.u16(e.tag);
    b.u16(e.type);
    b.u32(e.count);
    b.u32(e.value);
  }
  b.u32(0);

  if (colour_map) {
    for (int channel = 0; channel < 3; ++channel)
      for (int e = 0; e < 256; ++e)
        b.u16(static_cast<uint32_t>(colour_map_value(pal, e, channel)) * 257u);
  } else {
    for (uint32_t i = 0; i < bpp; ++i) b.u16(8);
  }
  for (uint32_t r = 0; r < nrows; ++r) b.u32(strip);
  // Rows arrive south row first; raster row 0 is the north row, the last one written.
  for (uint32_t r = 0; r < nrows; ++r) b.u32(d + (nrows - 1 - r) * strip);
  if (!three_ties) {
    b.f64(dhdr[dh::DX]);
    b.f64(dhdr[dh::DY]);
    b.f64(0.0);
    for (double v : {0.5, 0.5, 0.0, dhdr[dh::X0], dhdr[dh::Y1], 0.0}) b.f64(v);
  } else {
    const double e = dhdr[dh::OUT_X0] - dhdr[dh::X0] - 0.5 * dhdr[dh::DX];
    const double f =
        (static_cast<double>(ncols) - 0.5) * dhdr[dh::DX] - (dhdr[dh::OUT_X0] - dhdr[dh::X0]);
    const double west_x = dhdr[dh::OUT_X1] - e * dhdr[dh::OUT_DX];
    const double west_y = dhdr[dh::OUT_Y1] - e * dhdr[dh::OUT_DY];
    const double east_x = dhdr[dh::OUT_X1] + f * dhdr[dh::OUT_DX];
    const double east_y = dhdr[dh::OUT_Y1] + f * dhdr[dh::OUT_DY];
    const double north_z = dhdr[dh::Y1] - 0.5 * dhdr[dh::DY];
    const double south_z = dhdr[dh::Y0] + 0.5 * dhdr[dh::DY];
    const double last_col = static_cast<double>(ncols) - 0.5;
    const double last_row = static_cast<double>(nrows) - 0.5;
    for (double v : {0.5, 0.5, 0.0, west_x, west_y, north_z,            //
                     last_col, last_row, 0.0, east_x, east_y, south_z,  //
                     0.5, last_row, 0.0, west_x, west_y, south_z})
      b.f64(v);
  }
  if (geokeys) {
    for (uint32_t v : {1u, 1u, 0u, 3u, 1024u, 0u, 1u, 1u, 1025u, 0u, 1u, 1u, 3072u, 0u, 1u,
                       static_cast<uint32_t>(epsg)})
      b.u16(v);
  }
  return b.bytes();
}

bool write_tiff_header(ByteFile& f, const ImageLayout& lay, const Ihdr& ihdr, const Dhdr& dhdr,
                       const PaletteSource& pal, int32_t epsg) {
  const std::vector<uint8_t> bytes = tiff_header_bytes(lay, ihdr, dhdr, pal, epsg);
  f.seek(0);
  return f.write(bytes.data(), bytes.size());
}

}  // namespace qel::render
