// Whole-grid operations on Geosoft grid files: a quarter turn, the cut to the block of
// valid cells, that block's limits, and the rewrite of a grid stored from the north
// into rows from the south.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qel {

// Writes `out_name` ("outfile.grd" when shorter than 2 characters) as the input turned a
// quarter turn anticlockwise: output row r is input column r, running from the input's
// northern row to its southern row; the output is stored from the north. An existing
// output is removed first, so a failed call leaves no grid under that name; an output
// that is the input itself is refused. True when the output was written.
bool flip_grid(const std::filesystem::path& in, const std::string& out_name);

// First and last column and stored row (1-based) that hold a value above -1.0E32.
struct GridLimits {
  int32_t colmin = 0, colmax = 0, rowmin = 0, rowmax = 0;
};

// Scans the 4-byte reals of the data area. Returns 0, or -1 when no cell holds a value
// (the crossed limits are returned all the same) or the file cannot be read whole.
int32_t grid_valid_limits(const std::filesystem::path& in, GridLimits& limits);

// Writes `out_name` as the smallest block of columns and stored rows holding every
// valid cell, in the input's element type and row order. The output may be the input.
// Returns 0, or -1 (rejected header, unsupported element type, no valid cell, short
// data, failed write) with nothing written.
int32_t trim_grid(const std::filesystem::path& in, const std::string& out_name);

// Rewrites a grid stored from the north (any KX but 1) in place with its rows from the
// south and KX 1. A grid that fails the header check, has elements other than 2 or 4
// bytes, or whose data area is short is left as it is. True when the file now holds
// KX 1 rows (including a grid that already did).
bool make_rows_south_first(const std::filesystem::path& in);

}  // namespace qel
