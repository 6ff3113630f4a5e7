// Conversion of a grid of any readable format, described by the header reader, into
// the working grid: a Geosoft binary grid of single reals, rows from the north, base 0,
// multiplier 1, dummy -1.0E32, optionally windowed and thinned.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/grid_header.h"

namespace qel {

// The window asked for. Steps below 1 ask for the whole grid; the window is then
// returned as the grid's extent and both steps as 1.
struct ConvertWindow {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t xstep = 0, ystep = 0;
};

// Status of a write to the working grid that failed (a full disk).
constexpr int32_t CONVERT_WRITE_FAILED = -10003;

// Converts `file` into `outfile` (created or truncated). On success IHDR slots 14-17
// and DHDR slots 10-15 and 17-22 describe the delivered grid and its statistics.
// Returns 0 or a negative status.
int32_t convert_to_working_grid(const std::filesystem::path& file,
                                const std::filesystem::path& outfile, Ihdr& ihdr, Dhdr& dhdr,
                                ConvertWindow& window);

}  // namespace qel
