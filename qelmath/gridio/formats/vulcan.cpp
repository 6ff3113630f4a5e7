// Vulcan grids: ten 8-byte reals at the start of the file.
#include "gridio/formats/grid_driver.h"

namespace qel::gridio {

int parse_vulcan_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[80];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  ih[ih::NX] = int_part(le_r8(b));
  ih[ih::NY] = int_part(le_r8(b + 8));
  dh[dh::DX] = le_r8(b + 16);
  dh[dh::DY] = le_r8(b + 24);
  dh[dh::X0] = le_r8(b + 32);
  dh[dh::X1] = le_r8(b + 40);
  dh[dh::Y0] = le_r8(b + 48);
  dh[dh::Y1] = le_r8(b + 56);
  dh[dh::ZMIN] = le_r8(b + 64);
  dh[dh::ZMAX] = le_r8(b + 72);
  dh[dh::DUMMY] = -1.0E8;
  ih[ih::DATA_OFFSET] = 592;
  ih[ih::ELEMENT_SIZE] = -8;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 4;
  return 0;
}

namespace {
// Counts, spacings and extents that agree with each other.
bool probe(std::span<const unsigned char> bytes, HeaderSource&, GridHeader&) {
  if (bytes.size() < 64) return false;
  const unsigned char* b = bytes.data();
  const double c = le_r8(b), r = le_r8(b + 8), dx = le_r8(b + 16), dy = le_r8(b + 24);
  const double x1 = le_r8(b + 32), x2 = le_r8(b + 40), y1 = le_r8(b + 48), y2 = le_r8(b + 56);
  // The tolerance is the single real 0.1, and the differences keep their sign.
  const double tol = static_cast<double>(0.1f);
  return c > 0 && r > 0 && dx > 0 && dy > 0 && (x2 - x1) / dx + 1 - c < tol &&
         (y2 - y1) / dy + 1 - r < tol;
}
}  // namespace

const GridDriver vulcan_driver{
    .format = {GRID_FORMAT_VULCAN, "Vulcan", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_vulcan_header,
    .probe = probe,
    .loose_probe = true,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
