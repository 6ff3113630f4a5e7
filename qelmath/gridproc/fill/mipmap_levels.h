// The pyramid of a grid fill: level 0 is the grid, every further level keeps every second
// cell of the one below it at twice the cell size. A level lives in memory, or in a file
// of its own (with one row in memory) when its cells cannot be had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"

namespace qel::gridproc {

// Statuses of the pyramid fill besides 0 and ALLOCATION_FAILED.
constexpr int32_t MIPMAP_TOO_SMALL = -1;      // fewer than 4 columns or rows
constexpr int32_t MIPMAP_BAD_PLACEMENT = -2;  // the input window does not fit level 0
constexpr int32_t MIPMAP_FILE_FAILED = -3;    // a file could not be opened, read or written
constexpr int32_t MIPMAP_OUTPUT_IS_INPUT = -4;

struct LevelSize {
  int32_t w = 0, h = 0;
};

// The private folder of the level files, removed with everything in it.
class LevelFolder {
 public:
  LevelFolder() = default;
  ~LevelFolder();
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;
  // Path of level k's file; creates the folder on first use. nullopt when it cannot.
  std::optional<std::filesystem::path> file_for(int32_t level);

 private:
  std::optional<std::filesystem::path> folder_;
};

struct Level {
  int32_t w = 0, h = 0;
  Ihdr ihdr{};  // 512-byte header, 4-byte reals, the caller's storage sense
  Dhdr dhdr{};
  std::unique_ptr<float[]> cells;  // w x h, row 0 the southern row; null when held in file
  std::vector<float> row;          // the one row of a level held in its file
  std::filesystem::path file_name;
  ByteFile file;

  bool in_memory() const { return cells != nullptr; }
  std::span<float> all() { return {cells.get(), static_cast<size_t>(w) * static_cast<size_t>(h)}; }
  std::span<float> memory_row(int32_t j) {
    return all().subspan(static_cast<size_t>(j) * static_cast<size_t>(w), static_cast<size_t>(w));
  }
  // Row j (0-based from the south) of the level file, in the caller's storage sense.
  bool read_file_row(int32_t j, std::span<float> to);
  bool write_file_row(int32_t j, std::span<const float> from);
  // Values of this level at the points (x[i], y[i]) by cubic convolution; a point on a
  // cell centre takes that cell's value, a point beyond the level a dummy.
  bool sample(std::span<const double> x, std::span<const double> y, std::span<float> values);
};

// Geometry of level 0 (the caller's moved out by the offsets) and of each coarser level.
void set_level_zero_geometry(Level& level, const Ihdr& ihdr, const Dhdr& dhdr, int32_t nx,
                             int32_t ny, int32_t ncol_off, int32_t nrow_off);
void set_coarser_geometry(Level& level, const Level& below, LevelSize size);

// Header of a Geosoft grid of 4-byte reals with the level's size and geometry.
geosoft::Header level_grid_header(const Level& level, float zmin, float zmax);

// Creates the level file (truncated) and writes its header with the range given.
bool create_level_file(Level& level, const std::filesystem::path& path, float zmin, float zmax);

}  // namespace qel::gridproc
