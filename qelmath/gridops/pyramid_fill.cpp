#include "gridops/pyramid_fill.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridops/cell_interpolation.h"
#include "gridops/pyramid_levels.h"

namespace qel {

namespace {

using pyramid::Level;

bool valid_request(const PyramidFillRequest& q) {
  const int32_t inx = q.ihdr[ih::NX], iny = q.ihdr[ih::NY];
  if (inx < 1 || iny < 1 || q.ioff < 0 || q.joff < 0) return false;
  if (q.ioff > q.nx - inx || q.joff > q.ny - iny) return false;
  if (q.in_memory && q.values.size() < static_cast<size_t>(q.nx) * static_cast<size_t>(q.ny))
    return false;
  // Written back in place, the working grid must be the input grid cell for cell.
  if (q.out_file.empty() && (inx != q.nx || iny != q.ny || q.ioff != 0 || q.joff != 0))
    return false;
  return true;
}

// The levels' geometry: the working grid's origin, cell sizes doubling with each level.
std::vector<std::unique_ptr<Level>> make_levels(const PyramidFillRequest& q) {
  Dhdr d = q.dhdr;
  d[dh::X0] = q.dhdr[dh::X0] - q.ioff * q.dhdr[dh::DX];
  d[dh::Y0] = q.dhdr[dh::Y0] - q.joff * q.dhdr[dh::DY];
  std::vector<std::unique_ptr<Level>> levels;
  double scale = 1.0;
  for (const auto& [nx, ny] : pyramid::level_sizes(q.nx, q.ny)) {
    d[dh::DX] = q.dhdr[dh::DX] * scale;
    d[dh::DY] = q.dhdr[dh::DY] * scale;
    d[dh::X1] = d[dh::X0] + (nx - 1) * d[dh::DX];
    d[dh::Y1] = d[dh::Y0] + (ny - 1) * d[dh::DY];
    levels.push_back(std::make_unique<Level>(nx, ny, q.ihdr, d));
    scale *= 2.0;
  }
  return levels;
}

// Where the filled working grid goes: a new grid, or the input's own data area under its
// unchanged header. Staged, so the target changes only when the whole grid is written.
class FillOutput {
 public:
  bool open(const PyramidFillRequest& q, ByteFile& input, const Level& level0) {
    nx_ = q.nx, ny_ = q.ny;
    sense_ = q.ihdr[ih::SENSE] == 1 ? 1 : -2;
    if (q.out_file.empty()) {
      geosoft::HeaderBytes head;
      return input.read_at(0, head.data(), head.size()) && out_.create(to_path(q.grid_file)) &&
             out_.file().write_at(0, head.data(), head.size());
    }
    geosoft::Header h;
    h.es = 4, h.sf = 2, h.ne = q.nx, h.nv = q.ny, h.kx = sense_;
    h.x0 = level0.dhdr()[dh::X0], h.y0 = level0.dhdr()[dh::Y0];
    h.de = level0.dhdr()[dh::DX], h.dv = level0.dhdr()[dh::DY];
    h.zbase = 0.0, h.zmult = 1.0, h.prcs = 0;
    h.zmin = q.zmin, h.zmax = q.zmax;
    return out_.create(to_path(q.out_file)) && geosoft::write_header(out_.file(), h);
  }
  bool write_row(int32_t j, std::span<const float> row) {
    const int64_t at =
        geosoft::element_position(sense_, geosoft::HEADER_BYTES, 4, nx_, ny_, j + 1, 1) - 1;
    return out_.file().write_at(at, row.data(), static_cast<size_t>(nx_) * 4);
  }
  bool commit() { return out_.commit(); }

