#include "render/masks/mask_grid_access.h"

#include "common/dummy_values.h"
#include "gridio/geosoft_grid.h"
#include "render/work_grid_access.h"

namespace qel::render {

bool open_mask_grid(const std::filesystem::path& path, ByteFile::Mode mode, const Ihdr& ih,
                    ByteFile& file) {
  if (!file.open(path, mode)) return false;
  geosoft::Header h;
  if (!geosoft::read_header(file, h)) return false;
  const int32_t nx = ih[ih::NX], ny = ih[ih::NY];
  if (h.es_word != 4 || h.ne != nx || h.nv != ny) return false;
  return file.size() >= geosoft::HEADER_BYTES + int64_t{4} * nx * ny;
}

DummyBand::DummyBand(double dummy) : dummy_(dummy), tolerance_(dummy_tolerance(dummy)) {}

}  // namespace qel::render
