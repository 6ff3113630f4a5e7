// The panel lattice of the variable-direction transforms: panel centres over the grid,
// the field direction at each centre from the inclination and declination grids beside
// the output, the panel grid names and the DXF drawing of the lattice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/grid_header.h"

namespace qel::transforms {

struct GridExtents {
  double x_west = 0, x_east = 0, y_south = 0, y_north = 0;
};

// Panels i = -d..d (west to east) and j = -e..e (south to north), centred at
// (xc + i sx, yc + j sy); the outermost centres lie on the grid's edges.
struct PanelLattice {
  int32_t d = 1, e = 1;
  double sx = 0, sy = 0;
  double xc = 0, yc = 0;
  int32_t columns() const { return 2 * d + 1; }
  int32_t rows() const { return 2 * e + 1; }
  int32_t count() const { return columns() * rows(); }
  double x(int32_t i) const { return xc + i * sx; }
  double y(int32_t j) const { return yc + j * sy; }
};

// From the panel count `p` (3 or more: p panels across, made odd) or, failing that, from
// the declination grid's size.
PanelLattice panel_lattice(float p, int32_t declination_columns, int32_t declination_rows,
                           const GridExtents& g);

// Half-counts the two-digit names hold.
inline constexpr int32_t kMaxPanelHalfCount = 49;

// "_D000I000.grd", "_DM02IP01.grd", ...
std::string panel_grid_suffix(int32_t i, int32_t j);

// The lattice drawing: extents, one outline and one evaluation point per panel.
bool write_panels_dxf(const std::string& path, const GridExtents& g, const PanelLattice& l);

// An inclination or declination grid held in memory.
struct DirectionGrid {
  Ihdr ihdr{};
  Dhdr dhdr{};
  std::unique_ptr<float[]> cells;
  size_t count = 0;
  int32_t columns() const { return ihdr[ih::NX_OUT]; }
  int32_t rows() const { return ihdr[ih::NY_OUT]; }
};

enum class DirectionGridStatus { Ok, Missing, NotFloat, Short, NoMemory };

// Reads a Geosoft grid of 4-byte reals whole, checking its kind and size first.
DirectionGridStatus read_direction_grid(const std::string& path, DirectionGrid& g);

// The grid's value at a point by the local quadratic rule; false where it has none.
bool direction_at(const DirectionGrid& g, double x, double y, float& value);

}  // namespace qel::transforms
