// Encom grids: a header beginning "TOOL" with the fields at fixed positions.
#include "gridio/formats/fixed_layout.h"

namespace qel::gridio {

using namespace fixed;

int parse_encom_header(HeaderSource& src, GridHeader& h) {
  unsigned char b[232];
  if (!head(src, b, sizeof b)) return hs::kCannotOpen;
  auto& dh = h.dhdr;
  layout(h, 240, 4, -2, 2);
  h.ihdr[ih::NY] = int_part(r4(b, 189));
  h.ihdr[ih::NX] = int_part(r4(b, 197));
  dh[dh::X0] = r4(b, 205);
  dh[dh::Y0] = r4(b, 213);
  dh[dh::DX] = r4(b, 221);
  dh[dh::DY] = r4(b, 229);
  corners(h, false);
  dh[dh::DUMMY] = r4(b, 181);
  statistics(h, dh[dh::DUMMY]);
  return 0;
}

namespace {
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "TOOL");
}
}  // namespace

const GridDriver encom_driver{
    .format = {GRID_FORMAT_ENCOM, "Encom", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_encom_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
