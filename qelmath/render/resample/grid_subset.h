// Grid subsets (a block of cells copied to a new work grid) and whole-grid loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"
#include "render/resample/grid_window.h"

namespace qel::render {

// Copies the block that the window selects (or the extent of the valid data on an axis
// without a window, handed back in `w`) from the work grid `infile` (IHDR slots 14/15,
// storage sense slot 6) into a new work grid `outfile`. 0, or -1: blank or missing
// names, an input shorter than its cells, an output naming the input, a block smaller
// than 5 x 5 cells (no output then), or a failed write (the output is removed).
int32_t grid_subset(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
                    const std::string& outfile, GridWindow& w);

// Copies the block's rows from `in` to `out` in the input's storage order and counts
// the statistics of what was written. Shared with the resampling's copy mode.
bool copy_block(WorkGridInput& in, const GridBlock& block, ByteFile& out, OutputStatistics& stats);

// All IHDR 8 x 9 cells of a work grid, as stored, into `values`. 0, or -1 for a blank
// name, a missing or short file, or too small an array.
int32_t grid_load(const std::string& infile, const Ihdr& ih, std::span<float> values);

}  // namespace qel::render
