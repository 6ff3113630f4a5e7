// The numerical library's routines as the viewer calls them: window read into the work
// grid, header, statistics, cumulative histogram, shading derivative, the three renderers
// and the values at points. One record of calls, so that a test can watch or fail a step while the
// others still run through the library.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"
#include "qelmath_calls/colour_palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qelgrid::viewer {

// What every renderer takes besides its files.
struct GridRenderInput {
  int32_t invert_code = 1;    // 2 reverses the colours
  int32_t equalise_code = 1;  // 2 equalises through the cumulative histogram
  float low = 0, high = 0;
  const std::vector<int32_t>* cumulative_histogram = nullptr;  // 4096 entries
  const kestrine::qelmath::Palette* palette = nullptr;
  int32_t palette_count = 0;
  const kestrine::qelmath::ColourTable* colour_table = nullptr;
};

struct GridLibraryCalls {
  // GRDRDGD of the window, every step-th column and row, into the work grid.
  std::function<int32_t(const std::string& file, const std::string& work_grid,
                        GridIntegerHeader& ihdr, GridRealHeader& dhdr, double x_min, double x_max,
                        double y_min, double y_max, int32_t step)>
      read_window;
  // GRDRDH.
  std::function<int32_t(const std::string& file, GridIntegerHeader& ihdr, GridRealHeader& dhdr)>
      read_header;
  // GRDSTAT: minimum, maximum, mean and standard deviation into DHDR 10 to 13.
  std::function<int32_t(const std::string& file, GridIntegerHeader& ihdr, GridRealHeader& dhdr)>
      statistics;
  // GRDCUMHST with `clip` per cent into the counts and the cumulative table (4096 each).
  std::function<int32_t(const std::string& file, GridIntegerHeader& ihdr, GridRealHeader& dhdr,
                        float clip, std::vector<int32_t>& counts, std::vector<int32_t>& table)>
      cumulative_histogram;
  // GRDDRV: the shading derivative of the work grid.
  std::function<int32_t(const std::string& work_grid, const GridIntegerHeader& ihdr,
                        const GridRealHeader& dhdr, const std::string& shading_file)>
      shading_derivative;
  // GRID_TO_BMP, GRIDCOLTAB_TO_BMP and GRIDSUN_TO_BMP.
  std::function<int32_t(const std::string& grid, const std::string& bitmap,
                        const GridRenderInput& in)>
      render_palette;
  std::function<int32_t(const std::string& grid, const std::string& bitmap,
                        const GridRenderInput& in)>
      render_colour_table;
  std::function<int32_t(const std::string& grid, const std::string& shading,
                        const std::string& bitmap, const GridRenderInput& in,
                        const kestrine::qelmath::SunVector& sun, const std::vector<float>& sines)>
      render_sun;
  // GEO_CELL_INTERPOLATION from the grid file (mode 0) with the stored values (option 1):
  // values as many as the points, -1.0E32 where the grid gives none.
  std::function<int32_t(const std::string& grid, const GridIntegerHeader& ihdr,
                        const GridRealHeader& dhdr, const std::vector<double>& x,
                        const std::vector<double>& y, std::vector<float>& values)>
      cell_values;
  // GRDVALD from the grid file (mode 0) at |count| points, which the three arrays hold; a
  // negative count interpolates the base-10 logarithms.
  std::function<int32_t(const std::string& grid, const GridIntegerHeader& ihdr,
                        const GridRealHeader& dhdr, int32_t count, const double* x, const double* y,
                        float* values)>
      point_values;
};

// The calls through the bound library; a routine that is not bound gives status -1.
GridLibraryCalls library_grid_calls();

}  // namespace qelgrid::viewer
