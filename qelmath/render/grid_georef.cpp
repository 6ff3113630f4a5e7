#include "render/grid_georef.h"

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"

namespace qel::render {

int32_t grid_modify(const std::string& file, double x0, double dx, double y0, double dy) {
  if (file.empty()) return -1;
  ByteFile f;
  if (!f.open(to_path(file), ByteFile::Mode::Update)) return -1;
  if (f.size() < geosoft::HEADER_BYTES) return -1;
  // Spacings first, then the origin: the order of the fields in the header.
  const double fields[4] = {dx, dy, x0, y0};
  return f.write_at(20, fields, sizeof fields) ? 0 : -1;
}

}  // namespace qel::render
