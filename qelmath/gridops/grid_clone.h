// A new Geosoft grid with the geometry of an existing grid of any readable format,
// holding the existing grid's stored values, zeros or dummies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// What the clone's cells hold.
constexpr int32_t CLONE_COPY = 0;    // the source's stored values (a Geosoft grid only)
constexpr int32_t CLONE_ZEROS = 1;   // 0
constexpr int32_t CLONE_DUMMY = -1;  // the dummy; every other option does the same

// Writes `out_name` ("outfile.grd" when shorter than 2 characters) with the columns,
// rows, row order, origin, cell sizes, base, multiplier and range of `infile`. The
// whole grid is built in memory when the work budget allows and row by row otherwise;
// both give the same file. Returns 0, the header reader's negative status, or -1 when
// the output cannot be written, names the input itself, or a copy is asked of a source
// that is not an uncompressed Geosoft grid stored by rows. Nothing is left under
// `out_name` on failure.
int32_t clone_grid(std::string_view infile, const std::string& out_name, int32_t option);

}  // namespace qel
