// Reading the window of a grid or data image that the image display shows into a
// temporary working grid (Geosoft binary, prefix "~QZ" in the temporary folder), thinned
// by a column and row step.
#pragma once

#include "display/image/grid_header.h"

#include <cstdint>
#include <string>

namespace orvex::display {

// A window in map units with the column and row step it is read with.
struct GridWindow {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  int32_t step_x = 1, step_y = 1;
};

// Checks `grid_file` into the program's image record, then reads the window (the whole
// grid when it is not increasing, and then written back into `window`) into a new
// working grid named in `work_grid`; `h` describes it afterwards. Stale working files
// named in `work_grid` and `second_work` are deleted first. status 0, or negative with
// the reason shown (a missing file included); a failed read leaves no working grid.
void read_grid_for_display(const std::string& grid_file, std::string& work_grid,
                           std::string& second_work, GridHeader& h, GridWindow& window,
                           int32_t& status);

// Writes the window of `grid_file` (described by `h`) into a new working grid named in
// `work_grid` (an earlier file of that name is deleted), rereads its header into `h` and
// completes its statistics. A data image is converted by the program's own TIFF reader
// with the same window and steps. status 0 or negative; on failure the working grid is
// removed and its name cleared.
void make_display_work_grid(const std::string& grid_file, std::string& work_grid, GridHeader& h,
                            const GridWindow& window, int32_t& status);

}  // namespace orvex::display
