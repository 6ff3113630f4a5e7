#include "gridops/grid_reshape.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

bool open_grid(const fs::path& in, ByteFile& file, geosoft::Header& h) {
  return file.open(in, ByteFile::Mode::Read) && geosoft::read_header(file, h);
}

// Validity of a stored element by the element type the trim works with.
bool valid_element(const uint8_t* p, int32_t es, int32_t sf) {
  if (sf == 2) {
    float v;
    std::memcpy(&v, p, 4);
    return std::isfinite(v) && v > -1.0E32f;
  }
  if (es == 4) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v > -2147483647;
  }
  int16_t v;
  std::memcpy(&v, p, 2);
  return v > -32767;
}

// Widens the limits by the valid cells of one stored row (0-based row index k).
void scan_row(const uint8_t* row, int32_t ne, int32_t es, int32_t sf, int32_t k, GridLimits& lim) {
  for (int32_t c = 0; c < ne; ++c) {
    if (!valid_element(row + static_cast<size_t>(c) * es, es, sf)) continue;
    lim.colmin = std::min(lim.colmin, c + 1);
    lim.colmax = std::max(lim.colmax, c + 1);
    lim.rowmin = std::min(lim.rowmin, k + 1);
    lim.rowmax = std::max(lim.rowmax, k + 1);
  }
}

bool crossed(const GridLimits& lim) { return lim.colmax < lim.colmin || lim.rowmax < lim.rowmin; }

}  // namespace

bool flip_grid(const fs::path& in, const std::string& out_name) {
  const fs::path out = output_grid_name(out_name);
  if (same_file(in, out)) return false;
  remove_stale_output(out);

  ByteFile src;
  geosoft::Header h;
  if (!open_grid(in, src, h) || !geosoft::header_is_plausible(h)) return false;
  if (!geosoft::data_area_fits(src, h)) return false;
  const int64_t bytes = geosoft::data_bytes(h);
  auto data = try_alloc_work<uint8_t>(static_cast<size_t>(bytes));
  if (!data || !src.read_at(geosoft::HEADER_BYTES, data.get(), static_cast<size_t>(bytes)))
    return false;

  geosoft::Header o = h;
  o.ne = h.nv, o.nv = h.ne, o.kx = -2;
  o.x0 = h.y0 + (h.nv - 1) * h.dv;
  o.y0 = h.x0;
  o.de = h.dv, o.dv = h.de;
  auto turned = try_alloc_work<uint8_t>(static_cast<size_t>(bytes));
  if (!turned) return false;
  const size_t es = static_cast<size_t>(h.es);
  // Output stored row j holds input column ne-1-j, from the input's northern row down.
  size_t at = 0;
  for (int32_t j = 0; j < h.ne; ++j) {
    for (int32_t i = 0; i < h.nv; ++i, at += es) {
      const int32_t file_row = geosoft::file_row_of(h.kx, h.nv, h.nv - 1 - i);
      const size_t from = (static_cast<size_t>(file_row) * h.ne + (h.ne - 1 - j)) * es;
      std::memcpy(turned.get() + at, data.get() + from, es);
    }
  }

  NewGridFile dst;
  if (!dst.create(out) || !geosoft::write_header(dst.file(), o) ||
      !dst.file().write_at(geosoft::HEADER_BYTES, turned.get(), static_cast<size_t>(bytes)))
    return false;
  dst.keep();
  return true;
}

int32_t grid_valid_limits(const fs::path& in, GridLimits& limits) {
  ByteFile src;
  geosoft::Header h;
  if (!open_grid(in, src, h)) return -1;
  GridLimits lim{h.ne, 1, h.nv, 1};
  int32_t status = 0;
  // The values are read as 4-byte reals whatever the header says; a data area the file
  // cannot hold fails as its first short read would.
  if (h.ne >= 1 && h.nv >= 1 &&
      !geosoft::file_holds(src, geosoft::HEADER_BYTES, int64_t{h.ne} * 4, h.nv)) {
    status = -1;
  } else if (h.ne >= 1 && h.nv >= 1) {
    std::vector<uint8_t> row(static_cast<size_t>(h.ne) * 4);
    for (int32_t k = 0; k < h.nv; ++k) {
      if (!src.read_at(geosoft::HEADER_BYTES + int64_t{k} * h.ne * 4, row.data(), row.size())) {
        status = -1;
        break;
      }
      scan_row(row.data(), h.ne, 4, 2, k, lim);
    }
  }
  limits = lim;
  return crossed(lim) ? -1 : status;
}

