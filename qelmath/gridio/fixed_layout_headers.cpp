// Little-endian headers with their fields at fixed positions: Geosolutions, Encom,
// Geopak, Geodass/NST and Newmont grids.
#include "gridio/header_parsers.h"

namespace qel::gridio {

namespace {

// Reads the first `count` bytes of the file; false when it is shorter.
bool head(HeaderSource& src, unsigned char* b, size_t count) {
  return src.bin->read_at(0, b, count);
}

// 1-based byte positions, as the layouts are written down.
float r4(const unsigned char* b, int pos) { return le_r4(b + pos - 1); }
int16_t i16(const unsigned char* b, int pos) { return le_i16(b + pos - 1); }

void layout(GridHeader& h, int32_t offset, int32_t size, int32_t sense, int32_t type) {
  h.ihdr[ih::DATA_OFFSET] = offset;
  h.ihdr[ih::ELEMENT_SIZE] = size;
  h.ihdr[ih::SENSE] = sense;
  h.ihdr[ih::NUMBER_TYPE] = type;
}

// The far corners from the near ones; `north` when the header gave the north row.
void corners(GridHeader& h, bool north) {
  auto& dh = h.dhdr;
  dh[dh::X1] = dh[dh::X0] + (h.ihdr[ih::NX] - 1) * dh[dh::DX];
  if (north)
    dh[dh::Y0] = dh[dh::Y1] - (h.ihdr[ih::NY] - 1) * dh[dh::DY];
  else
    dh[dh::Y1] = dh[dh::Y0] + (h.ihdr[ih::NY] - 1) * dh[dh::DY];
}

void statistics(GridHeader& h, double v) {
  for (int k = dh::ZMIN; k <= dh::STDDEV; ++k) h.dhdr[k] = v;
}

}  // namespace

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

}  // namespace qel::gridio
