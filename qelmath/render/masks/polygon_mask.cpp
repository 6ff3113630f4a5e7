#include "render/masks/polygon_mask.h"

#include <cmath>
#include <vector>

#include "numerics/polygons.h"
#include "render/masks/mask_grid_access.h"

namespace qel::render {

int32_t polygon_mask(const std::string& file, const Ihdr& ih, const Dhdr& dh, int32_t mode,
                     double band, const MaskPolygon& polygon) {
  if (file.empty()) return -1;
  const int32_t nx = std::max(ih[ih::NX], 0), ny = std::max(ih[ih::NY], 0);
  ByteFile f;
  if (nx == 0 || ny == 0) {
    // Nothing to mask; the file need only exist.
    return f.open(to_path(file), ByteFile::Mode::Read) ? 0 : -1;
  }
  if (!open_mask_grid(to_path(file), ByteFile::Mode::Update, ih, f)) return -1;

  const DummyBand dummies(dh[dh::DUMMY]);
  const bool use_band = std::fabs(band) > dh[dh::DX] / 100.0;
  const bool change_inside = mode == 0 || mode == 2;
  const float new_value = static_cast<float>(mode <= 1 ? dh[dh::DUMMY] : dh[dh::BASE]);
  std::vector<float> row(static_cast<size_t>(nx));
  for (int32_t i = 0; i < ny; ++i) {
    const int64_t at = mask_row_offset(nx, i);
    if (!f.read_at(at, row.data(), row.size() * 4)) return -1;
    if (mode < 0 || mode > 3) continue;
    const double y = mask_row_y(ih, dh, ny, i);
    bool changed = false;
    for (int32_t j = 0; j < nx; ++j) {
      float& v = row[static_cast<size_t>(j)];
      if (dummies.within(v)) continue;
      const double x = mask_cell_x(dh, j);
      bool inside = point_in_polygon(x, y, polygon.n, polygon.table, polygon.tolerance);
      if (use_band && (band > 0) != inside &&
          polygon_distance(polygon.n, polygon.table, x, y) <= std::fabs(band))
        inside = !inside;
      if (inside == change_inside) {
        v = new_value;
        changed = true;
      }
    }
    if (changed && !f.write_at(at, row.data(), row.size() * 4)) return -1;
  }
  return 0;
}

}  // namespace qel::render
