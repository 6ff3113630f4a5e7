// Surfer grids of version 7: tagged sections after "DSRB".
#include <cstring>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

int parse_surfer7_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  constexpr int kNotSurfer7 = -2019;
  int64_t pos = 0;
  for (;;) {
    unsigned char tag[8];
    if (!src.bin->read_at(pos, tag, sizeof tag)) return kNotSurfer7;
    pos += 8;
    if (std::memcmp(tag, "DSRB", 4) == 0) {
      pos += 4;  // the version
    } else if (std::memcmp(tag, "GRID", 4) == 0) {
      unsigned char g[72];
      if (!src.bin->read_at(pos, g, sizeof g)) return kNotSurfer7;
      pos += 72;
      ih[ih::DATA_OFFSET] = 100;
      ih[ih::ELEMENT_SIZE] = 8;
      ih[ih::SENSE] = 1;
      ih[ih::NUMBER_TYPE] = 2;
      ih[ih::NY] = le_i32(g);
      ih[ih::NX] = le_i32(g + 4);
      dh[dh::X0] = le_r8(g + 8);
      dh[dh::Y0] = le_r8(g + 16);
      dh[dh::DX] = le_r8(g + 24);
      dh[dh::DY] = le_r8(g + 32);
      dh[dh::ZMIN] = le_r8(g + 40);
      dh[dh::ZMAX] = le_r8(g + 48);
      dh[dh::ROTATION] = le_r8(g + 56);
      dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = le_r8(g + 64);
      dh[dh::X1] = dh[dh::X0] + (ih[ih::NX] - 1) * dh[dh::DX];
      dh[dh::Y1] = dh[dh::Y0] + (ih[ih::NY] - 1) * dh[dh::DY];
    } else {
      if (std::memcmp(tag, "DATA", 4) == 0 && ih[ih::NX] >= 1 && ih[ih::NY] >= 1) return 0;
      return kNotSurfer7;
    }
  }
}

namespace {
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "DSRB");
}
}  // namespace

const GridDriver surfer7_driver{
    .format = {GRID_FORMAT_SURFER7, "Surfer V7", "*.grd"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_surfer7_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
