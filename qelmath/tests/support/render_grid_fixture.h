// Small Geosoft work grids written for the rendering tests.
#pragma once

#include <filesystem>
#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"

namespace render_test {

// Writes rows given south row first; kx 1 stores them so, -2 north row first.
inline void write_work_grid(const std::filesystem::path& p, int nc,
                            const std::vector<std::vector<float>>& rows_south_first, int kx = -2,
                            double cw = 1.0, double ch = 1.0) {
  qel::geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = nc, h.nv = static_cast<int32_t>(rows_south_first.size()), h.kx = kx;
  h.x0 = 100, h.y0 = 200, h.de = cw, h.dv = ch;
  qel::ByteFile f;
  f.open(p, qel::ByteFile::Mode::Create);
  qel::geosoft::write_header(f, h);
  f.seek(512);
  const int nr = h.nv;
  for (int i = 0; i < nr; ++i) {
    const auto& row = rows_south_first[static_cast<size_t>(kx == 1 ? i : nr - 1 - i)];
    f.write(row.data(), row.size() * 4);
  }
}

}  // namespace render_test
