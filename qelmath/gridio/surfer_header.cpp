// Surfer grids: the text form "DSAA", the binary form "DSBB" of version 6 and the
// tagged sections of version 7 ("DSRB").
#include <cstring>

#include "gridio/header_parsers.h"

namespace qel::gridio {

namespace {

constexpr int kSurferTextUnreadable = -2028;
// The blank value of Surfer grids, a single real.
constexpr float kSurferBlank = 1.70141E38f;

int parse_text(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  TextLines text;
  if (!text.open(src.path)) return kSurferTextUnreadable;
  std::string line;
  if (!text.next(line)) return kSurferTextUnreadable;  // the signature
  double v[8];
  for (int k = 0; k < 4; ++k) {
    if (!text.next(line)) return kSurferTextUnreadable;
    auto w = words(line, true);
    if (w.size() < 2) return kSurferTextUnreadable;
    auto a = parse_real(w[0]), b = parse_real(w[1]);
    if (!a || !b) return kSurferTextUnreadable;
    v[2 * k] = *a;
    v[2 * k + 1] = *b;
  }
  ih[ih::NX] = int_part(v[0]);
  ih[ih::NY] = int_part(v[1]);
  // One column or row gives no spacing to describe the grid with.
  if (ih[ih::NX] < 2 || ih[ih::NY] < 2) return kSurferTextUnreadable;
  dh[dh::X0] = v[2];
  dh[dh::X1] = v[3];
  dh[dh::Y0] = v[4];
  dh[dh::Y1] = v[5];
  dh[dh::ZMIN] = v[6];
  dh[dh::ZMAX] = v[7];
  ih[ih::DATA_OFFSET] = 5;
  ih[ih::ELEMENT_SIZE] = 1;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = kSurferBlank;
  dh[dh::BASE] = 0;
  dh[dh::MULT] = 1;
  dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (ih[ih::NX] - 1);
  dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (ih[ih::NY] - 1);
  return 0;
}

int parse_binary6(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  unsigned char b[56];
  if (!src.bin->read_at(0, b, sizeof b)) return hs::kCannotOpen;
  ih[ih::DATA_OFFSET] = 56;
  ih[ih::ELEMENT_SIZE] = 4;
  ih[ih::SENSE] = 1;
  ih[ih::NUMBER_TYPE] = 2;
  ih[ih::NX] = le_i16(b + 4);
  ih[ih::NY] = le_i16(b + 6);
  for (int k = 0; k < 4; ++k) dh[dh::X0 + k] = le_r8(b + 8 + 8 * k);
  dh[dh::ZMIN] = le_r8(b + 40);
  dh[dh::ZMAX] = le_r8(b + 48);
  dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (ih[ih::NX] - 1);
  dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (ih[ih::NY] - 1);
  dh[dh::DUMMY] = dh[dh::MEAN] = dh[dh::STDDEV] = kSurferBlank;
  return 0;
}

}  // namespace

int parse_surfer_header(HeaderSource& src, GridHeader& h) {
  if (src.surfer_text) {
    src.bin->close();  // read again as text
    return parse_text(src, h);
  }
  return parse_binary6(src, h);
}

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

}  // namespace qel::gridio
