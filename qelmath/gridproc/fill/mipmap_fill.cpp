#include "gridproc/fill/mipmap_fill.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/abi.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridproc/cell_values.h"

namespace qel::gridproc {

namespace {

bool placement_fits(const MipmapRequest& q) {
  const int32_t ne = q.ihdr[ih::NX], nv = q.ihdr[ih::NY];
  if (q.ncol_off < 0 || q.nrow_off < 0 || ne < 0 || nv < 0) return false;
  if (int64_t{q.ncol_off} + ne > q.nx || int64_t{q.nrow_off} + nv > q.ny) return false;
  // Rewriting the input in place only keeps it a grid when level 0 is the input itself.
  if (q.output.empty()) return q.ncol_off == 0 && q.nrow_off == 0 && ne == q.nx && nv == q.ny;
  return true;
}

int64_t row_offset(int32_t sense, int32_t ne, int32_t nv, int32_t j) {
  return geosoft::element_position(sense, geosoft::HEADER_BYTES, 4, ne, nv, j + 1, 1) - 1;
}

// Level 0: the input window at its offsets, dummies elsewhere.
bool load_level_zero(const MipmapRequest& q, ByteFile& input, Level& level) {
  const int32_t ne = q.ihdr[ih::NX], nv = q.ihdr[ih::NY], sense = q.ihdr[ih::SENSE];
  std::fill(level.all().begin(), level.all().end(), DUMMY_R4);
  if (!q.in_memory && !geosoft::file_holds(input, geosoft::HEADER_BYTES, int64_t{ne} * 4, nv))
    return false;
  for (int32_t j = 0; j < nv; ++j) {
    const auto at = level.memory_row(j + q.nrow_off)
                        .subspan(static_cast<size_t>(q.ncol_off), static_cast<size_t>(ne));
    if (q.in_memory) {
      const auto from =
          q.grid.subspan(static_cast<size_t>(j + q.nrow_off) * static_cast<size_t>(q.nx) +
                             static_cast<size_t>(q.ncol_off),
                         static_cast<size_t>(ne));
      std::copy(from.begin(), from.end(), at.begin());
    } else if (!input.read_at(row_offset(sense, ne, nv, j), at.data(), at.size_bytes())) {
      return false;
    }
    std::transform(at.begin(), at.end(), at.begin(), sanitized);
  }
  return true;
}

// The top level becomes the mean everywhere, valid cells included.
bool flatten_top(Level& top, float mean) {
  if (top.in_memory()) {
    std::fill(top.all().begin(), top.all().end(), mean);
    return true;
  }
  std::fill(top.row.begin(), top.row.end(), mean);
  for (int32_t j = 0; j < top.h; ++j) {
    if (!top.write_file_row(j, top.row)) return false;
  }
  return true;
}

// Whether a level held in memory has no dummy left to sample.
bool without_dummies(Level& level) {
  if (!level.in_memory()) return false;
  const auto cells = level.all();
  return std::none_of(cells.begin(), cells.end(), is_open_dummy);
}

// Fills the dummy cells of every level below the top from the level above it.
//
// When the level above holds no dummy, a sampled value depends on its point alone (the
// interpolation fills the dummies of its 4 x 4 nodes from the point's nearest node, and
// there are none; the levels share their south-west corner, so no point lies west or
// south of the level above), and only the dummy cells of a row are sampled: the padding
// around a grid is a thin ring of its rows. Otherwise every node of the row is.
bool fill_down(Pyramid& p, int64_t& filled) {
  const size_t w0 = static_cast<size_t>(p.levels[0].w);
  std::vector<double> x(w0), y(w0), xs_at(w0);
  std::vector<float> values(w0);
  std::vector<size_t> at(w0);
  for (size_t n = p.levels.size() - 1; n-- > 0;) {
    Level& level = p.levels[n];
    Level& above = p.levels[n + 1];
    const auto w = static_cast<size_t>(level.w);
    const std::span<double> xs(x.data(), w), ys(y.data(), w);
    const std::span<float> vs(values.data(), w);
    for (size_t i = 0; i < w; ++i)
      xs[i] = level.dhdr[dh::X0] + static_cast<double>(i) * level.dhdr[dh::DX];
    const bool dummies_only = without_dummies(above);
    for (int32_t j = 0; j < level.h; ++j) {
      const std::span<float> row =
          level.in_memory() ? level.memory_row(j) : std::span<float>(level.row);
      if (!level.in_memory() && !level.read_file_row(j, row)) return false;
      const double yj = level.dhdr[dh::Y0] + j * level.dhdr[dh::DY];
      int64_t replaced = 0;
      if (dummies_only) {
        size_t count = 0;
        for (size_t i = 0; i < w; ++i) {
          if (!is_open_dummy(row[i])) continue;
          at[count] = i;
          xs_at[count] = xs[i];
          ++count;
        }
        if (count == 0) continue;
        std::fill_n(ys.begin(), count, yj);
        if (!above.sample({xs_at.data(), count}, ys.first(count), vs.first(count))) return false;
        for (size_t k = 0; k < count; ++k) row[at[k]] = vs[k];
        replaced = static_cast<int64_t>(count);
      } else {
        std::fill(ys.begin(), ys.end(), yj);
        if (!above.sample(xs, ys, vs)) return false;
        for (size_t i = 0; i < w; ++i) {
          if (is_open_dummy(row[i])) {
            row[i] = vs[i];
            ++replaced;
          }
        }
      }
      filled += replaced;
      if (!level.in_memory() && replaced > 0 && !level.write_file_row(j, row)) return false;
    }
  }
  return true;
}

// The top level is level 0 itself (level 1 held at most one valid cell): the result is
// the level-1 mean everywhere.
int64_t flatten_level_zero(Level& level, float mean) {
  int64_t filled = 0;
  for (float& v : level.all()) {
    filled += is_open_dummy(v) ? 1 : 0;
    v = mean;
  }
  return filled;
}

bool write_rows(ByteFile& out, const MipmapRequest& q, Level& level) {
  for (int32_t j = 0; j < level.h; ++j) {
    const auto row = level.memory_row(j);
    if (!out.write_at(row_offset(q.ihdr[ih::SENSE], q.nx, q.ny, j), row.data(), row.size_bytes()))
      return false;
  }
  return true;
}

}  // namespace

MipmapResult mipmap_fill(const MipmapRequest& q) {
  MipmapResult result;
  if (q.nx < 4 || q.ny < 4) {
    result.status = MIPMAP_TOO_SMALL;
    return result;
  }
  if (!placement_fits(q) ||
      (q.in_memory && q.grid.size() < static_cast<size_t>(q.nx) * static_cast<size_t>(q.ny))) {
    result.status = MIPMAP_BAD_PLACEMENT;
    return result;
  }
  if (!q.output.empty() && same_file(q.input, q.output)) {
    result.status = MIPMAP_OUTPUT_IS_INPUT;
    return result;
  }
  const bool in_place = q.output.empty();
  // The input is written only by the documented in-place rewrite, and needed only when
  // it is read or rewritten.
  ByteFile input;
  if ((!q.in_memory || in_place) &&
      !input.open(q.input, in_place ? ByteFile::Mode::Update : ByteFile::Mode::Read)) {
    result.status = MIPMAP_FILE_FAILED;
    return result;
  }

  Pyramid p;
  p.levels.resize(1);
  Level& zero = p.levels[0];
  set_level_zero_geometry(zero, q.ihdr, q.dhdr, q.nx, q.ny, q.ncol_off, q.nrow_off);
  // Level 0 cannot be read back from a file of its own, so it is always held in memory
  // (the guard reports a failed allocation); only the coarser levels may go to files.
  zero.cells = std::make_unique<float[]>(static_cast<size_t>(q.nx) * static_cast<size_t>(q.ny));
  if (!load_level_zero(q, input, zero)) {
    result.status = MIPMAP_FILE_FAILED;
    return result;
  }
  result.status = build_pyramid(p, q.zmin, q.zmax);
  if (result.status != 0) return result;

  int64_t filled = 0;
  if (p.levels.size() == 1) {
    filled = flatten_level_zero(p.levels[0], p.level1_mean);
  } else {
    Level& top = p.levels.back();
    if (!flatten_top(top, p.level1_mean) || !fill_down(p, filled)) {
      result.status = MIPMAP_FILE_FAILED;
      return result;
    }
  }
  Level& level = p.levels[0];

  bool written = false;
  NewGridFile created;  // removed again unless complete
  if (in_place) {
    written = write_rows(input, q, level);
  } else {
    written = created.create(q.output) &&
              geosoft::write_header(created.file(), level_grid_header(level, q.zmin, q.zmax)) &&
              write_rows(created.file(), q, level);
    if (written) created.keep();
  }
  if (!written) {
    result.status = MIPMAP_FILE_FAILED;
    return result;
  }
  if (q.in_memory) std::copy(level.all().begin(), level.all().end(), q.grid.begin());

  bool any = false;
  for (float v : level.all()) {
    if (!is_valid(v)) continue;
    result.zmin = any ? std::min(result.zmin, v) : v;
    result.zmax = any ? std::max(result.zmax, v) : v;
    any = true;
  }
  result.filled = static_cast<int32_t>(std::min<int64_t>(filled, INT32_MAX));
  return result;
}

}  // namespace qel::gridproc
