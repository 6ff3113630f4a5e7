// The geometry of a vertical section grid of a line's layered models and the
// nearest-neighbour fill of its columns. Row 1 lies at zbot, column 1 at x0; cells are
// stored row by row from the bottom row, each row from the left column.
#pragma once

#include "eminv/results/em_line_results.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace orvex::eminv {

inline constexpr float em_grid_dummy = -1e32f;

struct SectionGeometry {
  float x0 = 0, dx = 0, x1 = 0;
  int32_t nx = 0;
  float zbot = 0, ztop = 0, dz = 0;
  int32_t nz = 0;
};

// ztop, zbot and nz from the cell height, the depth limit and the ground range.
void set_vertical_geometry(SectionGeometry& g, float dz, float max_depth, float dtm_min,
                           float dtm_max);
// x0, nx and x1 from the cell width and the axis range.
void set_horizontal_geometry(SectionGeometry& g, float dx, float x_min, float x_max);

// The nearest column (1 .. nx) of an x.
int32_t section_column(const SectionGeometry& g, float x);
// The row of an elevation: on a row it maps to that row, just above it to the next.
int32_t section_row(const SectionGeometry& g, float elevation);

// One gridded station of an axis pass.
struct GriddedStation {
  float x = 0;
  // Its ground, or 0 when it has none.
  float ground = 0;
  // The lower edge of the mask under it.
  float mask_bottom = 0;
  const EmStationSummary* summary = nullptr;
};

// Writes the minimum-curvature points of a station's layers (five little-endian singles
// each: x, elevation, resistivity, conductivity, log10 |resistivity|) and sets its mask
// bottom. A layer without a resistivity adds no point.
void add_curvature_points(std::ostream& out, GriddedStation& s, float max_depth,
                          float max_basement);

class NearestNeighbourSection {
 public:
  NearestNeighbourSection(const SectionGeometry& g, float max_depth, float max_basement);
  // Adds the station's layers to the grid and sets its mask bottom.
  void add_station(GriddedStation& station);
  // Fills the right edge after the last station.
  void finish();
  // Every data cell v becomes scale / v (conductivity), or the log10 of what the grid
  // stood for.
  void to_conductivity(float scale);
  void to_log_resistivity();

  const std::vector<float>& cells() const { return cells_; }
  float cell(int32_t row, int32_t column) const {
    return cells_[static_cast<std::size_t>((row - 1) * g_.nx + column - 1)];
  }

 private:
  float& at(int32_t row, int32_t column) {
    return cells_[static_cast<std::size_t>((row - 1) * g_.nx + column - 1)];
  }
  void copy_column(int32_t from, int32_t first, int32_t last);

  SectionGeometry g_;
  float max_depth_, max_basement_;
  std::vector<float> cells_;
  int32_t previous_ = 0;
  // The factor a conductivity pass used: the log of a cell is of scale_ / v then.
  float conductivity_scale_ = 0;
};

}  // namespace orvex::eminv
