// Geosolutions grids: five single reals of spacing, counts and origin.
#include "gridio/formats/fixed_layout.h"

namespace qel::gridio {

using namespace fixed;

int parse_geosolutions_header(HeaderSource& src, GridHeader& h) {
  unsigned char b[20];
  if (!head(src, b, sizeof b)) return hs::kCannotOpen;
  auto& dh = h.dhdr;
  layout(h, 4096, 4, -1, 2);
  dh[dh::DX] = dh[dh::DY] = r4(b, 1);
  h.ihdr[ih::NX] = int_part(r4(b, 5));
  h.ihdr[ih::NY] = int_part(r4(b, 9));
  dh[dh::X0] = r4(b, 13);
  dh[dh::Y0] = r4(b, 17);
  corners(h, false);
  dh[dh::DUMMY] = -1.0E30f;
  statistics(h, dh[dh::DUMMY]);
  return 0;
}

namespace {
// Spacing, counts and origin as positive reals and a zero after them, in a ".grd".
bool probe(std::span<const unsigned char> bytes, HeaderSource& src, GridHeader&) {
  const unsigned char* b = bytes.data();
  return bytes.size() >= 24 && le_r4(b) > 0 && le_r4(b + 4) > 0 && le_r4(b + 8) > 0 &&
         le_r4(b + 20) == 0 && src.ext == ".GRD";
}
}  // namespace

const GridDriver geosolutions_driver{
    .format = {GRID_FORMAT_GEOSOLUTIONS, "Geosolutions", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_geosolutions_header,
    .probe = probe,
    .loose_probe = true,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
