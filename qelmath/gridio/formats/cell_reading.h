// How the conversion reads the stored cells of a grid, one stored vector (row or
// column) at a time: the layout derived from the header and the reading steps the
// format drivers share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/text/text_grid_readers.h"

namespace qel::gridio {

// What the stored vectors look like and where they are.
struct CellLayout {
  int32_t es = 0;                 // bytes per element
  bool reversed = false;          // bytes of each element most significant first
  int32_t type = 0;               // IHDR(7)
  bool columns = false;           // column-stored
  bool north_first = false;       // rows: first stored row is the north row
  bool east_first = false;        // rows run east to west / first column is the east one
  bool runs_north_south = false;  // columns run north to south
  int32_t length = 0;             // elements per stored vector
  int64_t first = 0;              // 0-based offset of the first vector's first element
  int64_t stride = 0;             // bytes between stored vectors
  int64_t raw_bytes = 0;          // bytes of one stored vector
  int32_t interleave = 1;         // stored vectors per grid vector (bands line by line)
  int32_t band = 0;               // 0-based place of the wanted one among them
  bool scaled = true;             // the header's base and multiplier apply to the values

  // 0-based offset of stored vector k (1-based, file order).
  int64_t vector_at(int32_t k) const {
    return first + (static_cast<int64_t>(interleave) * (k - 1) + band) * stride;
  }
  // Whether a vector comes out of the file east to west or north to south.
  bool stored_reversed() const { return columns ? runs_north_south : east_first; }
};

// The layout the IHDR slots describe; `expanded` when the cells were expanded from a
// compressed grid into plain elements in native order.
CellLayout describe_cells(const Ihdr& ih, bool expanded);

// The open input of one conversion and the scratch space its vectors reuse.
struct CellSource {
  const Ihdr* ih = nullptr;
  const Dhdr* dh = nullptr;
  CellLayout layout;
  ByteFile bin;
  TextGridReader text;
  std::vector<uint8_t> raw;
  std::vector<int64_t> codes;
  std::string chars;
  // When the caller reads every stored vector in file order up to this one (1-based),
  // binary vectors are read a block of several at a time: fewer and larger reads. 0
  // reads each vector on its own.
  int32_t read_ahead_last = 0;
  std::vector<uint8_t> block;
  int32_t block_first = 0, block_count = 0;
};

// Reads stored vector k (1-based, file order) into out as single reals running west
// to east (rows) or south to north (columns), missing values -1.0E32, scaled. 0 or a
// negative status.
using CellReader = int32_t (*)(CellSource&, int32_t k, std::span<float> out);

// Status of a binary vector the file does not hold.
constexpr int32_t kCellsShort = -3000;

// The steps the readers share.
// Points raw at the bytes of stored vector k, which the caller may change in place.
// 0 or kCellsShort.
int32_t read_raw_vector(CellSource& src, int32_t k, uint8_t*& raw);
void decode_cells(const CellLayout& layout, uint8_t* raw, std::span<float> out);
void map_dummies(std::span<float> v, double dummy);
void non_finite_to_dummy(std::span<float> v);
void scale_cells(std::span<float> v, double base, double mult);
// Orders, marks dummies and scales a decoded binary vector.
void finish_binary_vector(const CellSource& src, std::span<float> out);

// Fixed-size binary elements in the IHDR layout.
int32_t read_binary_cells(CellSource& src, int32_t k, std::span<float> out);
// Numbers as a list-directed read takes them.
int32_t read_listed_cells(CellSource& src, int32_t k, std::span<float> out);
// Skips the IHDR(4) header lines of a text grid.
int32_t skip_counted_lines(TextGridReader& reader, const Ihdr& ih);
// Each stored vector framed by IHDR(5) bytes before and IHDR(6) after it.
void framed_vectors(const Ihdr& ih, CellLayout& layout);

}  // namespace qel::gridio
