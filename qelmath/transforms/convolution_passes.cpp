#include "transforms/convolution_passes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "gridproc/extension/grid_array_output.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/filters/filter_record.h"
#include "transforms/row_band.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

int64_t row_offset(int32_t columns, int32_t r) {
  return geosoft::HEADER_BYTES + int64_t{r - 1} * columns * 4;
}

// Codes whose value needs the horizontal gradients from the 3 x 3 block around a cell.
bool needs_gradients(const FilterRecord* f) { return f != nullptr && f->convolution_gradients; }

// The window of a pass: rows F - h ... F + h around output row F, read ahead so that
// row F is written only after row F + h is in memory.
class RowWindow {
 public:
  RowWindow(int32_t h, int32_t ncols, int32_t nrows, ByteFile& in)
      : h_(h), ncols_(ncols), nrows_(nrows), in_(in), band_(2 * h + 1, ncols) {}
  bool allocated() const { return band_.allocated(); }
  bool prime() {
    for (int32_t r = 1; r <= std::min(2 * h_, nrows_); ++r)
      if (!read_stored_row(in_, ncols_, r, band_.advance())) return false;
    return true;
  }
  // Moves the window to centre row f.
  bool centre_on(int32_t f) { return read_stored_row(in_, ncols_, f + h_, band_.advance()); }
  // Value j rows from the centre at 1-based column c.
  float w(int32_t c, int32_t j) const { return band_.at(static_cast<size_t>(j + h_), c); }
  const float* row(int32_t j) const { return band_.row(static_cast<size_t>(j + h_)); }

 private:
  int32_t h_, ncols_, nrows_;
  ByteFile& in_;
  RowBand band_;
};

bool write_border(ByteFile& out, int32_t ncols, int32_t nrows, int32_t h,
                  const std::vector<float>& row, bool top) {
  const int32_t first = top ? 1 : std::max(nrows - h + 1, h + 1);
  const int32_t last = top ? std::min(h, nrows) : nrows;
  for (int32_t r = first; r <= last; ++r)
    if (!write_stored_row(out, ncols, r, row.data())) return false;
  return true;
}

}  // namespace

bool read_stored_row(ByteFile& f, int32_t columns, int32_t r, float* row) {
  return f.read_at(row_offset(columns, r), row, static_cast<size_t>(columns) * 4);
}

bool write_stored_row(ByteFile& f, int32_t columns, int32_t r, const float* row) {
  return f.write_at(row_offset(columns, r), row, static_cast<size_t>(columns) * 4);
}

bool CONVOLVE_GRID_GENERAL(int32_t nx, int32_t ny, const float* c, int32_t ncols, int32_t nrows,
                           float /*dummy*/, int32_t orientation, ByteFile& in, ByteFile& out) {
  const int32_t hx = (nx - 1) / 2, hy = (ny - 1) / 2;
  RowWindow win(hy, ncols, nrows, in);
  std::vector<float> buffer(static_cast<size_t>(ncols), 0.0f);
  if (!win.allocated() || !win.prime()) return false;
  if (!write_border(out, ncols, nrows, hy, buffer, true)) return false;
  for (int32_t f = hy + 1; f <= nrows - hy; ++f) {
    if (!win.centre_on(f)) return false;
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    for (int32_t col = hx + 1; col <= ncols - hx; ++col) {
      double acc = 0.0;
      for (int32_t k = 0; k < ny; ++k) {
        // Coefficient row 1 always meets the southern grid row.
        const int32_t kc = orientation == 1 ? k : ny - 1 - k;
        const float* cr = c + static_cast<size_t>(kc) * static_cast<size_t>(nx);
        const float* wr = win.row(k - hy) + (col - hx - 1);
        for (int32_t m = 0; m < nx; ++m) acc += cr[m] * wr[m];
      }
      buffer[static_cast<size_t>(col - 1)] = static_cast<float>(acc);
    }
    if (!write_stored_row(out, ncols, f, buffer.data())) return false;
  }
  std::fill(buffer.begin(), buffer.end(), 0.0f);
  return write_border(out, ncols, nrows, hy, buffer, false) && out.flush();
}

bool CONVOLVE_GRID_SYMMETRIC(int32_t ux, int32_t uy, const float* q, int32_t ncols, int32_t nrows,
                             float dummy, ByteFile& in, ByteFile& out) {
  const FilterParameters& p = filter_parameters();
  const FilterRecord* filter = find_filter(p.CODE);
  const int32_t hx = ux - 1, hy = uy - 1;
  // The gradients read the cells around each one, so those codes keep a border of at
  // least one cell even for a one-cell kernel.
  const int32_t reach = needs_gradients(filter) ? 1 : 0;
  const int32_t bx = std::max(hx, reach), by = std::max(hy, reach);
  RowWindow win(by, ncols, nrows, in);
  std::vector<float> buffer(static_cast<size_t>(ncols), dummy);
  if (!win.allocated() || !win.prime()) return false;
  if (!write_border(out, ncols, nrows, by, buffer, true)) return false;
  const auto Q = [&](int32_t i, int32_t j) {
    return q[static_cast<size_t>(i) + static_cast<size_t>(ux) * static_cast<size_t>(j)];
  };
  for (int32_t f = by + 1; f <= nrows - by; ++f) {
    if (!win.centre_on(f)) return false;
    for (int32_t c = bx + 1; c <= ncols - bx; ++c) {
      float s = Q(0, 0) * win.w(c, 0);
      for (int32_t i = 1; i <= hx; ++i) s += Q(i, 0) * (win.w(c + i, 0) + win.w(c - i, 0));
      for (int32_t j = 1; j <= hy; ++j) s += Q(0, j) * (win.w(c, j) + win.w(c, -j));
      for (int32_t i = 1; i <= hx; ++i)
        for (int32_t j = 1; j <= hy; ++j)
          s += Q(i, j) * (win.w(c + i, j) + win.w(c - i, j) + win.w(c - i, -j) + win.w(c + i, -j));
      float value = s;
      if (reach > 0) {
        const float sx = (win.w(c + 1, -1) - win.w(c - 1, -1)) +
                         (win.w(c + 1, 0) - win.w(c - 1, 0)) + (win.w(c + 1, 1) - win.w(c - 1, 1));
        const float sy = (win.w(c - 1, 1) - win.w(c - 1, -1)) + (win.w(c, 1) - win.w(c, -1)) +
                         (win.w(c + 1, 1) - win.w(c + 1, -1));
        const float gx = static_cast<float>(sx / p.CELL_DX / 6.0);
        const float gy = static_cast<float>(sy / p.CELL_DY / 6.0);
        value = filter->combine(p.IPARAM[1], gx, gy, s);
      }
      buffer[static_cast<size_t>(c - 1)] = value;
    }
    if (!write_stored_row(out, ncols, f, buffer.data())) return false;
  }
  std::fill(buffer.begin(), buffer.end(), dummy);
  return write_border(out, ncols, nrows, by, buffer, false) && out.flush();
}

