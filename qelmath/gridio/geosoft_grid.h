// The Geosoft binary grid: a 512-byte header, then NV rows of NE elements of ES bytes
// from byte 513, little-endian. Every grid the library writes has this form; the header
// reader, conversion, statistics, rendering and grid operations build on these routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::geosoft {

constexpr int64_t HEADER_BYTES = 512;
constexpr int16_t DUMMY_I2 = -32767;
// What the writer stores in ZVAR whatever it is given: -1.0E32 as a single real, widened.
constexpr double ZVAR_WRITTEN = static_cast<double>(-1.0E32f);
// Bytes 161-164 of an integer grid that carries no statistics (int32 -32768).
constexpr int32_t NO_STATISTICS_MARK = -32768;

// Header fields, named as in the file. The writer sets ROT 0, blanks LABEL, MAPNO and
// USER, zeroes PROJ..NVPTS and writes ZVAR_WRITTEN; `rotation` and `es_word` are only
// filled by the reader, for parsers that need them.
struct Header {
  int32_t es = 4;  // element size; the reader takes bytes 1-2 as a signed 16-bit value
  int32_t sf = 2;  // sign flag: 0 unsigned, 1 signed integer, 2 IEEE real
  int32_t ne = 0;  // elements per stored row
  int32_t nv = 0;  // stored rows
  int32_t kx = 1;  // 1 rows from the south, any other value rows from the north
  double x0 = 0.0;
  double y0 = 0.0;
  double de = 0.0;
  double dv = 0.0;
  double zbase = 0.0;  // real value = stored / zmult + zbase
  double zmult = 1.0;
  int32_t prcs = 0;
  float zmin = DUMMY_R4;
  float zmax = DUMMY_R4;
  float zmed = DUMMY_R4;
  float zmean = DUMMY_R4;
  double zvar = ZVAR_WRITTEN;
  double rotation = 0.0;  // read only
  int32_t es_word = 0;    // read only: bytes 1-4 whole (a compressed grid has 4 in byte 2)
};

using HeaderBytes = std::array<uint8_t, HEADER_BYTES>;

// The 512 bytes the header writer produces: ES other than 1, 2, 4 becomes 4 and KX
// other than 1 becomes -2.
HeaderBytes encode_header(const Header& h);
Header decode_header(const HeaderBytes& bytes);

// The reader's plausibility check: ES 1, 2 or 4; NE and NV at least 1; DE and DV above 0.
bool header_is_plausible(const Header& h);

bool write_header(ByteFile& file, const Header& h);
// False when the header cannot be read whole (missing, short or unreadable file).
bool read_header(ByteFile& file, Header& h);

// Rewrites ZMIN and ZMAX (bytes 161-168) once the rows are written.
bool write_range(ByteFile& file, float zmin, float zmax);
// Integer grids keep their statistics as 4-byte integers: ZMIN and ZMAX from the range,
// or the "no statistics" mark when the grid holds no value; ZMED and ZMEAN get `unknown`.
bool write_integer_statistics(ByteFile& file, std::optional<std::pair<int32_t, int32_t>> range,
                              int32_t unknown);

// 1-based byte position of the element of grid row `row` and column `column` (1-based,
// row 1 the southern row) in a file whose rows run from the south when sense is 1 and
// from the north otherwise. 64-bit arithmetic, no range check.
int64_t element_position(int32_t sense, int64_t header, int32_t es, int32_t ne, int32_t nv,
                         int32_t row, int32_t column);

// 0-based stored row of 0-based grid row `grid_row` (row 0 the southern row).
inline int32_t file_row_of(int32_t sense, int32_t nv, int32_t grid_row) {
  return sense == 1 ? grid_row : nv - 1 - grid_row;
}

// 0-based byte offset of stored row `file_row` (0-based) of a grid with this header.
inline int64_t file_row_offset(const Header& h, int32_t file_row) {
  return HEADER_BYTES + static_cast<int64_t>(file_row) * h.ne * h.es;
}

// Bytes of the data area the header announces.
inline int64_t data_bytes(const Header& h) { return static_cast<int64_t>(h.ne) * h.nv * h.es; }

// True when the file holds `rows` rows of `row_bytes` bytes after `offset` bytes. Checked
// before a buffer is sized from counts a file claims, so a crafted header cannot make the
// library ask for more memory than the file could ever fill.
bool file_holds(const ByteFile& file, int64_t offset, int64_t row_bytes, int64_t rows);

// The whole data area the header announces lies within the file.
inline bool data_area_fits(const ByteFile& file, const Header& h) {
  return file_holds(file, HEADER_BYTES, static_cast<int64_t>(h.ne) * h.es, h.nv);
}

// The value of one element of a grid with a 512-byte header, columns and rows 0-based
// (row 0 southern). From memory the element is taken from `values4` when ES is 4 and
// from `values2` otherwise, both in file order; else it is read from `file`. A 16-bit
// -32767 gives -1.0E32; no ZBASE/ZMULT is applied. Element sizes other than 2 and 4,
// indices outside the arrays and short reads give -1.0E32.
float element_value(int32_t column, int32_t row, int32_t es, int32_t sense, bool in_memory,
                    ByteFile* file, int32_t ne, int32_t nv, std::span<const float> values4,
                    std::span<const int16_t> values2);

}  // namespace qel::geosoft
