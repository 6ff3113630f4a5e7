#include "qelgrid/viewer/display/grid_library_calls.h"

#include "qelgrid/viewer/display/grid_header_read.h"

#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>

namespace qelgrid::viewer {

namespace {

using kestrine::qelmath::qelmath_calls;
using kestrine::qelmath::text_arg;

constexpr int32_t kUnbound = -1;
constexpr float kNoValue = -1.0e32f;
// Dummy cells are drawn white.
constexpr int32_t kDummyWhite = 0;

std::vector<int32_t> renderer_palette(const GridRenderInput& in) {
  return in.palette ? kestrine::qelmath::palette_columns(*in.palette)
                    : std::vector<int32_t>(3 * kestrine::qelmath::renderer_palette_rows, 0);
}

const kestrine::qelmath::ColourTable& renderer_table(const GridRenderInput& in) {
  static const kestrine::qelmath::ColourTable none;
  return in.colour_table ? *in.colour_table : none;
}

std::vector<int32_t> renderer_histogram(const GridRenderInput& in) {
  std::vector<int32_t> table(4096, 0);
  if (in.cumulative_histogram)
    std::copy_n(in.cumulative_histogram->begin(),
                std::min<size_t>(in.cumulative_histogram->size(), table.size()), table.begin());
  return table;
}

}  // namespace

GridLibraryCalls library_grid_calls() {
  GridLibraryCalls c;
  c.read_window = [](const std::string& file, const std::string& work_grid, GridIntegerHeader& ihdr,
                     GridRealHeader& dhdr, double x_min, double x_max, double y_min, double y_max,
                     int32_t step) {
    const auto f = qelmath_calls().GRDRDGD;
    if (!f) return kUnbound;
    const auto in = text_arg(file), out = text_arg(work_grid);
    int32_t x_step = step, y_step = step, status = kUnbound;
    f(in.data, in.length, out.data, out.length, ihdr.data(), dhdr.data(), &x_min, &x_max, &x_step,
      &y_min, &y_max, &y_step, &status);
    return status;
  };
  c.read_header = read_grid_header;
  c.statistics = [](const std::string& file, GridIntegerHeader& ihdr, GridRealHeader& dhdr) {
    const auto f = qelmath_calls().GRDSTAT;
    if (!f) return kUnbound;
    const auto name = text_arg(file);
    float mn = 0, mx = 0, mean = 0, sd = 0;
    int32_t valid = 0, dummies = 0, status = kUnbound;
    f(name.data, name.length, ihdr.data(), dhdr.data(), &mn, &mx, &mean, &sd, &valid, &dummies,
      &status);
    return status;
  };
  c.cumulative_histogram = [](const std::string& file, GridIntegerHeader& ihdr,
                              GridRealHeader& dhdr, float clip, std::vector<int32_t>& counts,
                              std::vector<int32_t>& table) {
    const auto f = qelmath_calls().GRDCUMHST;
    if (!f) return kUnbound;
    counts.assign(4096, 0);
    table.assign(4096, 0);
    const auto name = text_arg(file);
    int32_t status = kUnbound;
    f(name.data, name.length, ihdr.data(), dhdr.data(), &clip, counts.data(), table.data(),
      &status);
    return status;
  };
  c.shading_derivative = [](const std::string& work_grid, const GridIntegerHeader& ihdr,
                            const GridRealHeader& dhdr, const std::string& shading_file) {
    const auto f = qelmath_calls().GRDDRV;
    if (!f) return kUnbound;
    const auto in = text_arg(work_grid), out = text_arg(shading_file);
    int32_t status = kUnbound;
    f(in.data, in.length, ihdr.data(), dhdr.data(), out.data, out.length, &status);
    return status;
  };
  c.render_palette = [](const std::string& grid, const std::string& bitmap,
                        const GridRenderInput& in) {
    const auto f = qelmath_calls().GRID_TO_BMP;
    if (!f) return kUnbound;
    const auto g = text_arg(grid), b = text_arg(bitmap);
    const auto pal = renderer_palette(in);
    const auto hist = renderer_histogram(in);
    const int32_t bits = 24, epsg = 0, spare = 0;
    float low = in.low, high = in.high;
    int32_t status = kUnbound;
    f(g.data, g.length, b.data, b.length, &kDummyWhite, &in.invert_code, &in.equalise_code, &low,
      &high, hist.data(), &in.palette_count, pal.data(), &bits, &epsg, &spare, &status);
    return status;
  };
  c.render_colour_table = [](const std::string& grid, const std::string& bitmap,
                             const GridRenderInput& in) {
    const auto f = qelmath_calls().GRIDCOLTAB_TO_BMP;
    if (!f) return kUnbound;
    const auto g = text_arg(grid), b = text_arg(bitmap);
    const auto pal = renderer_palette(in);
    const auto hist = renderer_histogram(in);
    const auto& table = renderer_table(in);
    const int32_t epsg = 0, spare = 0;
    float low = in.low, high = in.high;
    int32_t status = kUnbound;
    f(g.data, g.length, b.data, b.length, &kDummyWhite, &in.invert_code, &in.equalise_code, &low,
      &high, hist.data(), &in.palette_count, pal.data(), &table.count, table.values.data(), &epsg,
      &spare, &status);
    return status;
  };
  c.render_sun = [](const std::string& grid, const std::string& shading, const std::string& bitmap,
                    const GridRenderInput& in, const kestrine::qelmath::SunVector& sun,
                    const std::vector<float>& sines) {
    const auto f = qelmath_calls().GRIDSUN_TO_BMP;
    if (!f) return kUnbound;
    const auto g = text_arg(grid), s = text_arg(shading), b = text_arg(bitmap);
    const auto pal = renderer_palette(in);
    const auto hist = renderer_histogram(in);
    const auto& table = renderer_table(in);
    const int32_t bits = 24, epsg = 0;
    std::vector<int32_t> spare(44, 0);
    float low = in.low, high = in.high;
    int32_t status = kUnbound;
    f(g.data, g.length, s.data, s.length, b.data, b.length, &kDummyWhite, &in.invert_code,
      &in.equalise_code, &low, &high, hist.data(), &in.palette_count, pal.data(), &table.count,
      table.values.data(), &sun.x, &sun.y, &sun.z, &sun.c180, &sun.contrast, sines.data(), &bits,
      &epsg, spare.data(), &status);
    return status;
  };
  c.cell_values = [](const std::string& grid, const GridIntegerHeader& ihdr,
                     const GridRealHeader& dhdr, const std::vector<double>& x,
                     const std::vector<double>& y, std::vector<float>& values) {
    values.assign(x.size(), kNoValue);
    const auto f = qelmath_calls().GEO_CELL_INTERPOLATION;
    if (!f || y.size() != x.size()) return kUnbound;
    const auto g = text_arg(grid);
    const int32_t from_file = 0;
    int32_t stored_values = 1;
    const auto n = static_cast<int32_t>(x.size());
    const float no_grid = 0;
    int32_t status = kUnbound;
    f(&from_file, g.data, g.length, ihdr.data(), dhdr.data(), &no_grid, &stored_values, &n,
      x.data(), y.data(), values.data(), &status);
    return status;
  };
  c.point_values = [](const std::string& grid, const GridIntegerHeader& ihdr,
                      const GridRealHeader& dhdr, int32_t count, const double* x, const double* y,
                      float* values) {
    const auto f = qelmath_calls().GRDVALD;
    if (!f) return kUnbound;
    const auto g = text_arg(grid);
    const int32_t from_file = 0;
    const float no_grid = 0;
    int32_t status = kUnbound;
    f(&from_file, g.data, g.length, ihdr.data(), dhdr.data(), &no_grid, &count, x, y, values,
      &status);
    return status;
  };
  return c;
}

}  // namespace qelgrid::viewer
