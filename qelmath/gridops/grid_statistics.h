// Grid statistics (minimum, maximum, mean, population deviation, valid and dummy
// counts) of a grid file or a grid held in memory, and loading a grid file of any
// readable format into an array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/dummy_values.h"
#include "common/grid_header.h"

namespace qel {

// The in-memory routines take a cell within dummy_tolerance(DHDR(7)) of DHDR(7) as the
// dummy.
bool is_header_dummy(double v, double dummy, double tolerance);

struct GridStatistics {
  float minimum = DUMMY_R4;
  float maximum = DUMMY_R4;
  float mean = DUMMY_R4;
  float deviation = DUMMY_R4;
  int32_t valid = 0;
  int32_t dummies = 0;
};

// Status of a grid file that cannot be opened or whose rows cannot be read whole.
constexpr int32_t STATS_UNREADABLE = -3;

// Reads the grid file row by row (IHDR(8) x IHDR(9) single reals at the positions the
// storage sense gives); a value not above -1.0E30 is a dummy whatever DHDR(7) holds.
// On success the four statistics also go to DHDR(10)-(13). Returns 0; -1 for a blank
// name, format code 4, 5 or 6 or a compressed Geosoft grid; STATS_UNREADABLE when the
// file cannot be read. On failure nothing is written.
int32_t grid_file_statistics(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                             GridStatistics& out);

// Statistics of IHDR(8) x IHDR(9) cells in memory, the dummy being DHDR(7) within its
// tolerance. Writes DHDR(10)-(13) and IHDR(16)-(17). Returns 0, or -1 without columns
// or rows.
int32_t grid_array_statistics(std::span<const float> grid, Ihdr& ihdr, Dhdr& dhdr);

// Status of GEOLOAD when no temporary file could be made for the conversion.
constexpr int32_t LOAD_NO_TEMP_FILE = -10900;

// Describes the grid file with the header reader and fills `grid` (the caller's array;
// its size bounds what is read) with its cells, rows in stored order. A Geosoft grid of
// uncompressed single reals is read directly; every other grid is converted to a
// temporary working grid first, which is removed on every path. Returns 0, -1 for a
// blank name or a failed conversion, LOAD_NO_TEMP_FILE, or the direct read's error
// (-1 at the end of the file, else the system's error number).
int32_t load_grid(std::string_view file, Ihdr& ihdr, Dhdr& dhdr, std::span<float> grid);

}  // namespace qel
