// Vulcan grids: ten 8-byte reals at the start of the file.
#include "gridio/header_parsers.h"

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

}  // namespace qel::gridio
