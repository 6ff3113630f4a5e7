#include "numerics/rotated_grid_write.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gridio/file_names.h"

namespace qel {

namespace {

// Removes the temporary grid when the write ends, whichever way it ends.
class TemporaryGrid {
 public:
  explicit TemporaryGrid(std::filesystem::path p) : path_(std::move(p)) {}
  ~TemporaryGrid() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  TemporaryGrid(const TemporaryGrid&) = delete;
  TemporaryGrid& operator=(const TemporaryGrid&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

FrameBox clip_to_footprint(const FrameBox& data, const MapGrid& grid, float sin_phi,
                           float cos_phi) {
  constexpr double kMargin = 2.0;
  double umin = 1e300, umax = -1e300, vmin = 1e300, vmax = -1e300;
  for (int32_t ci : {0, grid.nx - 1})
    for (int32_t cj : {0, grid.ny - 1}) {
      const double x = ci * grid.dx, y = cj * grid.dy;
      const double u = (cos_phi * x + sin_phi * y) / grid.dx;
      const double v = (-sin_phi * x + cos_phi * y) / grid.dy;
      umin = std::min(umin, u), umax = std::max(umax, u);
      vmin = std::min(vmin, v), vmax = std::max(vmax, v);
    }
  return {std::max(data.umin, umin - kMargin), std::min(data.umax, umax + kMargin),
          std::max(data.vmin, vmin - kMargin), std::min(data.vmax, vmax + kMargin)};
}

int32_t write_rotated_grid(const std::string& name, std::span<const float> values,
                           const RotatedGrid& frame, const MapGrid& grid, float dummy,
                           int32_t transform, ValueRange& range) {
  range = {1.0e32f, -1.0e32f};
  const auto made = temp_file_name("", "~mincrt");
  if (!made) return -1;
  const TemporaryGrid temp(*made);

  // The working grid in its own cell frame, values as solved.
  GridPlacement placement{frame.nx, frame.ny, 0.0, 0.0, 1.0, 1.0};
  ValueRange working{};
  const int32_t written = write_real_grid(temp.path().string(), SOURCE_ROWS_SOUTH_FIRST, values,
                                          placement, 1, dummy, 1, 0.0f, working);
  if (written != 0) return written;

  const OutputLattice lattice{grid.dx, grid.dy, grid.x0, grid.y0, grid.nx, grid.ny, grid.roworder};
  const RotationFrame rotation{frame.phi, grid.x0, grid.y0, -frame.xo, -frame.yo, grid.dx, grid.dy};
  const float zmin = back_transform(working.zmin, transform);
  const float zmax = back_transform(working.zmax, transform);
  const int32_t status = rotate_grid(temp.path().string(), name, InputSpacing{1.0, 1.0, 0.0, 0.0},
                                     lattice, rotation, transform, zmin, zmax);
  if (status == 0) range = {zmin, zmax};
  return status;
}

}  // namespace qel
