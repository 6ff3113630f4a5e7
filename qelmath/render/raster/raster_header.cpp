#include "render/raster/raster_header.h"

#include <algorithm>

#include "base/byte_order.h"

namespace qel::render {

namespace {

uint16_t get_u16(const uint8_t* p) { return kestrine::base::load_little_endian<uint16_t>(p); }
uint32_t get_u32(const uint8_t* p) { return kestrine::base::load_little_endian<uint32_t>(p); }

int value_size(uint16_t type) {
  switch (type) {
    case 1:
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
    case 11:
      return 4;
    case 12:
      return 8;
    default:
      return 0;
  }
}

double decode(uint16_t type, const uint8_t* p) {
  switch (type) {
    case 1:
    case 2:
      return p[0];
    case 3:
      return get_u16(p);
    case 4:
      return get_u32(p);
    case 11: {
      const uint32_t bits = get_u32(p);
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    default: {
      const uint64_t bits = get_u32(p) | (static_cast<uint64_t>(get_u32(p + 4)) << 32);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
  }
}

// Largest number of values kept of each tag; the rest of a longer list is ignored.
size_t values_wanted(uint16_t tag, uint32_t count) {
  switch (tag) {
    case 258:
      return std::min<size_t>(count, 4);
    case 320:
      return std::min<size_t>(count, 3 * 256);
    case 256:
    case 257:
    case 259:
    case 273:
    case 277:
    case 278:
    case 279:
      return std::min<size_t>(count, 1);
    default:
      return 0;
  }
}

RasterHeaderOutcome read_tiff(ByteFile& f, int32_t ncols, int32_t nrows, RasterHeaderInfo& info) {
  const int64_t size = f.size();
  uint8_t head[8];
  if (!f.read_at(0, head, 8) || get_u16(head + 2) != 42) return RasterHeaderOutcome::Rejected;
  info.kind = 0;
  const int64_t dir_at = get_u32(head + 4);
  uint8_t cnt[2];
  if (dir_at + 2 > size || !f.read_at(dir_at, cnt, 2)) return RasterHeaderOutcome::Rejected;
  const int64_t entries = get_u16(cnt);
  if (dir_at + 2 + 12 * entries > size) return RasterHeaderOutcome::Rejected;
  std::vector<uint8_t> dir(static_cast<size_t>(12 * entries));
  if (!dir.empty() && !f.read_at(dir_at + 2, dir.data(), dir.size()))
    return RasterHeaderOutcome::Rejected;

  for (int64_t e = 0; e < entries; ++e) {
    const uint8_t* p = dir.data() + 12 * e;
    const uint16_t tag = get_u16(p), type = get_u16(p + 2);
    const uint32_t count = get_u32(p + 4);
    const int vs = value_size(type);
    const size_t want = values_wanted(tag, count);
    if (vs == 0 || want == 0) continue;
    const uint64_t total = static_cast<uint64_t>(vs) * count;
    std::vector<uint8_t> data(want * static_cast<size_t>(vs));
    if (total <= 4) {
      std::memcpy(data.data(), p + 8, data.size());
    } else {
      const int64_t at = get_u32(p + 8);
      if (at + static_cast<int64_t>(total) > size) return RasterHeaderOutcome::Rejected;
      if (!f.read_at(at, data.data(), data.size())) return RasterHeaderOutcome::Rejected;
    }
    std::vector<int64_t> values(want);
    for (size_t i = 0; i < want; ++i)
      values[i] = static_cast<int64_t>(decode(type, data.data() + i * static_cast<size_t>(vs)));
    switch (tag) {
      case 256:
        info.width = values[0];
        break;
      case 257:
        info.length = values[0];
        break;
      case 258:
        info.bits_per_sample = values;
        break;
      case 259:
        info.compression = values[0];
        if (values[0] != 1) return RasterHeaderOutcome::Compressed;
        break;
      case 273:
        info.strip_count = count;
        info.first_strip_offset = values[0];
        break;
      case 277:
        info.samples_per_pixel = values[0];
        break;
      case 278:
        info.rows_per_strip = values[0];
        break;
      case 279:
        info.first_strip_bytes = values[0];
        break;
      case 320: {
        const size_t per_channel = std::min<size_t>(count / 3, 256);
        info.colour_map.assign(per_channel, {});
        for (size_t i = 0; i < per_channel; ++i)
          for (size_t c = 0; c < 3; ++c)
            if (c * (count / 3) + i < values.size())
              info.colour_map[i][c] = static_cast<uint8_t>(values[c * (count / 3) + i] >> 8);
        break;
      }
      default:
        break;
    }
  }
  const bool fits = info.width == ncols && info.length == nrows && !info.bits_per_sample.empty() &&
                    info.bits_per_sample[0] > 0 && info.strip_count > 0 &&
                    info.first_strip_offset >= 0 && info.first_strip_offset < size;
  if (!fits) return RasterHeaderOutcome::Rejected;
  info.data_offset = info.first_strip_offset;
  f.seek(info.data_offset);
  return RasterHeaderOutcome::Positioned;
}

}  // namespace

RasterHeaderOutcome read_raster_header(ByteFile& f, int32_t ncols, int32_t nrows,
                                       RasterHeaderInfo& info) {
  uint8_t magic[2];
  if (!f.read_at(0, magic, 2)) return RasterHeaderOutcome::Rejected;
  if (magic[0] == 'B' && magic[1] == 'M') {
    info.kind = -1;
    uint8_t off[4];
    if (!f.read_at(10, off, 4)) return RasterHeaderOutcome::Rejected;
    const int64_t at = get_u32(off);
    if (at > f.size()) return RasterHeaderOutcome::Rejected;
    info.data_offset = at;
    f.seek(at);
    return RasterHeaderOutcome::Positioned;
  }
  if (magic[0] == 'I' && magic[1] == 'I') return read_tiff(f, ncols, nrows, info);
  return RasterHeaderOutcome::Rejected;
}

void read_raster_header_unit(int32_t& unit, int32_t& kind, int32_t ncols, int32_t nrows,
                             int32_t& status) {
  UnitTable& units = UnitTable::instance();
  ByteFile* f = units.get(unit);
  if (f == nullptr) {
    unit = 0;
    return;
  }
  RasterHeaderInfo info;
  const RasterHeaderOutcome out = read_raster_header(*f, ncols, nrows, info);
  if (info.kind == -1 || info.kind == 0) kind = info.kind;
  if (out == RasterHeaderOutcome::Positioned) return;
  if (out == RasterHeaderOutcome::Compressed) status = -1;
  units.close(unit);
  unit = 0;
}

}  // namespace qel::render
