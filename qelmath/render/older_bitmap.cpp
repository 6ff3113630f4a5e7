#include "render/older_bitmap.h"

#include <algorithm>
#include <system_error>

#include "render/le_bytes.h"

namespace qel::render {

int64_t older_row_bytes(int64_t width, int32_t bits) {
  const int64_t raw = bits == 24 ? 3 * width : width;
  return (raw + 3) / 4 * 4;
}

std::vector<uint8_t> older_bmp_header(int32_t width, int32_t height, int32_t bits,
                                      std::span<const Rgb8> palette) {
  const auto entries = static_cast<uint32_t>(bits == 24 ? 0 : palette.size());
  const uint32_t offset = 54 + 4 * entries;
  const auto rowbytes = static_cast<uint32_t>(older_row_bytes(width, bits));
  LeBytes b;
  b.u8('B'), b.u8('M');
  b.u32(static_cast<uint32_t>(height) * rowbytes + offset);
  b.u16(0), b.u16(0);
  b.u32(offset);
  b.u32(40);
  b.u32(static_cast<uint32_t>(width));
  b.u32(static_cast<uint32_t>(height));
  b.u16(1);
  b.u16(static_cast<uint32_t>(bits));
  b.u32(0), b.u32(0);
  b.u32(4096), b.u32(4096);
  b.u32(entries), b.u32(entries);
  for (uint32_t k = 0; k < entries; ++k) {
    const Rgb8& c = palette[k];
    b.u8(static_cast<uint8_t>(c.b)), b.u8(static_cast<uint8_t>(c.g)),
        b.u8(static_cast<uint8_t>(c.r)), b.u8(0);
  }
  return b.bytes();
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