bool convolve_by_code(int32_t n, const float* c, int32_t ncols, int32_t nrows, float dummy,
                      int32_t sense, ByteFile& in, ByteFile& out) {
  if (complex_filter_code(filter_parameters().CODE))
    return CONVOLVE_GRID_GENERAL(n, n, c, ncols, nrows, dummy, sense, in, out);
  const int32_t u = (n - 1) / 2 + 1;
  return CONVOLVE_GRID_SYMMETRIC(u, u, c, ncols, nrows, dummy, in, out);
}

int32_t VRMI_CONVOLUTION(int32_t ncols, int32_t nrows, int32_t sense, ByteFile& work,
                         std::array<ByteFile, 3>& components, int32_t n, float* c, float dummy) {
  constexpr int32_t kFileFailed = -1;
  int32_t status = 0;
  const int32_t codes[3] = {FILTER_FIELD_X, FILTER_FIELD_Y, FILTER_FIELD_Z};
  for (size_t g = 0; g < 3; ++g) {
    filter_parameters().CODE = codes[g];
    status = DESIGN_GENERAL_FILTER(n, n, c);
    if (!open_anonymous_scratch(components[g], "~grdcnv") ||
        !CONVOLVE_GRID_GENERAL(n, n, c, ncols, nrows, dummy, sense, work, components[g]))
      return kFileFailed;
  }
  std::vector<float> buffer(3 * static_cast<size_t>(ncols));
  const size_t cols = static_cast<size_t>(ncols);
  for (int32_t r = 1; r <= nrows; ++r) {
    for (size_t g = 0; g < 3; ++g)
      if (!read_stored_row(components[g], ncols, r, buffer.data() + g * cols)) return kFileFailed;
    for (size_t i = 0; i < cols; ++i) {
      const float x = buffer[i], y = buffer[cols + i], z = buffer[2 * cols + i];
      buffer[i] = x > -1.0E30f && y > -1.0E30f && z > -1.0E30f ? std::sqrt(x * x + y * y + z * z)
                                                               : -1.0E32f;
    }
    if (!write_stored_row(work, ncols, r, buffer.data())) return kFileFailed;
  }
  return work.flush() ? status : kFileFailed;
}

gridproc::GridArrayRequest window_grid_request(const WindowOutput& o, const std::string& name,
                                               float dummy) {
  gridproc::GridArrayRequest r;
  r.output = to_path(name);
  r.filter_code = 0;
  r.hole_option = -1;
  r.write_mode = gridproc::GRID_ARRAY_NEW_GRID;
  r.sense = o.sense;
  r.x0 = o.x0;
  r.y0 = o.y0;
  r.dx = o.dx;
  r.dy = o.dy;
  r.dummy = dummy;
  r.nx = o.nx;
  r.ny = o.ny;
  r.nxp = o.ncols;
  r.nyp = o.nrows;
  r.px = o.px;
  r.py = o.py;
  return r;
}

int32_t MULTILAYER_CONTINUATION_CONVOLUTION(const MultilayerOutput& o, int32_t n, float* c,
                                            float dummy) {
  FilterParameters& p = filter_parameters();
  // A level step that is not positive would never reach the end level.
  if (!(p.RPARAM[2] > 0.0f)) return 0;
  constexpr int32_t kFileFailed = -1;
  ByteFile levels;
  if (!open_anonymous_scratch(levels, "~grdcnv")) return kFileFailed;
  const float start = p.RPARAM[0];
  const int32_t u = (n - 1) / 2 + 1;
  int32_t status = 0;
  for (p.RPARAM[0] = start + 0.5f * p.RPARAM[2]; p.RPARAM[1] > p.RPARAM[0];
       p.RPARAM[0] += p.RPARAM[2]) {
    if (o.log != nullptr)
      o.log->line("Current depth: " + fixed_field(p.RPARAM[0] * p.CELL_DX, 8, 1));
    status = DESIGN_SYMMETRIC_FILTER(u, u, c);
    gridproc::GridArrayRequest r = window_grid_request(o, o.output, dummy);
    r.hole_option = 0;
    if (!CONVOLVE_GRID_SYMMETRIC(u, u, c, o.ncols, o.nrows, dummy, *o.work, levels) ||
        !gridproc::write_grid_array(*o.input, levels, r).written) {
      status = kFileFailed;
      break;
    }
  }
  p.RPARAM[0] = start;
  return status;
}

}  // namespace qel::transforms
