// $$BINARY$$ grids: a 512-byte header of big-endian fields.
#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

int parse_bgd_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  ih[ih::DATA_OFFSET] = 512;
  ih[ih::ELEMENT_SIZE] = -4;
  ih[ih::SENSE] = -2;
  ih[ih::NUMBER_TYPE] = 2;
  unsigned char b[236];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  for (int k = 0; k < 4; ++k) dh[dh::X0 + k] = be_r4(b + 88 + 4 * k);
  const unsigned char* w = b + 112;
  ih[ih::NY] = be_i32(w);
  ih[ih::NX] = be_i32(w + 4);
  dh[dh::DX] = be_r4(w + 8);
  dh[dh::DY] = be_r4(w + 12);
  dh[dh::ZMIN] = be_r4(w + 32);
  dh[dh::ZMAX] = be_r4(w + 36);
  // The header gives the outer edges; the grid is described by its cell centres.
  dh[dh::X0] += dh[dh::DX] / 2;
  dh[dh::X1] -= dh[dh::DX] / 2;
  dh[dh::Y0] += dh[dh::DY] / 2;
  dh[dh::Y1] -= dh[dh::DY] / 2;
  dh[dh::ROTATION] = be_r4(b + 216);
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = be_r4(b + 232);
  return 0;
}

namespace {
int32_t by_extension(HeaderSource& src, GridHeader&) {
  return src.ext == ".BGD" ? GRID_FORMAT_BINARY_TEXT : 0;
}
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "$$BGD");
}
}  // namespace

const GridDriver bgd_driver{
    .format = {GRID_FORMAT_BINARY_TEXT, "$$BINARY$$", "*.bgd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_bgd_header,
    .extension = by_extension,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
