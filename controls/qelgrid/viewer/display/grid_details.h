// The texts of the details panel for the grid on display (format, extents, cell sizes,
// counts, dummy value and statistics) and the number formats they and the coordinate
// read-outs use. Numbers are written in the C locale.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qelgrid::viewer {

struct GridDetailsText {
  std::string file_name, format;
  std::string min_east, max_east, min_north, max_north;
  std::string x_cell, y_cell, num_x, num_y, rotation, null_value, read_increment;
  std::string zmin, zmax, zmean, zvar;
};

// The format's name by IHDR(1); none for a code the table does not hold.
std::optional<std::string> grid_format_name(const GridIntegerHeader& ihdr);

// Everything but the statistics, from the header of the file itself. A format code
// without a name keeps the previous format text.
void fill_grid_details(GridDetailsText& d, const std::string& path, const GridIntegerHeader& ihdr,
                       const GridRealHeader& dhdr, int32_t read_increment);

// "0.0" with one more decimal for each power of ten the smaller of |minimum| and
// |maximum| lies below 1 ("0.0000" for 0.003; "0.0" when it is 0).
std::string statistics_format(const GridRealHeader& dhdr);

// Minimum, maximum, mean and standard deviation in the statistics format, each only when
// it lies more than 0.1 from the dummy value (otherwise its text is left as it was).
void fill_grid_statistics(GridDetailsText& d, const GridRealHeader& dhdr);

// The read-out format of coordinates for the smaller cell size c: "0.000" above 1,
// "0.0000" above 0.1 ... "0.0000000" above 0.0001, else "0.000e+00".
std::string coordinate_format_for_cell(double c);

// What a shading derivative was made from.
struct ShadingKey {
  std::string source;
  int64_t modified = 0;  // the source's modification time, in the file clock's ticks
  int32_t read_increment = 0;
  int32_t columns = 0, rows = 0;
  bool operator==(const ShadingKey&) const = default;
};

}  // namespace qelgrid::viewer
