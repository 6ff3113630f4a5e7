// Little-endian headers with their fields at fixed positions (Geosolutions, Encom,
// Geopak, Geodass/NST and Newmont grids): the reading steps they share.
#pragma once

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio::fixed {

// Reads the first `count` bytes of the file; false when it is shorter.
inline bool head(HeaderSource& src, unsigned char* b, size_t count) {
  return src.bin->read_at(0, b, count);
}

// 1-based byte positions, as the layouts are written down.
inline float r4(const unsigned char* b, int pos) { return le_r4(b + pos - 1); }
inline int16_t i16(const unsigned char* b, int pos) { return le_i16(b + pos - 1); }

inline void layout(GridHeader& h, int32_t offset, int32_t size, int32_t sense, int32_t type) {
  h.ihdr[ih::DATA_OFFSET] = offset;
  h.ihdr[ih::ELEMENT_SIZE] = size;
  h.ihdr[ih::SENSE] = sense;
  h.ihdr[ih::NUMBER_TYPE] = type;
}

// The far corners from the near ones; `north` when the header gave the north row.
inline void corners(GridHeader& h, bool north) {
  auto& dh = h.dhdr;
  dh[dh::X1] = dh[dh::X0] + (h.ihdr[ih::NX] - 1) * dh[dh::DX];
  if (north)
    dh[dh::Y0] = dh[dh::Y1] - (h.ihdr[ih::NY] - 1) * dh[dh::DY];
  else
    dh[dh::Y1] = dh[dh::Y0] + (h.ihdr[ih::NY] - 1) * dh[dh::DY];
}

inline void statistics(GridHeader& h, double v) {
  for (int k = dh::ZMIN; k <= dh::STDDEV; ++k) h.dhdr[k] = v;
}

}  // namespace qel::gridio::fixed
