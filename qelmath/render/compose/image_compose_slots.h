// The inputs of the image composer: per slot a grid work file, its shading file and the
// rows read from them for the current image row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "render/compose/image_compose.h"

namespace qel::render {

struct ComposeSlot {
  std::string grid, sun;
  Ihdr ih{};
  Dhdr dh{};
  int32_t cols = 0, rows = 0;
  ByteFile grid_file, sun_file;
  std::vector<float> values;
  std::vector<int16_t> xs, ys;

  // Opens the files read-only; false when one is missing or shorter than the grid needs.
  bool open(bool with_sun);
  // Row `row` (1 = first stored) into values; a failed read leaves every value missing.
  void read_values(int32_t row);
  // Record `row` of the shading file; false (and no slopes) when it cannot be read.
  bool read_slopes(int32_t row);
  // 1-based grid column of image column i (0-based), or 0 outside the grid.
  int32_t column(int32_t i, int32_t colstep, int32_t coloff) const {
    const int64_t c = static_cast<int64_t>(i) * colstep + coloff + 1;
    return c >= 1 && c <= cols ? static_cast<int32_t>(c) : 0;
  }
};

// Composes the rows of one call: the slots, the row loop's work rows and the modes.
class ImageComposer {
 public:
  ImageComposer(const ComposeArgs& args, std::array<ComposeSlot, 4>& slots, const RowFormat& fmt)
      : a_(args), slots_(slots), fmt_(fmt) {}

  // Builds image row g (grid row counted from the first stored row) into `bytes`;
  // returns whether the bytes are final. Sets `status` as the last read left it.
  void compose(int32_t g, std::span<int32_t> idx, std::span<float> shade, std::span<uint8_t> bytes,
               int32_t& status);

 private:
  bool covers(size_t k, int32_t g) const;
  bool slot4_in_use() const;
  // Fills the gaps of `idx` (entries of -1) from slots 1 to 3 in turn, so that an earlier
  // slot wins: index_of(slot, value) gives a cell's index, or -1 to leave the gap open.
  template <typename IndexOf>
  void fill_gaps(int32_t g, std::span<int32_t> idx, IndexOf index_of);
  bool layered(int32_t g, std::span<int32_t> idx, std::span<uint8_t> bytes);
  bool class_map(int32_t g, std::span<int32_t> idx);
  bool relief(int32_t g, std::span<uint8_t> bytes, int32_t& status);
  bool sun_shaded(int32_t g, std::span<int32_t> idx, std::span<float> shade,
                  std::span<uint8_t> bytes, int32_t& status);
  bool bivariate(int32_t g, std::span<int32_t> idx, std::span<float> shade,
                 std::span<uint8_t> bytes);
  bool composite(int32_t g, std::span<int32_t> idx, std::span<uint8_t> bytes);

  const ComposeArgs& a_;
  std::array<ComposeSlot, 4>& slots_;
  const RowFormat& fmt_;
};

}  // namespace qel::render
