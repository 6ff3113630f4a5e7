// Fills every dummy cell of a single-precision grid from a pyramid of coarser copies of
// it: the coarsest level becomes one mean value, and each finer level takes its missing
// cells from a cubic interpolation of the level above it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/grid_header.h"
#include "gridproc/fill/mipmap_levels.h"

namespace qel::gridproc {

struct MipmapRequest {
  std::filesystem::path input;         // uncompressed Geosoft grid of 4-byte reals
  Ihdr ihdr{};                         // the input window: sense, columns and rows
  Dhdr dhdr{};                         // its geometry (slots 1-6)
  int32_t nx = 0, ny = 0;              // the filled grid
  int32_t ncol_off = 0, nrow_off = 0;  // its columns west and rows south of the input
  bool in_memory = false;              // level 0 from `grid`, which also receives the result
  std::span<float> grid;               // nx x ny, row 0 the southern row
  std::filesystem::path output;        // empty: rewrite the input's rows in place
  float zmin = 0.0f, zmax = 0.0f;      // written into the headers
};

struct MipmapResult {
  int32_t status = 0;
  int32_t filled = 0;  // replacements on every level, coarse ones included
  // Range of the filled grid's valid cells.
  float zmin = 0.0f, zmax = 0.0f;
};

MipmapResult mipmap_fill(const MipmapRequest& request);

// The pyramid as the build leaves it for the fill: levels 0 to the top level.
struct Pyramid {
  std::vector<Level> levels;
  float level1_mean = 0.0f;
  LevelFolder folder;
};

// Builds levels 1 and up from level 0 (loaded, in memory); drops a level with at most
// one valid cell and every level above it. Returns 0, MIPMAP_FILE_FAILED or
// ALLOCATION_FAILED.
int32_t build_pyramid(Pyramid& pyramid, float zmin, float zmax);

}  // namespace qel::gridproc
