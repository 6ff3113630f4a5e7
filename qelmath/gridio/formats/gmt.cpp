// GMT native binary grids: a 892-byte header of counts, registration and extents.
#include <cmath>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

bool detect_gmt_header(std::span<const unsigned char> bytes, GridHeader& h) {
  if (bytes.size() < 76) return false;
  const unsigned char* b = bytes.data();
  const int32_t nx = le_i32(b), ny = le_i32(b + 4), node = le_i32(b + 8);
  if (nx < 1 || ny < 1 || (node != 0 && node != 1)) return false;
  const double x0 = le_r8(b + 12), x1 = le_r8(b + 20), y0 = le_r8(b + 28), y1 = le_r8(b + 36);
  const double dx = le_r8(b + 60), dy = le_r8(b + 68);
  if (!(x1 > x0) || !(y1 > y0) || !(dx > 0) || !(dy > 0)) return false;
  // Grid-line registration spans (n - 1) cells, pixel registration n cells.
  const double cells_x = (x1 - x0) / dx + (node == 0 ? 1 : 0);
  const double cells_y = (y1 - y0) / dy + (node == 0 ? 1 : 0);
  if (std::fabs(cells_x - nx) > 0.01 || std::fabs(cells_y - ny) > 0.01) return false;
  auto& dh = h.dhdr;
  dh[dh::X0] = x0;
  dh[dh::X1] = x1;
  dh[dh::Y0] = y0;
  dh[dh::Y1] = y1;
  dh[dh::DX] = dx;
  dh[dh::DY] = dy;
  if (node == 1) {  // the extents are cell edges: describe the cell centres
    dh[dh::X0] += dx / 2;
    dh[dh::X1] -= dx / 2;
    dh[dh::Y0] += dy / 2;
    dh[dh::Y1] -= dy / 2;
  }
  h.ihdr[ih::NX] = nx;
  h.ihdr[ih::NY] = ny;
  return true;
}

int parse_gmt_header(HeaderSource&, GridHeader& h) {
  h.ihdr[ih::DATA_OFFSET] = 892;
  h.ihdr[ih::ELEMENT_SIZE] = 4;
  h.ihdr[ih::SENSE] = -2;
  h.ihdr[ih::NUMBER_TYPE] = 2;
  h.dhdr[dh::DUMMY] = -1.0E32;
  return 0;
}

namespace {
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader& h) {
  return gmt_shaped(b) && detect_gmt_header(b, h);
}
}  // namespace

const GridDriver gmt_driver{
    .format = {GRID_FORMAT_GMT, "GMT", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_gmt_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
