// Slot positions (0-based here) of the grid header records IHDR (17 integers) and
// DHDR/SHDR (22 reals) that describe every grid file to the rest of the library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace qel {

using Ihdr = std::array<int32_t, 17>;
using Dhdr = std::array<double, 22>;
using Shdr = std::array<float, 22>;

namespace ih {
constexpr int FORMAT = 0;  // GRID_FORMAT code, 0 = not identified
constexpr int BANDS = 1;
constexpr int BAND = 2;          // band to read; Geosoft: the PRCS field
constexpr int DATA_OFFSET = 3;   // bytes (or text lines) before the first cell
constexpr int ELEMENT_SIZE = 4;  // bytes per value; negative = most significant first
constexpr int SENSE = 5;         // storage sense
constexpr int NUMBER_TYPE = 6;   // 0 unsigned, 1 signed, 2 IEEE real, 4 Vulcan value
constexpr int NX = 7;            // columns
constexpr int NY = 8;            // rows
constexpr int PREFIX = 9;        // bytes before each stored vector; ZMap: values per line
constexpr int SUFFIX = 10;       // bytes after each stored vector; ZMap: field width
constexpr int ZMAP_START = 11;   // ZMap: start column of the first value
constexpr int SPARE = 12;
constexpr int NX_OUT = 13;   // columns as delivered
constexpr int NY_OUT = 14;   // rows as delivered
constexpr int VALID = 15;    // count of valid cells
constexpr int DUMMIES = 16;  // count of dummy cells
}  // namespace ih

namespace dh {
constexpr int X0 = 0;  // x of the westernmost column
constexpr int X1 = 1;  // x of the easternmost column
constexpr int Y0 = 2;  // y of the southernmost row
constexpr int Y1 = 3;  // y of the northernmost row
constexpr int DX = 4;
constexpr int DY = 5;
constexpr int DUMMY = 6;
constexpr int BASE = 7;  // real = stored / MULT + BASE
constexpr int MULT = 8;
constexpr int ZMIN = 9;
constexpr int ZMAX = 10;
constexpr int MEAN = 11;    // Geosoft reader: ZMED
constexpr int STDDEV = 12;  // Geosoft reader: ZMEAN
constexpr int HIST_LO = 13;
constexpr int HIST_HI = 14;
constexpr int ROTATION = 15;
constexpr int OUT_X0 = 16;  // 16..21: slots 0..5 of the grid as delivered
constexpr int OUT_X1 = 17;
constexpr int OUT_Y0 = 18;
constexpr int OUT_Y1 = 19;
constexpr int OUT_DX = 20;
constexpr int OUT_DY = 21;
}  // namespace dh

// The system-wide dummy of single-precision grids; any value not above -1.0E30 is missing.
constexpr float DUMMY_R4 = -1.0E32f;
constexpr double DUMMY_LIMIT = -1.0E30;
inline bool is_dummy(double v) { return !(v > DUMMY_LIMIT); }

// The single-precision entry points widen SHDR into a DHDR of their own, run the
// double-precision routine and narrow all 22 slots back, so untouched slots come back
// rounded to single precision.
inline Dhdr widen(const Shdr& s) {
  Dhdr d{};
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<double>(s[i]);
  return d;
}
inline void narrow(const Dhdr& d, Shdr& s) {
  for (size_t i = 0; i < d.size(); ++i) s[i] = static_cast<float>(d[i]);
}

// The caller's header arrays as the exported entry points receive them.
inline Ihdr ihdr_of(const int32_t* p) {
  Ihdr h;
  std::copy_n(p, h.size(), h.begin());
  return h;
}
inline Dhdr dhdr_of(const double* p) {
  Dhdr h;
  std::copy_n(p, h.size(), h.begin());
  return h;
}
inline Dhdr dhdr_of(const float* p) {
  Shdr s;
  std::copy_n(p, s.size(), s.begin());
  return widen(s);
}

}  // namespace qel
