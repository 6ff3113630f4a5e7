// Contour lines of a single-precision working grid (4-byte reals from byte 513) at a
// list of levels, written to a binary contour file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "common/grid_header.h"

namespace qel::gridproc {

// Statuses besides 0.
constexpr int32_t CONTOUR_BAD_NAME = -1;     // blank grid name, or the output is the grid
constexpr int32_t CONTOUR_GRID_UNREAD = -2;  // the grid cannot be opened or is short
constexpr int32_t CONTOUR_FILE_FAILED = -3;  // the contour file cannot be written

// The 10-character label of a level: fixed or scientific by magnitude, right-aligned.
std::string format_contour_label(float level);

// The progress log's name: the contour file's name cut at the last "." of its file-name
// part, then "_cont.log".
std::string contour_log_name(std::string_view output);

// `levels` in ascending order. IHDR slots 6, 8, 9 and DHDR slots 1-7 describe the grid.
int32_t contour_grid(std::string_view grid_name, const Ihdr& ihdr, const Dhdr& dhdr,
                     std::string_view output, std::span<const float> levels);

}  // namespace qel::gridproc
