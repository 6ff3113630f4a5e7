#include "eminv/results/em_section_geometry.h"

#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <cmath>

namespace orvex::eminv {

namespace {

int32_t round_even(double v) { return kestrine::base::round_half_even_to_int32(v); }

bool is_data(float v) { return v > -1e30f; }

// x, elevation, resistivity, conductivity and log10 |resistivity|, little-endian singles.
void write_point(std::ostream& out, float x, float z, float resistivity) {
  const std::array<float, 5> v{x, z, resistivity, 1.0f / resistivity,
                               static_cast<float>(std::log10(std::fabs(resistivity)))};
  for (float f : v) {
    std::array<unsigned char, 4> bytes{};
    std::memcpy(bytes.data(), &f, 4);
    out.write(reinterpret_cast<const char*>(bytes.data()), 4);
  }
}

}  // namespace

void set_vertical_geometry(SectionGeometry& g, float dz, float max_depth, float dtm_min,
                           float dtm_max) {
  g.dz = dz;
  g.ztop = dz * static_cast<float>(round_even(dtm_max / dz));
  if (g.ztop < dtm_max) g.ztop += dz;
  g.zbot = dz * static_cast<float>(round_even((dtm_min - max_depth) / dz));
  g.nz = round_even((g.ztop - g.zbot) / dz + 1);
}

void set_horizontal_geometry(SectionGeometry& g, float dx, float x_min, float x_max) {
  g.dx = dx;
  g.x0 = dx * static_cast<float>(round_even(x_min / dx));
  g.nx = round_even((x_max - g.x0) / dx + 1);
  if (g.x0 + dx * static_cast<float>(g.nx - 1) < x_max) ++g.nx;
  g.x1 = g.x0 + dx * static_cast<float>(g.nx);
}

int32_t section_column(const SectionGeometry& g, float x) {
  // The nearest column: a station on a multiple of the cell width keeps its own column.
  const double c = std::floor((x - g.x0) / g.dx + 0.5) + 1;
  return static_cast<int32_t>(std::clamp(c, 1.0, static_cast<double>(std::max(g.nx, 1))));
}

int32_t section_row(const SectionGeometry& g, float elevation) {
  return round_even((elevation - g.zbot) / g.dz + 1.49999);
}

NearestNeighbourSection::NearestNeighbourSection(const SectionGeometry& g, float max_depth,
                                                 float max_basement)
    : g_(g),
      max_depth_(max_depth),
      max_basement_(max_basement),
      cells_(
          static_cast<std::size_t>(std::max(g.nx, 0)) * static_cast<std::size_t>(std::max(g.nz, 0)),
          em_grid_dummy) {}

void NearestNeighbourSection::copy_column(int32_t from, int32_t first, int32_t last) {
  for (int32_t c = first; c <= last; ++c)
    for (int32_t r = 1; r <= g_.nz; ++r) at(r, c) = at(r, from);
}

void NearestNeighbourSection::add_station(GriddedStation& station) {
  const int32_t c = section_column(g_, station.x);
  int32_t m = 0;
  if (previous_ > 0) {
    if (c - previous_ <= 5) {
      m = round_even((c - previous_ - 1) / 2.0 + previous_);
      copy_column(previous_, previous_ + 1, m);
    } else {
      m = c - 1;
    }
  }
  int32_t first = previous_ > 0 ? m + 1 : 1;
  const int32_t last = c;
  if (last - first > 2) first = last;
  previous_ = c;

  const float e = station.ground;
  station.mask_bottom = e - max_depth_;
  const auto& layers = station.summary->layers;
  const std::size_t count = layers.size();
  float d = 0;
  for (std::size_t k = 1; k <= count; ++k) {
    const auto& layer = layers[k - 1];
    int32_t rt = section_row(g_, d + e);
    int32_t rb = 1;
    if (layer[1] <= 0 || k >= count) {
      if (max_basement_ != 0) {
        d -= max_basement_;
        if (d + e < g_.zbot) {
          station.mask_bottom = g_.zbot;
        } else {
          rb = section_row(g_, d + e);
          station.mask_bottom = d + e;
        }
      }
    } else {
      d -= layer[1];
      if (d + e >= g_.zbot) rb = section_row(g_, d + e);
    }
    if (k == count || rb < 1) rb = 1;
    // A layer without a resistivity leaves its cells at the dummy in every grid.
    const float value = layer[2] > 0 ? layer[2] : em_grid_dummy;
    rt = std::min(rt, g_.nz);
    for (int32_t r = rb; r <= rt; ++r)
      for (int32_t col = first; col <= last; ++col) at(r, col) = value;
    if (rb == 1) break;
  }
}

void NearestNeighbourSection::finish() {
  if (previous_ > 0 && g_.nx - previous_ <= 2) copy_column(previous_, previous_ + 1, g_.nx);
}

void NearestNeighbourSection::to_conductivity(float scale) {
  for (float& v : cells_)
    if (is_data(v)) v = scale / v;
  conductivity_scale_ = scale;
}

void NearestNeighbourSection::to_log_resistivity() {
  for (float& v : cells_)
    if (is_data(v))
      v = static_cast<float>(
          std::log10(std::fabs(conductivity_scale_ > 0 ? conductivity_scale_ / v : v)));
  conductivity_scale_ = 0;
}

void add_curvature_points(std::ostream& out, GriddedStation& s, float max_depth,
                          float max_basement) {
  const auto& layers = s.summary->layers;
  float z = s.ground;
  s.mask_bottom = z - max_depth;
  if (layers.empty()) return;
  // A layer without a resistivity adds no point.
  if (layers[0][2] > 0) write_point(out, s.x, z, layers[0][2]);
  const std::size_t count = layers.size();
  for (std::size_t k = 1; k <= count; ++k) {
    const auto& layer = layers[k - 1];
    if (layer[1] <= 0 || k >= count) {
      if (max_basement != 0)
        z -= max_basement;
      else if (k > 1)
        z -= layers[k - 2][1] / 2;
    } else {
      z -= layer[1] / 2;
    }
    s.mask_bottom = std::max(s.ground - max_depth, z);
    if (layer[2] > 0) write_point(out, s.x, z, layer[2]);
    if (layer[1] > 0) z -= layer[1] / 2;
  }
}

}  // namespace orvex::eminv
