#include "gridproc/extension/grid_array_output.h"

#include <cstring>
#include <system_error>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "gridproc/cell_values.h"
#include "gridproc/detrend/grid_detrend_rows.h"
#include "gridproc/extension/grid_extension.h"

namespace qel::gridproc {

namespace {

namespace fs = std::filesystem;

// Bytes 177-184 of the header: the dummy value widened to 8 bytes.
constexpr size_t kDummyFieldOffset = 176;

bool sizes_fit(const GridArrayRequest& q) {
  ExtensionRequest window;
  window.ne = q.nx;
  window.nv = q.ny;
  window.nex = q.nxp;
  window.nvx = q.nyp;
  window.offx = q.px;
  window.offy = q.py;
  return placement_fits(window);
}

bool write_new_grid_header(ByteFile& out, const GridArrayRequest& q) {
  geosoft::Header h;
  h.ne = q.nx;
  h.nv = q.ny;
  h.kx = q.sense;
  h.x0 = q.x0;
  h.y0 = q.y0;
  h.de = q.dx;
  h.dv = q.dy;
  h.zmin = h.zmax = h.zmed = h.zmean = q.dummy;
  geosoft::HeaderBytes bytes = geosoft::encode_header(h);
  const double dummy = q.dummy;
  std::memcpy(bytes.data() + kDummyFieldOffset, &dummy, sizeof dummy);
  return out.write_at(0, bytes.data(), bytes.size());
}

// The output file as the write mode opens it. A file made here is removed again unless
// keep() is called; an existing file of modes 1 and 2 is written in place.
class OutputFile {
 public:
  bool open(const fs::path& path, int32_t mode) {
    path_ = path;
    if (mode == GRID_ARRAY_NEW_GRID) {
      made_ = file_.open(path, ByteFile::Mode::Create);
      return made_;
    }
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    if (!file_.open(path, ByteFile::Mode::OpenOrCreate)) return false;
    made_ = !existed;
    return true;
  }
  ByteFile& file() { return file_; }
  void keep() { made_ = false; }
  ~OutputFile() {
    file_.close();
    if (made_) {
      std::error_code ec;
      fs::remove(path_, ec);
    }
  }

 private:
  ByteFile file_;
  fs::path path_;
  bool made_ = false;
};

bool write_rows(ByteFile& input, ByteFile& work, ByteFile& out, const GridArrayRequest& q,
                GridArrayResult& result) {
  const bool raw = q.write_mode == GRID_ARRAY_RAW_ROWS;
  const int64_t header = raw ? 0 : geosoft::HEADER_BYTES;
  // An ER Mapper raster is read top-down whatever the input's storage sense.
  const int32_t out_sense = raw ? -2 : q.sense;
  const bool restore = q.extension_mode == 1 && q.filter_code != HOLE_FILL_FILTER_CODE;
  const size_t n = static_cast<size_t>(q.nx);
  std::vector<float> in_row(n), work_row(n);
  for (int32_t r = 1; r <= q.ny; ++r) {
    const int64_t in_at =
        geosoft::element_position(q.sense, geosoft::HEADER_BYTES, 4, q.nx, q.ny, r, 1) - 1;
    const int64_t work_at = geosoft::element_position(q.sense, geosoft::HEADER_BYTES, 4, q.nxp,
                                                      q.nyp, r + q.py, q.px + 1) -
                            1;
    if (!input.read_at(in_at, in_row.data(), n * sizeof(float)) ||
        !work.read_at(work_at, work_row.data(), n * sizeof(float)))
      return false;
    // The y of the plane as the trend removal took it, so the two conventions agree.
    const double y = plane_y(q.sense, q.ny, r, q.dy);
    for (size_t j = 0; j < n; ++j) {
      float& z = in_row[j];
      if (is_valid(z) || q.hole_option >= 0) {
        z = work_row[j];
        if (restore) {
          z = static_cast<float>(static_cast<double>(z) + q.c0 + q.cy * y +
                                 q.cx * q.dx * static_cast<double>(j));
        }
      }
      if (!is_valid(sanitized(z))) continue;
      if (z < result.zmin) result.zmin = z;
      if (z > result.zmax) result.zmax = z;
    }
    const int64_t out_at = geosoft::element_position(out_sense, header, 4, q.nx, q.ny, r, 1) - 1;
    if (!out.write_at(out_at, in_row.data(), n * sizeof(float))) return false;
  }
  return true;
}

}  // namespace

GridArrayResult write_grid_array(ByteFile& input, ByteFile& work, const GridArrayRequest& q) {
  GridArrayResult result;
  if (!sizes_fit(q) || !input.is_open() || !work.is_open() || same_file(input, q.output) ||
      same_file(work, q.output))
    return result;
  OutputFile out;
  if (!out.open(q.output, q.write_mode)) return result;
  if (q.write_mode == GRID_ARRAY_NEW_GRID && !write_new_grid_header(out.file(), q)) return result;
  GridArrayResult written;
  if (!write_rows(input, work, out.file(), q, written)) return result;
  if (q.write_mode == GRID_ARRAY_NEW_GRID &&
      !geosoft::write_range(out.file(), written.zmin, written.zmax))
    return result;
  if (!out.file().flush()) return result;
  out.keep();
  written.written = true;
  return written;
}

}  // namespace qel::gridproc
