// The numerical library's routines as the viewer's loading calls them: window read into
// the work grid, header, statistics, cumulative histogram, shading derivative and the
// three renderers. One record of calls, so that a test can watch or fail a step while the
// others still run through the library.
#pragma once

#include "qelgrid/viewer/read_increment.h"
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
};

// The calls through the bound library; a routine that is not bound gives status -1.
GridLibraryCalls library_grid_calls();

}  // namespace qelgrid::viewer
