// The BMP and GeoTIFF layouts every renderer writes: the layout chosen from the output
// name, and the bytes that precede the pixel rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "render/colour/colour_schemes.h"

namespace qel::render {

inline constexpr int32_t kKindBmp = -1;
inline constexpr int32_t kKindTiff = 0;

struct ImageLayout {
  int32_t kind = kKindBmp;
  int32_t bpp = 0;       // bytes per pixel
  bool palette = false;  // one palette index per pixel
  int64_t hdrsize = 0;   // BMP: bytes before the pixel rows
  int64_t rowbytes = 0;  // BMP rows padded to 4 bytes
  int64_t imgbytes = 0;
};

// What the palette of an 8-bit image holds: NPAL colours of the integer palette, and
// an entry for dummies in front unless the dummy selector is negative.
struct PaletteSource {
  int32_t dummysel = 0;
  int32_t npal = 0;
  const IntPalette* pal = nullptr;
};

// Number of BMP palette entries: the colours, plus the dummy entry in front unless the
// dummy selector is negative; 0 without colours.
int32_t bmp_palette_entries(int32_t dummysel, int32_t npal);

// Layout for an output name: nothing when the name (trailing blanks and a final NUL
// removed) is shorter than five characters. A palette image is asked for by BITS 8,
// or by an input BPP of 1 together with a palette.
std::optional<ImageLayout> image_file_layout(std::string_view name, int32_t ncols, int32_t nrows,
                                             int32_t dummysel, int32_t bits, int32_t npal,
                                             int32_t bpp_in = 0);

std::vector<uint8_t> bmp_header_bytes(const ImageLayout& lay, int32_t ncols, int32_t nrows,
                                      const PaletteSource& pal);

// The TIFF header, directory and everything before the first strip. The strips are
// listed north row first while the renderers write the rows south row first, so the
// image stands the way its georeference says.
std::vector<uint8_t> tiff_header_bytes(const ImageLayout& lay, const Ihdr& ihdr, const Dhdr& dhdr,
                                       const PaletteSource& pal, int32_t epsg);

// Write the header from the file's start and leave the file at the first pixel row.
bool write_bmp_header(ByteFile& f, const ImageLayout& lay, int32_t ncols, int32_t nrows,
                      const PaletteSource& pal);
bool write_tiff_header(ByteFile& f, const ImageLayout& lay, const Ihdr& ihdr, const Dhdr& dhdr,
                       const PaletteSource& pal, int32_t epsg);

}  // namespace qel::render
