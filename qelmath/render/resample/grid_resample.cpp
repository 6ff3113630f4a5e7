#include "render/resample/grid_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridops/grid_point_values.h"
#include "render/resample/grid_subset.h"

namespace qel::render {

namespace {

// Cells of the new size that fit in the block; 0 when none (or too many to count).
int32_t resampled_count(int32_t cells, double old_size, double new_size) {
  if (new_size == old_size) return cells;
  const double n = std::trunc(cells * old_size / new_size);
  return n >= 1.0 && n <= 2147483647.0 ? static_cast<int32_t>(n) : 0;
}

}  // namespace

int32_t grid_resample(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
                      const std::string& outfile, GridWindow& w, double dxnew, double dynew) {
  if (infile.empty() || outfile.empty()) return -1;
  // The output's size is undefined for such cells; refuse before anything is read.
  if (!(dxnew > 0.0) || !(dynew > 0.0) || !std::isfinite(dxnew) || !std::isfinite(dynew)) return -1;
  WorkGridInput in;
  if (!in.open(to_path(infile), ih[ih::NX_OUT], ih[ih::NY_OUT], ih[ih::SENSE])) return -1;
  if (same_file(to_path(infile), to_path(outfile))) return -1;
  GridBlock block;
  if (select_block(in, dh, w, block) != 0) return -1;
  const int32_t ne = resampled_count(block.columns(), dh[dh::DX], dxnew);
  const int32_t nv = resampled_count(block.rows(), dh[dh::DY], dynew);
  if (ne < 1 || nv < 1) return -1;
  const bool copy = dxnew == dh[dh::DX] && dynew == dh[dh::DY];
  const double x0 = dh[dh::X0] + (block.c1 - 1) * dh[dh::DX];
  const double y0 = dh[dh::Y0] + (block.r1 - 1) * dh[dh::DY];

  NewGridFile out;
  if (!out.create(to_path(outfile))) return -1;
  OutputStatistics stats(dh[dh::DUMMY]);
  if (!write_output_header(out.file(), ne, nv, ih[ih::SENSE], dxnew, dynew, x0, y0)) return -1;
  int32_t status = 0;
  if (copy) {
    if (!copy_block(in, block, out.file(), stats)) return -1;
  } else {
    in.file.close();
    std::vector<double> x(static_cast<size_t>(ne)), y(static_cast<size_t>(ne));
    std::vector<float> row(static_cast<size_t>(ne));
    for (int32_t k = 0; k < ne; ++k) x[static_cast<size_t>(k)] = x0 + k * dxnew;
    const PointGridSource source{false, infile, {}};
    for (int32_t r = 1; r <= nv; ++r) {
      std::fill(y.begin(), y.end(), y0 + (r - 1) * dynew);
      status = grid_values_at_points(source, ih, dh, ne, x, y, row);
      const int64_t at = geosoft::HEADER_BYTES + stored_row(ih[ih::SENSE], nv, r) * ne * 4;
      if (!out.file().write_at(at, row.data(), row.size() * 4)) return -1;
      stats.add(row);
    }
  }
  if (!stats.write(out.file())) return -1;
  out.keep();
  return status;
}

}  // namespace qel::render