 private:
  StagedGridFile out_;
  int32_t nx_ = 0, ny_ = 0, sense_ = 1;
};

}  // namespace

PyramidFillResult grid_pyramid_fill(const PyramidFillRequest& q) {
  PyramidFillResult result;
  result.status = pyramid_status::kRefused;
  if (q.nx < 4 || q.ny < 4 || !valid_request(q)) return result;
  const int32_t inx = q.ihdr[ih::NX], iny = q.ihdr[ih::NY];
  const int32_t sense = q.ihdr[ih::SENSE] == 1 ? 1 : -2;
  const auto nx = static_cast<size_t>(q.nx);

  ByteFile input;
  if (!q.in_memory || q.out_file.empty()) {
    if (q.ihdr[ih::ELEMENT_SIZE] != 4 || !input.open(to_path(q.grid_file), ByteFile::Mode::Read))
      return result;
    if (input.size() < geosoft::HEADER_BYTES + int64_t{4} * inx * iny) return result;
  }

  // Row j of the working grid: the input's row j - joff at columns ioff on, dummies round it.
  auto input_row = [&](int32_t j, std::span<float> row) {
    std::fill(row.begin(), row.end(), DUMMY_R4);
    const int32_t r = j - q.joff;
    if (r < 0 || r >= iny) return true;
    float* at = row.data() + q.ioff;
    if (q.in_memory) {
      std::copy_n(&q.values[static_cast<size_t>(j) * nx + static_cast<size_t>(q.ioff)], inx, at);
      return true;
    }
    const int64_t pos =
        geosoft::element_position(sense, geosoft::HEADER_BYTES, 4, inx, iny, r + 1, 1) - 1;
    return input.read_at(pos, at, static_cast<size_t>(inx) * 4);
  };

  auto levels = make_levels(q);
  levels[0]->read_rows_from(input_row);
  for (auto& level : levels)
    if (!level->allocate()) return result;
  std::vector<float> row(nx), interpolated(nx);
  if (levels[0]->in_memory())
    for (int32_t j = 0; j < q.ny; ++j)
      if (!input_row(j, row) || !levels[0]->write_row(j, row)) return result;

  // Build the levels; a level that receives fewer than two values ends the building and
  // is completed with the level-1 mean as the coarsest level.
  const auto last = static_cast<int32_t>(levels.size()) - 1;
  int32_t coarsest = last;
  double level1_sum = 0.0;
  for (int32_t k = 1; k <= last; ++k) {
    const pyramid::Kernel kernel = pyramid::kernel_for_level(k);
    double sum = 0.0;
    if (!pyramid::reduce(*levels[k - 1], *levels[k], kernel, sum)) return result;
    if (k == 1) level1_sum = sum;
    if (levels[k]->values < 2) {
      coarsest = k;
      break;
    }
    if (!pyramid::grow(*levels[k], kernel)) return result;
  }
  const bool too_few = levels[1]->values < 2;
  if (!too_few) {
    const auto mean = static_cast<float>(level1_sum / static_cast<double>(levels[1]->values));
    if (!pyramid::fill_dummies(*levels[coarsest], mean)) return result;
  }

  FillOutput out;
  if (!out.open(q, input, *levels[0])) return result;
  std::vector<double> xs(nx), ys(nx);
  int64_t left_unfilled = 0;
  // Too few values for any level: the working grid is written as it stands.
  for (int32_t lev = too_few ? 0 : coarsest - 1; lev >= 0; --lev) {
    Level& dst = *levels[lev];
    const Level& src = *levels[lev + (too_few ? 0 : 1)];
    const auto n = static_cast<size_t>(dst.nx());
    const std::span<float> cells(row.data(), n);
    for (int32_t j = 0; j < dst.ny(); ++j) {
      if (!dst.read_row(j, cells)) return result;
      bool changed = false;
      if (!too_few) {
        for (size_t i = 0; i < n; ++i) {
          xs[i] = dst.dhdr()[dh::X0] + static_cast<double>(i) * dst.dhdr()[dh::DX];
          ys[i] = dst.dhdr()[dh::Y0] + j * dst.dhdr()[dh::DY];
        }
        int32_t values_only = 1;
        if (geo_cell_interpolation(src.in_memory() ? 1 : 0, src.file_name().string(), src.ihdr(),
                                   src.dhdr(), src.cells(), values_only, static_cast<int32_t>(n),
                                   xs, ys, interpolated) != 0)
          return result;
        for (size_t i = 0; i < n; ++i) {
          if (!pyramid::missing(cells[i])) continue;
          cells[i] = interpolated[i];
          changed = true;
          if (lev == 0) ++result.nfill;
        }
      } else {
        left_unfilled += std::count_if(cells.begin(), cells.end(), pyramid::missing);
      }
      if (lev > 0) {
        if (changed && !dst.write_row(j, cells)) return result;
        continue;
      }
      if (!out.write_row(j, cells)) return result;
      if (q.in_memory)
        std::copy(cells.begin(), cells.end(), &q.values[static_cast<size_t>(j) * nx]);
    }
  }
  if (!out.commit()) return result;
  result.status = left_unfilled > 0 ? pyramid_status::kTooFew : 0;
  return result;
}

}  // namespace qel