int32_t trim_grid(const fs::path& in, const std::string& out_name) {
  ByteFile src;
  geosoft::Header h;
  if (!open_grid(in, src, h) || !geosoft::header_is_plausible(h)) return -1;
  // Reals must be 4 bytes; integers 2 or 4 bytes.
  if ((h.sf == 2 && h.es != 4) || (h.sf != 2 && h.es == 1)) return -1;
  if (!geosoft::data_area_fits(src, h)) return -1;

  const size_t row_bytes = static_cast<size_t>(h.ne) * h.es;
  std::vector<uint8_t> row(row_bytes);
  GridLimits lim{h.ne, 1, h.nv, 1};
  for (int32_t k = 0; k < h.nv; ++k) {
    if (!src.read_at(geosoft::file_row_offset(h, k), row.data(), row_bytes)) return -1;
    scan_row(row.data(), h.ne, h.es, h.sf, k, lim);
  }
  if (crossed(lim)) return -1;

  geosoft::Header o = h;
  o.ne = lim.colmax - lim.colmin + 1;
  o.nv = lim.rowmax - lim.rowmin + 1;
  o.x0 = h.x0 + (lim.colmin - 1) * h.de;
  o.y0 = h.kx == 1 ? h.y0 + (lim.rowmin - 1) * h.dv : h.y0 + (h.nv - lim.rowmax) * h.dv;
  o.zmed = o.zmean = DUMMY_R4;

  // Staged, so that an output naming the input replaces it only when complete.
  StagedGridFile dst;
  if (!dst.create(output_grid_name(out_name)) || !geosoft::write_header(dst.file(), o)) return -1;
  const size_t out_row_bytes = static_cast<size_t>(o.ne) * h.es;
  for (int32_t k = lim.rowmin - 1; k < lim.rowmax; ++k) {
    if (!src.read_at(geosoft::file_row_offset(h, k), row.data(), row_bytes)) return -1;
    const int64_t at = geosoft::file_row_offset(o, k - (lim.rowmin - 1));
    if (!dst.file().write_at(at, row.data() + static_cast<size_t>(lim.colmin - 1) * h.es,
                             out_row_bytes))
      return -1;
  }
  src.close();
  return dst.commit() ? 0 : -1;
}

bool make_rows_south_first(const fs::path& in) {
  ByteFile src;
  geosoft::Header h;
  if (!open_grid(in, src, h) || !geosoft::header_is_plausible(h)) return false;
  if (h.kx == 1) return true;
  if (h.es != 2 && h.es != 4) return false;
  if (!geosoft::data_area_fits(src, h)) return false;

  geosoft::Header o = h;
  o.kx = 1;
  o.zmed = o.zmean = DUMMY_R4;
  // The grid is rewritten beside itself and renamed over it once whole, so a short data
  // area or a failed write leaves the original untouched.
  StagedGridFile dst;
  if (!dst.create(in) || !geosoft::write_header(dst.file(), o)) return false;
  const size_t row_bytes = static_cast<size_t>(h.ne) * h.es;
  std::vector<uint8_t> row(row_bytes);
  for (int32_t k = 0; k < h.nv; ++k) {
    if (!src.read_at(geosoft::file_row_offset(h, h.nv - 1 - k), row.data(), row_bytes) ||
        !dst.file().write_at(geosoft::file_row_offset(o, k), row.data(), row_bytes))
      return false;
  }
  src.close();
  return dst.commit();
}

}  // namespace qel
