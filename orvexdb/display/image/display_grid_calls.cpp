#include "display/image/display_grid_calls.h"

#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace orvex::display {
namespace {

using kestrine::qelmath::text_arg;

constexpr int32_t palette_rows = kestrine::qelmath::renderer_palette_rows;

// The routine `pick` selects from the bound table; throws when it cannot be had.
template <typename Pick>
auto routine(Pick pick, const char* name) {
  if (!util::load_qelmath()) throw std::runtime_error("The numerical library is not available.");
  const auto r = pick(kestrine::qelmath::qelmath_calls());
  if (!r) throw std::runtime_error(std::string("The numerical library has no ") + name + ".");
  return r;
}
#define QEL_ROUTINE(name) routine([](const auto& calls) { return calls.name; }, #name)

std::vector<int32_t> palette_columns(const Palette* palette) {
  return palette ? kestrine::qelmath::palette_columns(*palette)
                 : std::vector<int32_t>(3 * palette_rows, 0);
}

int32_t colour_count(const RenderColours& c) {
  return c.palette ? static_cast<int32_t>(std::min<size_t>(c.palette->size(), palette_rows)) : 0;
}

void check_table(const RenderColours& c) {
  if (c.table.size() < 4096) throw std::invalid_argument("The equalisation table is too short.");
}

}  // namespace

int32_t read_grid_header(const std::string& file, GridHeader& h, GridText& text) {
  const auto grdrdh = QEL_ROUTINE(GRDRDH);
  if (text.size() < static_cast<size_t>(grid_text_line_bytes) * grid_text_lines)
    text = make_grid_text();
  const auto name = text_arg(file);
  int32_t status = -1;
  grdrdh(name.data, name.length, h.ihdr.data(), h.dhdr.data(), reinterpret_cast<char*>(text.data()),
         grid_text_line_bytes, &status);
  return status;
}

int32_t read_grid_window(const std::string& file, const std::string& out, GridHeader& h,
                         double x_min, double x_max, int32_t step_x, double y_min, double y_max,
                         int32_t step_y) {
  const auto grdrdgd = QEL_ROUTINE(GRDRDGD);
  const auto in_name = text_arg(file);
  const auto out_name = text_arg(out);
  int32_t status = -1;
  grdrdgd(in_name.data, in_name.length, out_name.data, out_name.length, h.ihdr.data(),
          h.dhdr.data(), &x_min, &x_max, &step_x, &y_min, &y_max, &step_y, &status);
  return status;
}

int32_t grid_statistics(const std::string& file, GridHeader& h) {
  const auto grdstat = QEL_ROUTINE(GRDSTAT);
  const auto name = text_arg(file);
  float mn = 0, mx = 0, mean = 0, sd = 0;
  int32_t valid = 0, dummies = 0, status = -1;
  grdstat(name.data, name.length, h.ihdr.data(), h.dhdr.data(), &mn, &mx, &mean, &sd, &valid,
          &dummies, &status);
  return status;
}

int32_t grid_histogram(const std::string& file, GridHeader& h, float fraction,
                       std::span<int32_t> counts) {
  if (counts.size() < 4096) throw std::invalid_argument("The histogram counts are too short.");
  const auto grdhst = QEL_ROUTINE(GRDHST);
  const auto name = text_arg(file);
  int32_t status = -1;
  grdhst(name.data, name.length, h.ihdr.data(), h.dhdr.data(), &fraction, counts.data(), &status);
  return status;
}

int32_t render_grid(const std::string& grid, const std::string& bitmap, const RenderColours& c) {
  check_table(c);
  const auto render = QEL_ROUTINE(GRID_TO_BMP);
  const auto g = text_arg(grid), b = text_arg(bitmap);
  const auto pal = palette_columns(c.palette);
  const int32_t dummy_colour = 0, invert = 0, npal = colour_count(c), bits = 24, zero = 0;
  float zmin = c.range_min, zmax = c.range_max;
  int32_t status = -1;
  render(g.data, g.length, b.data, b.length, &dummy_colour, &invert, &c.scaling, &zmin, &zmax,
         c.table.data(), &npal, pal.data(), &bits, &zero, &zero, &status);
  return status;
}

int32_t render_grid_with_table(const std::string& grid, const std::string& bitmap,
                               const RenderColours& c) {
  check_table(c);
  const auto render = QEL_ROUTINE(GRIDCOLTAB_TO_BMP);
  const auto g = text_arg(grid), b = text_arg(bitmap);
  const auto pal = palette_columns(c.palette);
  const imagefiles::ColourTable none;
  const imagefiles::ColourTable& table = c.colour_table ? *c.colour_table : none;
  const int32_t dummy_colour = 0, invert = 0, npal = colour_count(c), zero = 0;
  float zmin = c.range_min, zmax = c.range_max;
  int32_t status = -1;
  render(g.data, g.length, b.data, b.length, &dummy_colour, &invert, &c.scaling, &zmin, &zmax,
         c.table.data(), &npal, pal.data(), &table.count, table.values.data(), &zero, &zero,
         &status);
  return status;
}

int32_t render_grid_with_sun(const std::string& grid, const std::string& shade,
                             const std::string& bitmap, const RenderColours& c,
                             const SunVector& sun) {
  check_table(c);
  const auto render = QEL_ROUTINE(GRIDSUN_TO_BMP);
  const auto g = text_arg(grid), s = text_arg(shade), b = text_arg(bitmap);
  const auto pal = palette_columns(c.palette);
  const imagefiles::ColourTable none;
  const imagefiles::ColourTable& table = c.colour_table ? *c.colour_table : none;
  const int32_t dummy_colour = 0, invert = 0, npal = colour_count(c), bits = 24, zero = 0;
  float zmin = c.range_min, zmax = c.range_max;
  const std::vector<float> tilt(64, 0.0f);
  std::vector<int32_t> spare(44, 0);  // 22 64-bit entries of zeros
  int32_t status = -1;
  render(g.data, g.length, s.data, s.length, b.data, b.length, &dummy_colour, &invert, &c.scaling,
         &zmin, &zmax, c.table.data(), &npal, pal.data(), &table.count, table.values.data(), &sun.x,
         &sun.y, &sun.z, &sun.c180, &sun.contrast, tilt.data(), &bits, &zero, spare.data(),
         &status);
  return status;
}

}  // namespace orvex::display
