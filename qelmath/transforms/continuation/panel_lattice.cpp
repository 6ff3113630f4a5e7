#include "transforms/continuation/panel_lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridops/grid_point_values.h"
#include "transforms/text_output.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

constexpr int32_t kMaxRuleHalfCount = 9;

// Group codes are three characters wide.
std::string group(int32_t code) { return int_field(code, 3); }

// Ten columns with one decimal, or as wide as the value needs.
std::string coordinate(double v) {
  for (int32_t width = 10; width <= 40; ++width) {
    std::string s = fixed_field(v, width, 1);
    if (s.find('*') == std::string::npos) return s;
  }
  return fixed_field(v, 40, 1);
}

std::string two_digits(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string panel_code(int32_t k) {
  if (k == 0) return "000";
  return (k < 0 ? "M" : "P") + two_digits(std::abs(k));
}

}  // namespace

PanelLattice panel_lattice(float p, int32_t declination_columns, int32_t declination_rows,
                           const GridExtents& g) {
  PanelLattice l;
  const bool given = p >= 3.0f;  // not a number counts as below
  l.d = given ? static_cast<int32_t>((p - 1.0f) * 0.5f)
              : std::min(declination_columns / 10, kMaxRuleHalfCount);
  l.d = std::max(l.d, 1);
  l.sx = (g.x_east - g.x_west) / l.d * 0.5;
  if (given) {
    const double e = (g.y_north - g.y_south) / l.sx * 0.5;
    l.e = e < 1.0e9 ? static_cast<int32_t>(e) : 1000000000;
  } else {
    l.e = std::min(declination_rows / 10, kMaxRuleHalfCount);
  }
  l.e = std::max(l.e, 1);
  l.sy = (g.y_north - g.y_south) / l.e * 0.5;
  l.xc = (g.x_west + g.x_east) * 0.5;
  l.yc = (g.y_south + g.y_north) * 0.5;
  return l;
}

std::string panel_grid_suffix(int32_t i, int32_t j) {
  return "_D" + panel_code(i) + "I" + panel_code(j) + ".grd";
}

bool write_panels_dxf(const std::string& path, const GridExtents& g, const PanelLattice& l) {
  TextOutput out;
  if (!out.create(path)) return false;
  const auto put = [&out](std::initializer_list<std::string> lines) {
    for (const std::string& s : lines) out.line(s);
  };
  put({group(0), "SECTION", group(2), "HEADER", group(9), "$EXTMIN", group(10),
       coordinate(g.x_west), group(20), coordinate(g.y_south), group(9), "$EXTMAX", group(10),
       coordinate(g.x_east), group(20), coordinate(g.y_north), group(0), "ENDSEC"});
  put({group(0), "SECTION", group(2), "ENTITIES"});
  for (int32_t j = -l.e; j <= l.e; ++j)
    for (int32_t i = -l.d; i <= l.d; ++i) {
      const std::string layer =
          "Panel_" + two_digits(l.d + i + 1) + "_" + two_digits(l.e + j + 1) + " ";
      const double xlo = g.x_west + (l.d + i - 0.5) * l.sx, xhi = xlo + l.sx;
      const double ylo = g.y_south + (l.e + j - 0.5) * l.sy, yhi = ylo + l.sy;
      put({group(0), "POLYLINE", group(8), layer, group(66), group(1)});
      const double corners[5][2] = {{xlo, ylo}, {xhi, ylo}, {xhi, yhi}, {xlo, yhi}, {xlo, ylo}};
      for (const auto& c : corners)
        put({group(0), "VERTEX", group(8), layer, group(10), coordinate(c[0]), group(20),
             coordinate(c[1])});
      put({group(0), "SEQEND", group(8), layer});
    }
  for (int32_t j = -l.e; j <= l.e; ++j)
    for (int32_t i = -l.d; i <= l.d; ++i)
      put({group(0), "POINT", group(8), "Eval_points", group(10), coordinate(l.x(i)), group(20),
           coordinate(l.y(j))});
  put({group(0), "ENDSEC", group(0), "EOF"});
  if (out.close()) return true;
  out.discard();
  return false;
}

DirectionGridStatus read_direction_grid(const std::string& path, DirectionGrid& g) {
  ByteFile file;
  if (!file.open(to_path(path), ByteFile::Mode::Read)) return DirectionGridStatus::Missing;
  geosoft::Header h;
  if (!geosoft::read_header(file, h)) return DirectionGridStatus::Short;
  if (h.es_word != 4 || h.sf != 2) return DirectionGridStatus::NotFloat;
  if (h.ne < 1 || h.nv < 1 ||
      !geosoft::file_holds(file, geosoft::HEADER_BYTES, int64_t{h.ne} * 4, h.nv))
    return DirectionGridStatus::Short;
  g.count = static_cast<size_t>(h.ne) * static_cast<size_t>(h.nv);
  g.cells = try_alloc_work<float>(g.count);
  if (!g.cells) return DirectionGridStatus::NoMemory;
  if (!file.read_at(geosoft::HEADER_BYTES, g.cells.get(), g.count * 4))
    return DirectionGridStatus::Short;
  g.ihdr.fill(0);
  g.dhdr.fill(0.0);
  g.ihdr[ih::FORMAT] = GRID_FORMAT_GEOSOFT;
  g.ihdr[ih::ELEMENT_SIZE] = 4;
  g.ihdr[ih::NUMBER_TYPE] = 2;
  g.ihdr[ih::SENSE] = h.kx == 1 ? 1 : -2;
  g.ihdr[ih::NX] = g.ihdr[ih::NX_OUT] = h.ne;
  g.ihdr[ih::NY] = g.ihdr[ih::NY_OUT] = h.nv;
  g.dhdr[dh::OUT_X0] = h.x0;
  g.dhdr[dh::OUT_X1] = h.x0 + (h.ne - 1) * h.de;
  g.dhdr[dh::OUT_Y0] = h.y0;
  g.dhdr[dh::OUT_Y1] = h.y0 + (h.nv - 1) * h.dv;
  g.dhdr[dh::OUT_DX] = h.de;
  g.dhdr[dh::OUT_DY] = h.dv;
  for (int k = 0; k < 6; ++k)
    g.dhdr[static_cast<size_t>(k)] = g.dhdr[static_cast<size_t>(dh::OUT_X0 + k)];
  return DirectionGridStatus::Ok;
}

bool direction_at(const DirectionGrid& g, double x, double y, float& value) {
  const PointGridSource source{true, {}, std::span<const float>(g.cells.get(), g.count)};
  float v = DUMMY_R4;
  const int32_t status = grid_values_at_points(source, g.ihdr, g.dhdr, 1, std::span(&x, 1),
                                               std::span(&y, 1), std::span(&v, 1));
  value = v;
  return status == 0 && v > DUMMY_LIMIT && std::isfinite(v);
}

}  // namespace qel::transforms
