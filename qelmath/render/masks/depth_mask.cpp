#include "render/masks/depth_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/work_memory.h"
#include "gridops/grid_point_values.h"
#include "render/masks/mask_grid_access.h"

namespace qel::render {

namespace {

constexpr float kMarker = -1000.0f;
bool valid(float v) { return std::isfinite(v) && v > -1.0E30f; }

}  // namespace

void close_mask_upward(int32_t mode, const Ihdr& ih, std::span<float> cells) {
  const int32_t nx = std::max(ih[ih::NX], 0), ny = std::max(ih[ih::NY], 0);
  auto cell = [&](int32_t j, int32_t i) -> float& {
    return cells[static_cast<size_t>(i) * nx + j];
  };
  if (mode == 2) {
    for (int32_t i = 0; i < ny; ++i) {
      int32_t first = -1, last = -1;
      for (int32_t j = 0; j < nx; ++j)
        if (valid(cell(j, i))) {
          if (first < 0) first = j;
          last = j;
        }
      if (first < 0 || first == last) continue;
      for (int32_t j = 0; j < first; ++j) cell(j, i) = kMarker;
      for (int32_t j = last + 1; j < nx; ++j) cell(j, i) = kMarker;
    }
  }
  const bool south_first = ih[ih::SENSE] == 1;
  for (int32_t j = 0; j < nx && ny > 0; ++j) {
    double carried = cell(j, south_first ? 0 : ny - 1);
    for (int32_t k = 1; k < ny; ++k) {
      float& v = cell(j, south_first ? k : ny - 1 - k);
      if (mode == 2) {
        // A marker ends the region below it: what lies north of it stays open.
        if (valid(v)) carried = v < -999.0f ? static_cast<double>(DUMMY_R4) : v;
      } else if (carried < -1.0E30 && valid(v)) {
        carried = v;
      }
      v = static_cast<float>(carried);
    }
  }
}

int32_t depth_mask(int32_t mode, const std::string& target, const Ihdr& ih1, const Dhdr& dh1,
                   const std::string& mask, const Ihdr& ih2, const Dhdr& dh2) {
  if (target.empty() || mask.empty()) return -1;
  const bool x_overlap = dh1[dh::X0] < dh2[dh::X1] && dh2[dh::X0] < dh1[dh::X1];
  const bool y_overlap = dh1[dh::Y0] < dh2[dh::Y1] && dh2[dh::Y0] < dh1[dh::Y1];
  if (!x_overlap || (mode == 0 && !y_overlap)) return -1;
  const int32_t nx1 = ih1[ih::NX], ny1 = ih1[ih::NY];
  const size_t mask_cells =
      static_cast<size_t>(std::max(ih2[ih::NX], 0)) * static_cast<size_t>(std::max(ih2[ih::NY], 0));
  const size_t target_cells =
      static_cast<size_t>(std::max(nx1, 0)) * static_cast<size_t>(std::max(ny1, 0));
  ByteFile mask_file, grid;
  if (!open_mask_grid(to_path(mask), ByteFile::Mode::Read, ih2, mask_file) ||
      !open_mask_grid(to_path(target), ByteFile::Mode::Update, ih1, grid))
    return -1;
  auto mask_values = try_alloc_work<float>(mask_cells);
  auto cells = try_alloc_work<float>(target_cells);
  if (!mask_values || !cells || !mask_file.read_at(512, mask_values.get(), mask_cells * 4) ||
      !grid.read_at(512, cells.get(), target_cells * 4))
    return -1;
  mask_file.close();
  close_mask_upward(mode, ih2, {mask_values.get(), mask_cells});

  const DummyBand dummies(dh1[dh::DUMMY]);
  auto cell = [&](int32_t j, int32_t i) -> float& {
    return cells[static_cast<size_t>(i) * nx1 + j];
  };
  const size_t n = static_cast<size_t>(ny1);
  std::vector<double> x(n), y(n);
  std::vector<float> sampled(n);
  const PointGridSource source{true, mask, {mask_values.get(), mask_cells}};
  int32_t status = 0;
  bool changed = false;
  for (int32_t c = 0; c < nx1; ++c) {
    // Top of the data: the y of the column's northernmost valid cell.
    double top = -1.0E32;
    for (int32_t i = 0; i < ny1; ++i) {
      if (!valid(cell(c, i))) continue;
      const double yi =
          ih1[ih::SENSE] == 1 ? dh1[dh::Y0] + dh1[dh::DY] * i : dh1[dh::Y1] - dh1[dh::DY] * i;
      top = std::max(top, yi);
    }
    if (!(top > -1.0E30)) continue;
    for (int32_t i = 0; i < ny1; ++i) {
      const size_t k = static_cast<size_t>(i);
      x[k] = mask_cell_x(dh1, c);
      y[k] = mask_row_y(ih1, dh1, ny1, i) - (mode == 0 ? 0.0 : top);
      // Cells above the mask's north edge are sampled on that edge.
      if (y[k] > dh2[dh::Y1]) y[k] = dh2[dh::Y1];
    }
    status = grid_values_at_points(source, ih2, dh2, ny1, x, y, sampled);
    if (status != 0) continue;
    for (int32_t i = 0; i < ny1; ++i) {
      float& v = cell(c, i);
      if (dummies.strictly_dummy(sampled[static_cast<size_t>(i)]) && dummies.strictly_value(v)) {
        v = static_cast<float>(dh1[dh::DUMMY]);
        changed = true;
      }
    }
  }
  if (changed && !grid.write_at(512, cells.get(), target_cells * 4)) return -1;
  return status;
}

}  // namespace qel::render
