// Geodass/NST grids: a short header; the cells end the file.
#include "gridio/formats/fixed_layout.h"

namespace qel::gridio {

using namespace fixed;

int parse_geodass_header(HeaderSource& src, GridHeader& h) {
  unsigned char b[25];
  if (!head(src, b, sizeof b)) return hs::kCannotOpen;
  auto& dh = h.dhdr;
  layout(h, 0, 4, -1, 2);
  h.ihdr[ih::NY] = i16(b, 14);
  h.ihdr[ih::NX] = i16(b, 16);
  dh[dh::DX] = r4(b, 6);
  dh[dh::DY] = r4(b, 10);
  dh[dh::X0] = r4(b, 18);
  dh[dh::Y0] = r4(b, 22);
  corners(h, false);
  // The cells end the file, whatever the header's own length.
  const int64_t offset = src.size - 4 * int64_t{h.ihdr[ih::NX]} * h.ihdr[ih::NY];
  h.ihdr[ih::DATA_OFFSET] = static_cast<int32_t>(offset);
  dh[dh::DUMMY] = -1.0E30;
  statistics(h, -1.0E30);
  return 0;
}

namespace {
// Positive spacings and counts in a ".grd" whose cells end the file, after a header
// of at most a few kilobytes.
bool probe(std::span<const unsigned char> bytes, HeaderSource& src, GridHeader&) {
  const unsigned char* b = bytes.data();
  if (!(bytes.size() >= 17 && le_r4(b + 5) > 0 && le_r4(b + 9) > 0 && le_i16(b + 13) >= 1 &&
        le_i16(b + 15) >= 1 && src.ext == ".GRD"))
    return false;
  const int64_t rest = src.size - 4 * int64_t{le_i16(b + 13)} * le_i16(b + 15) - 26;
  return rest >= 0 && rest <= 9973;
}
}  // namespace

const GridDriver geodass_driver{
    .format = {GRID_FORMAT_GEODASS, "Geodass/NST", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_geodass_header,
    .probe = probe,
    .loose_probe = true,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
