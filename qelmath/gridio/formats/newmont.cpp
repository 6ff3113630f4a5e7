// Newmont grids: a short header beginning with 65; rows from the north.
#include "gridio/formats/fixed_layout.h"

namespace qel::gridio {

using namespace fixed;

int parse_newmont_header(HeaderSource& src, GridHeader& h) {
  unsigned char b[25];
  if (!head(src, b, sizeof b)) return hs::kCannotOpen;
  auto& dh = h.dhdr;
  layout(h, 485, 4, -1, 2);
  h.ihdr[ih::NY] = i16(b, 14);
  h.ihdr[ih::NX] = i16(b, 16);
  dh[dh::DX] = r4(b, 6);
  dh[dh::DY] = r4(b, 10);
  dh[dh::X0] = r4(b, 18);
  dh[dh::Y1] = r4(b, 22);
  corners(h, true);
  dh[dh::DUMMY] = -1.0E32;
  statistics(h, -1.0E32);
  return 0;
}

namespace {
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return b.size() >= 4 && le_i32(b.data()) == 65 && !gmt_shaped(b);
}
}  // namespace

const GridDriver newmont_driver{
    .format = {GRID_FORMAT_NEWMONT, "Newmont", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_newmont_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
