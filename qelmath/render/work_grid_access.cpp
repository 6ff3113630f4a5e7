#include "render/work_grid_access.h"

#include "gridio/geosoft_grid.h"
#include "gridio/header_reader.h"

namespace qel::render {

int32_t read_work_grid_header(const std::filesystem::path& path, Ihdr& ih, Dhdr& dh) {
  gridio::GridHeader h;
  const int32_t st = gridio::read_grid_header(path.string(), h);
  ih = h.ihdr;
  dh = h.dhdr;
  return st;
}

int64_t work_row_offset(const Ihdr& ih, int32_t row) {
  return geosoft::element_position(ih[ih::SENSE], ih[ih::DATA_OFFSET], ih[ih::ELEMENT_SIZE],
                                   ih[ih::NX], ih[ih::NY], row + 1, 1) -
         1;
}

bool write_work_header(ByteFile& f, const WorkHeader& w) {
  geosoft::Header h;
  h.es = w.es, h.sf = w.sf, h.ne = w.ne, h.nv = w.nv, h.kx = w.kx;
  h.x0 = w.x0, h.y0 = w.y0, h.de = w.de, h.dv = w.dv, h.zbase = w.zbase, h.zmult = w.zmult;
  h.prcs = w.prcs;
  h.zmin = w.zmin, h.zmax = w.zmax, h.zmed = w.zmed, h.zmean = w.zmean;
  return geosoft::write_header(f, h);
}

}  // namespace qel::render
