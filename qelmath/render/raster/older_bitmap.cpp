#include "render/raster/older_bitmap.h"

#include <algorithm>
#include <system_error>

#include "render/raster/image_files.h"

namespace qel::render {

int64_t older_row_bytes(int64_t width, int32_t bits) {
  const int64_t raw = bits == 24 ? 3 * width : width;
  return (raw + 3) / 4 * 4;
}

std::vector<uint8_t> older_bmp_header(int32_t width, int32_t height, int32_t bits,
                                      std::span<const Rgb8> palette) {
  // The layout of the current writers without a dummy entry: the palette holds just the
  // given colours.
  IntPalette pal;
  const auto npal = static_cast<int32_t>(std::min<size_t>(palette.size(), 256));
  for (int32_t k = 0; k < npal; ++k) {
    const Rgb8& c = palette[static_cast<size_t>(k)];
    pal.at(k, 0) = c.r, pal.at(k, 1) = c.g, pal.at(k, 2) = c.b;
  }
  ImageLayout lay;
  lay.palette = bits != 24;
  lay.bpp = lay.palette ? 1 : 3;
  lay.rowbytes = older_row_bytes(width, bits);
  lay.imgbytes = lay.rowbytes * height;
  return bmp_header_bytes(lay, width, height, PaletteSource{-1, npal, &pal});
}

std::vector<Rgb8> palette_rows(const IntPalette& pal, int32_t count) {
  std::vector<Rgb8> out(static_cast<size_t>(std::clamp(count, 0, 256)));
  for (size_t k = 0; k < out.size(); ++k) {
    const int row = static_cast<int>(k);
    out[k] = {pal.at(row, 0), pal.at(row, 1), pal.at(row, 2)};
  }
  return out;
}

bool OlderBitmapOut::open(const std::string& name, const std::vector<uint8_t>& header) {
  ok_ = file_.open(to_path(name), ByteFile::Mode::Create) &&
        file_.write(header.data(), header.size());
  return ok_;
}

bool OlderBitmapOut::row(std::span<const uint8_t> bytes) {
  ok_ = ok_ && file_.write(bytes.data(), bytes.size());
  return ok_;
}

bool OlderBitmapOut::finish() {
  if (!file_.is_open()) return false;
  const std::filesystem::path p = file_.path();
  file_.close();
  if (!ok_) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
  }
  return ok_;
}

}  // namespace qel::render
