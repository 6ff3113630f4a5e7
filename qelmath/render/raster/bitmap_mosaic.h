// Several georeferenced bitmaps (8-bit or 24-bit) merged into one 24-bit bitmap over a
// map window: images stack in list order, white is transparent, and an output row that
// samples the same input rows as the one before is written again without rebuilding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qel::render {

struct MosaicImage {
  std::string name;
  double west = 0, south = 0, north = 0, pixel_width = 1, pixel_height = 1;
  int32_t width = 0, height = 0;
  int64_t offset = 0, stride = 0;    // first stored row (the bottom one) and row to row
  bool indexed = false;              // one palette byte per pixel
  std::span<const int32_t> palette;  // (0..256, 0..3): columns 1..3 red, green, blue
  int32_t cur = 0;                   // input row drawn for the previous output row, 0 none
};

struct MosaicRequest {
  std::string bmp;
  int32_t width = 0, height = 0, rowbytes = 0;
  double ytop = 0, dy = 1, dx = 1;
  double xw_place = 0;               // west edge placing each image's row in the output row
  double xw_map = 0;                 // west edge mapping image pixels to output columns
  bool colour = true;                // false draws 24-bit images in grey
  int32_t style = 0;                 // 4, 5 and 6 draw 8-bit images through the grey table
  std::span<const int32_t> greytab;  // (0..256, 0..1): column 1 the grey of an index
};

struct MosaicOutcome {
  bool written = false;
  int64_t rows_read = 0;  // input rows read, over all images
  int32_t lastcol = 0;
};

MosaicOutcome merge_bitmaps(const MosaicRequest& req, std::vector<MosaicImage>& images);

// One input row as output pixels (blue, green, red) from its west edge on; the
// returned row starts at output column max(0, int((west - xw) / dx)).
std::vector<uint8_t> mosaic_row_pixels(const MosaicImage& img, std::span<const uint8_t> row,
                                       const MosaicRequest& req, int32_t& lastcol);

}  // namespace qel::render
