// The levels of the pyramid fill: level 0 is the working grid, each coarser level halves
// the one below it. A level is held whole in memory when the work budget allows and
// otherwise lives in a temporary grid file worked row by row; the fill works on rows
// either way, so both give the same result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::pyramid {

// Columns and rows of levels 0 to L: each halving maps n to n / 2 + 1, and halvings go
// on while both sizes are at least 4.
std::vector<std::pair<int32_t, int32_t>> level_sizes(int32_t nx, int32_t ny);

class Level {
 public:
  // A level of nx x ny cells, all dummies, with the header records the cell
  // interpolation reads it by: rows from the south, 4-byte reals from byte 513.
  Level(int32_t nx, int32_t ny, const Ihdr& ihdr, const Dhdr& dhdr);
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
  ~Level();

  // Holds the level in memory, or else in a new temporary file of dummies. False when
  // the file cannot be written.
  bool allocate();
  // Level 0 out of memory takes its rows from the working grid's source instead.
  void read_rows_from(std::function<bool(int32_t, std::span<float>)> source) {
    source_ = std::move(source);
  }

  int32_t nx() const { return nx_; }
  int32_t ny() const { return ny_; }
  const Ihdr& ihdr() const { return ihdr_; }
  const Dhdr& dhdr() const { return dhdr_; }
  bool in_memory() const { return cells_ != nullptr; }
  std::span<const float> cells() const;
  const std::filesystem::path& file_name() const { return path_; }

  // Row j (0-based, row 0 the southern row) of nx values.
  bool read_row(int32_t j, std::span<float> row) const;
  bool write_row(int32_t j, std::span<const float> row);

  // Cells that hold a value; kept up to date by the steps that give cells values.
  int64_t values = 0;

 private:
  int32_t nx_, ny_;
  Ihdr ihdr_;
  Dhdr dhdr_;
  std::unique_ptr<float[]> cells_;
  mutable ByteFile file_;
  std::filesystem::path path_;
  std::function<bool(int32_t, std::span<float>)> source_;
};

// The 3 x 3 weights of a halving, normalised, and the share of them a dummy cell's
// neighbours must reach for growth to fill it.
struct Kernel {
  float corner = 0.0f, edge = 0.0f, centre = 0.0f;
  float threshold = 0.0f;
};
// The kernel that builds level k: binomial for levels 1 and 2, flat from level 3 on.
Kernel kernel_for_level(int32_t k);

// Usable in a mean: above -1.0E30 (a cell of exactly -1.0E30 is neither used nor filled).
inline bool usable(float v) { return v > -1.0E30f; }
inline bool missing(float v) { return v < -1.0E30f; }

// Builds level `coarse` from `fine` by weighted means over complete 3 x 3 blocks. Returns
// false on a failed read or write; `coarse.values` counts the cells given a value and
// `sum` accumulates them.
bool reduce(const Level& fine, Level& coarse, const Kernel& k, double& sum);
// Fills each dummy whose usable neighbours carry at least the kernel's threshold of
// weight with their weighted mean, all judged on the values before growth.
bool grow(Level& level, const Kernel& k);
// Gives every dummy the value v.
bool fill_dummies(Level& level, float v);

}  // namespace qel::pyramid
