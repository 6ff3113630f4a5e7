#include "render/masks/grid_value_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/dummy_values.h"
#include "common/work_memory.h"
#include "gridops/grid_point_values.h"
#include "render/masks/mask_grid_access.h"
#include "render/work_grid_access.h"

namespace qel::render {

MaskOperation::MaskOperation(int32_t op, double dummy, double lower, double upper)
    : op_(op), lower_(lower), upper_(upper), dummy_(dummy), tolerance_(dummy_tolerance(dummy)) {}

bool MaskOperation::removes(float z) const {
  const double gap = std::fabs(static_cast<double>(z) - dummy_);
  const bool is_dummy = !std::isfinite(z) || gap < tolerance_;
  const bool is_value = std::isfinite(z) && gap > tolerance_;
  switch (op_) {
    case 1:
      return is_value;
    case 2:
      return is_dummy || z < lower_;
    case 3:
      return is_dummy || z > upper_;
    default:
      return is_dummy;
  }
}

int32_t grid_value_mask(int32_t op, const std::string& target, const Ihdr& ih1, const Dhdr& dh1,
                        const std::string& mask, const Ihdr& ih2, const Dhdr& dh2) {
  if (target.empty() || mask.empty()) return -1;
  if (!(dh1[dh::X0] < dh2[dh::X1] && dh2[dh::X0] < dh1[dh::X1] && dh1[dh::Y0] < dh2[dh::Y1] &&
        dh2[dh::Y0] < dh1[dh::Y1]))
    return -1;
  const MaskOperation operation(op, dh1[dh::DUMMY], dh2[dh::HIST_LO], dh2[dh::HIST_HI]);
  const int32_t nx1 = ih1[ih::NX], ny1 = ih1[ih::NY];
  const size_t mask_cells =
      static_cast<size_t>(std::max(ih2[ih::NX], 0)) * static_cast<size_t>(std::max(ih2[ih::NY], 0));
  ByteFile mask_file, grid;
  if (!open_mask_grid(to_path(mask), ByteFile::Mode::Read, ih2, mask_file) ||
      !open_mask_grid(to_path(target), ByteFile::Mode::Update, ih1, grid))
    return -1;
  auto mask_values = try_alloc_work<float>(mask_cells);
  if (!mask_values || !mask_file.read_at(512, mask_values.get(), mask_cells * 4)) return -1;
  mask_file.close();

  const size_t n = static_cast<size_t>(nx1);
  std::vector<float> row(n), sampled(n);
  std::vector<double> x(n), y(n);
  for (int32_t j = 0; j < nx1; ++j) x[static_cast<size_t>(j)] = mask_cell_x(dh1, j);
  const PointGridSource source{true, mask, {mask_values.get(), mask_cells}};
  int32_t status = 0;
  for (int32_t i = 0; i < ny1; ++i) {
    const int64_t at = mask_row_offset(nx1, i);
    if (!grid.read_at(at, row.data(), n * 4)) return -1;
    const double row_y = mask_row_y(ih1, dh1, ny1, i);
    bool changed = false;
    if (dh2[dh::Y0] <= row_y && row_y <= dh2[dh::Y1]) {
      std::fill(y.begin(), y.end(), row_y);
      std::fill(sampled.begin(), sampled.end(), DUMMY_R4);
      status = grid_values_at_points(source, ih2, dh2, nx1, x, y, sampled);
      if (status == 0) {
        for (size_t j = 0; j < n; ++j)
          if (operation.removes(sampled[j])) {
            row[j] = static_cast<float>(dh1[dh::DUMMY]);
            changed = true;
          }
      }
    } else if (op != 1) {
      // Beyond the mask grid's rows there is no mask value at all.
      std::fill(row.begin(), row.end(), static_cast<float>(dh1[dh::DUMMY]));
      changed = true;
    }
    if (changed && !grid.write_at(at, row.data(), n * 4)) return -1;
  }
  return status;
}

}  // namespace qel::render
