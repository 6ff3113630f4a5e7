// Geopak grids: 2-byte integers after a fixed header, with a word before every 64.
#include <cstring>
#include <utility>

#include "gridio/formats/fixed_layout.h"

namespace qel::gridio {

using namespace fixed;

int parse_geopak_header(HeaderSource& src, GridHeader& h) {
  unsigned char b[106];
  if (!head(src, b, sizeof b)) return hs::kCannotOpen;
  auto& dh = h.dhdr;
  layout(h, 130, 2, 1, 1);
  h.ihdr[ih::NY] = int_part(r4(b, 3));
  h.ihdr[ih::NX] = int_part(r4(b, 7));
  dh[dh::MULT] = r4(b, 11);
  dh[dh::BASE] = r4(b, 15);
  dh[dh::Y0] = r4(b, 19);
  dh[dh::X0] = r4(b, 23);
  dh[dh::DY] = r4(b, 39);
  dh[dh::DX] = r4(b, 43);
  corners(h, false);
  dh[dh::DUMMY] = r4(b, 103);
  statistics(h, dh[dh::DUMMY]);
  return 0;
}

namespace {

bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return b.size() >= 10 && b[0] == 'K' && le_r4(b.data() + 2) > 0 && le_r4(b.data() + 6) > 0;
}

// One word that is not a value precedes every group of 64 values.
constexpr int64_t kGroup = 64;

void cell_layout(const Ihdr&, CellLayout& L) {
  L.es = 2;
  L.raw_bytes = 2 * (static_cast<int64_t>(L.length) + (L.length - 1) / kGroup + 1);
  L.stride = L.raw_bytes;
}

int32_t read_cells(CellSource& src, int32_t k, std::span<float> out) {
  uint8_t* raw = nullptr;
  if (int32_t rc = read_raw_vector(src, k, raw); rc != 0) return rc;
  for (size_t i = 0; i < out.size(); ++i) {
    uint8_t* p = raw + 2 * (i + i / kGroup + 1);
    if (src.layout.reversed) std::swap(p[0], p[1]);
    int16_t v;
    std::memcpy(&v, p, 2);
    out[i] = v;
  }
  finish_binary_vector(src, out);
  return 0;
}

}  // namespace

const GridDriver geopak_driver{
    .format = {GRID_FORMAT_GEOPAK, "Geopak", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_geopak_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .layout = cell_layout, .read = read_cells},
};

}  // namespace qel::gridio
