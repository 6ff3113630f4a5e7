#include "render/raster/bitmap_mosaic.h"

#include <algorithm>

#include "common/byte_file.h"
#include "render/raster/older_bitmap.h"

namespace qel::render {

namespace {

int32_t table_at(std::span<const int32_t> t, int32_t row, int32_t col) {
  const size_t i = static_cast<size_t>(row) + 257 * static_cast<size_t>(col);
  return row >= 0 && i < t.size() ? t[i] : 0;
}

// Input row (1 = bottom) of an image at map y, or 0 outside the image.
int32_t input_row(const MosaicImage& img, double y) {
  if (!(img.south <= y && y <= img.north)) return 0;
  return std::min(static_cast<int32_t>((y - img.south) / img.pixel_height) + 1, img.height);
}

}  // namespace

std::vector<uint8_t> mosaic_row_pixels(const MosaicImage& img, std::span<const uint8_t> row,
                                       const MosaicRequest& req, int32_t& lastcol) {
  std::vector<uint8_t> out;
  lastcol = std::max(0, static_cast<int32_t>((img.west - req.xw_map) / req.dx));
  for (int32_t j = 0; j < img.width; ++j) {
    const auto e =
        static_cast<int32_t>((img.west - req.xw_map + (j + 1) * img.pixel_width) / req.dx);
    if (e <= lastcol) continue;
    uint8_t px[3];
    if (img.indexed) {
      const int32_t i = row[static_cast<size_t>(j)];
      if (req.style >= 4 && req.style <= 6) {
        px[0] = px[1] = px[2] = static_cast<uint8_t>(table_at(req.greytab, i, 1));
      } else {
        px[0] = static_cast<uint8_t>(table_at(img.palette, i, 3));
        px[1] = static_cast<uint8_t>(table_at(img.palette, i, 2));
        px[2] = static_cast<uint8_t>(table_at(img.palette, i, 1));
      }
    } else {
      std::copy_n(row.begin() + 3 * j, 3, px);
      if (!req.colour) px[0] = px[1] = px[2] = static_cast<uint8_t>((px[0] + px[1] + px[2]) / 3);
    }
    for (int32_t k = lastcol; k < e; ++k) out.insert(out.end(), px, px + 3);
    lastcol = e;
  }
  return out;
}

MosaicOutcome merge_bitmaps(const MosaicRequest& req, std::vector<MosaicImage>& images) {
  MosaicOutcome result;
  if (req.width < 1 || req.height < 1 || req.rowbytes < 3 * static_cast<int64_t>(req.width) ||
      !(req.dx > 0) || !(req.dy > 0))
    return result;
  std::vector<ByteFile> files(images.size());
  for (size_t k = 0; k < images.size(); ++k)
    if (!files[k].open(to_path(images[k].name), ByteFile::Mode::Read)) images[k].cur = 0;

  std::vector<uint8_t> header = older_bmp_header(req.width, req.height, 24, {});
  const auto size = static_cast<uint32_t>(static_cast<int64_t>(req.height) * req.rowbytes + 54);
  for (int b = 0; b < 4; ++b)
    header[static_cast<size_t>(2 + b)] = static_cast<uint8_t>(size >> (8 * b));
  OlderBitmapOut out;
  if (!out.open(req.bmp, header)) {
    out.finish();
    return result;
  }
  // The output row is sized to the caller's row; pixels are placed only within its width.
  std::vector<uint8_t> line(static_cast<size_t>(req.rowbytes), 255);
  const size_t pixel_bytes = 3 * static_cast<size_t>(req.width);
  std::vector<uint8_t> input;
  for (int32_t l = 1; l <= req.height; ++l) {
    const double y = req.ytop - (req.height - l + 0.5) * req.dy;
    bool changed = l == 1;
    for (size_t k = 0; k < images.size() && !changed; ++k) {
      const int32_t r = files[k].is_open() ? input_row(images[k], y) : 0;
      changed = r > 0 ? r != images[k].cur : images[k].cur > 0;
    }
    if (changed) {
      std::fill(line.begin(), line.end(), 255);
      for (size_t k = 0; k < images.size(); ++k) {
        MosaicImage& img = images[k];
        const int32_t r = files[k].is_open() ? input_row(img, y) : 0;
        img.cur = r;
        if (r == 0 || img.width < 1) continue;
        input.assign(static_cast<size_t>(img.width) * (img.indexed ? 1 : 3), 0);
        ++result.rows_read;
        // An unreadable row draws nothing for this image.
        if (!files[k].read_at(img.offset + img.stride * (r - 1), input.data(), input.size()))
          continue;
        const std::vector<uint8_t> px = mosaic_row_pixels(img, input, req, result.lastcol);
        const size_t start = 3 * static_cast<size_t>(std::max(
                                     0, static_cast<int32_t>((img.west - req.xw_place) / req.dx)));
        for (size_t p = 0; p + 3 <= px.size() && start + p + 3 <= pixel_bytes; p += 3) {
          uint8_t* o = &line[start + p];
          const bool free = o[0] == 255 && o[1] == 255 && o[2] == 255;
          const bool white = px[p] == 255 && px[p + 1] == 255 && px[p + 2] == 255;
          if (free && !white) std::copy_n(&px[p], 3, o);
        }
      }
    }
    out.row(line);
  }
  result.written = out.finish();
  return result;
}

}  // namespace qel::render
