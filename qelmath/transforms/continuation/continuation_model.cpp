// The mesh, model and derived model files of the multilayer continuation.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/text.h"
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/file_names.h"
#include "transforms/continuation/multilayer_continuation.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/text_output.h"
#include "transforms/transform_log.h"
#include "transforms/transform_names.h"

namespace qel::transforms {

namespace {

constexpr float kValidLimit = -1.0E30f;
constexpr float kDummy = -1.0E32f;
// The degree conversion of theta keeps the model files' historic constant.
constexpr float kThetaPi = 3.1415925f;

bool valid(float v) { return v > kValidLimit; }
bool not_below_limit(float v) { return v >= kValidLimit; }

// Count and size joined as "120*25.00".
std::string repeat_field(int32_t count, double size) {
  return std::string(kestrine::base::trim_blanks(int_field(count, 8))) + "*" +
         std::string(kestrine::base::trim_blanks(fixed_field(size, 10, 2)));
}

// The values of an array in the model order: rows from the south, columns from the
// west, layers from the top.
bool write_model_file(const std::string& path, const ContinuationModel& m, const float* values) {
  TextOutput out;
  if (!out.create(path)) return false;
  for (int32_t y = 0; y < m.nrows; ++y)
    for (int32_t x = 0; x < m.ncols; ++x)
      for (int32_t l = 0; l < m.nz; ++l) out.line(model_value_field(values[m.at(x, y, l)]));
  if (out.close()) return true;
  out.discard();
  return false;
}

bool block_at_or_above_limit(const ContinuationModel& m, const float* a, int32_t x, int32_t y,
                             int32_t l) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      if (!not_below_limit(a[m.at(x + dx, y + dy, l)])) return false;
  return true;
}

void vertical_gradient(const ContinuationModel& m, float* g) {
  for (int32_t l = 0; l + 1 < m.nz; ++l)
    for (int32_t y = 0; y < m.nrows; ++y)
      for (int32_t x = 0; x < m.ncols; ++x) {
        const float upper = m.v[m.at(x, y, l)], lower = m.v[m.at(x, y, l + 1)];
        if (valid(upper) && valid(lower))
          g[m.at(x, y, l)] = static_cast<float>((upper - lower) / m.t[static_cast<size_t>(l)]);
      }
}

void horizontal_gradient(const ContinuationModel& m, float* h) {
  for (int32_t l = 0; l < m.nz; ++l)
    for (int32_t y = 1; y + 1 < m.nrows; ++y)
      for (int32_t x = 1; x + 1 < m.ncols; ++x) {
        if (!block_at_or_above_limit(m, m.v, x, y, l)) continue;
        double sx = 0.0, sy = 0.0;
        for (int32_t k = -1; k <= 1; ++k) {
          sx += m.v[m.at(x + 1, y + k, l)] - m.v[m.at(x - 1, y + k, l)];
          sy += m.v[m.at(x + k, y + 1, l)] - m.v[m.at(x + k, y - 1, l)];
        }
        const double gx =
            sx / 3.0 / (m.x[static_cast<size_t>(x + 1)] - m.x[static_cast<size_t>(x - 1)]);
        const double gy =
            sy / 3.0 / (m.y[static_cast<size_t>(y + 1)] - m.y[static_cast<size_t>(y - 1)]);
        h[m.at(x, y, l)] = static_cast<float>(std::sqrt(gx * gx + gy * gy));
      }
}

float theta(float g, float h) {
  if (h <= 0.0f || g <= kValidLimit) return kDummy;
  if (h >= std::fabs(g) / 1000.0f) return std::atan(g / h) * 180.0f / kThetaPi;
  return g >= 0.0f ? 90.0f : -90.0f;
}

// Over theta: the total gradient of the interior cells of every layer but the last.
void total_gradient(const ContinuationModel& m, const float* g, const float* h, float* v) {
  for (int32_t l = 0; l + 1 < m.nz; ++l)
    for (int32_t y = 1; y + 1 < m.nrows; ++y)
      for (int32_t x = 1; x + 1 < m.ncols; ++x) {
        const size_t k = m.at(x, y, l);
        v[k] = h[k] <= kValidLimit || g[k] <= kValidLimit ? kDummy
                                                          : std::sqrt(g[k] * g[k] + h[k] * h[k]);
      }
}

// Deeper layers' gradients are weighted up by the thickness below them.
void depth_weight(const ContinuationModel& m, float* h) {
  const double last = m.t[static_cast<size_t>(m.nz - 1)];
  for (int32_t l = 0; l < m.nz; ++l) {
    double below = 0.0;
    for (int32_t k = l; k < m.nz; ++k) below += m.t[static_cast<size_t>(k)];
    const double w = below / last;
    for (int32_t y = 0; y < m.nrows; ++y)
      for (int32_t x = 0; x < m.ncols; ++x) {
        float& v = h[m.at(x, y, l)];
        if (v > kDummy) v = static_cast<float>(v * w);
      }
  }
}

bool ridge_at(const ContinuationModel& m, const float* h, int32_t x, int32_t y, int32_t l) {
  const auto v = [&](int32_t dx, int32_t dy) { return h[m.at(x + dx, y + dy, l)]; };
  bool north_south = true, east_west = true;
  for (int32_t k = -1; k <= 1; ++k) {
    north_south = north_south && v(0, k) > v(-1, k) && v(0, k) > v(1, k);
    east_west = east_west && v(k, 0) > v(k, -1) && v(k, 0) > v(k, 1);
  }
  if (north_south || east_west) return true;
  bool diagonal = true, other = true;
  for (int32_t k = -1; k <= 1; ++k) {
    diagonal = diagonal && v(k, k) > v(-1, 1) && v(k, k) > v(1, -1);
    other = other && v(k, -k) > v(-1, -1) && v(k, -k) > v(1, 1);
  }
  return diagonal || other;
}

bool write_extrema(const std::string& path, const ContinuationModel& m, const float* h,
                   float min_gradient) {
  TextOutput out;
  if (!out.create(path)) return false;
  out.line("X,Y,Z,grad");
  for (int32_t y = 1; y + 1 < m.nrows; ++y)
    for (int32_t x = 1; x + 1 < m.ncols; ++x)
      for (int32_t l = 0; l < m.nz; ++l) {
        const float c = h[m.at(x, y, l)];
        if (!(c >= min_gradient) || !valid(c) || !block_at_or_above_limit(m, h, x, y, l) ||
            !ridge_at(m, h, x, y, l))
          continue;
        out.line(fixed_field(m.x[static_cast<size_t>(x)], 12, 2) +
                 fixed_field(m.y[static_cast<size_t>(y)], 12, 2) +
                 fixed_field(m.z[static_cast<size_t>(l)], 12, 2) + model_value_field(c));
      }
  if (out.close()) return true;
  out.discard();
  return false;
}

bool write_mesh(const std::string& path, const ContinuationGeometry& g, int32_t nz, float start,
                float increment) {
  TextOutput out;
  if (!out.create(path)) return false;
  out.line(int_field(g.ncols, 8) + int_field(g.nrows, 8) + int_field(nz, 8));
  out.line(fixed_field(g.x0 - 0.5 * g.dx, 12, 2) + fixed_field(g.y0 - 0.5 * g.dy, 12, 2) +
           fixed_field(0.0 - static_cast<double>(start) * g.dx, 12, 2));
  out.line(repeat_field(g.ncols, g.dx));
  out.line(repeat_field(g.nrows, g.dy));
  out.line(repeat_field(nz, static_cast<double>(increment) * g.dx));
  if (out.close()) return true;
  out.discard();
  return false;
}

}  // namespace

std::string model_value_field(double value) {
  std::string s = fixed_field(value, 12, 5);
  if (s.find('*') != std::string::npos) s = exponent_field(value, 12, 5);
  return s;
}

int32_t WRITE_CONTINUATION_MODEL(const ContinuationGeometry& g, ByteFile& volume) {
  const FilterParameters& f = filter_parameters();
  const float start = f.RPARAM[0], increment = f.RPARAM[2];
  const int32_t nz = continuation_layer_count(start, f.RPARAM[1], increment);
  // Levels that give no layer make no model.
  if (nz < 1 || g.ncols < 1 || g.nrows < 1) return 0;
  ContinuationModel m;
  m.ncols = g.ncols;
  m.nrows = g.nrows;
  m.nz = nz;
  const size_t cells =
      static_cast<size_t>(g.ncols) * static_cast<size_t>(g.nrows) * static_cast<size_t>(nz);
  auto v = try_alloc_work<float>(cells);
  if (!v) return kMultilayerNoMemory;
  m.v = v.get();
  for (int32_t k = 0; k < g.ncols; ++k) m.x.push_back(g.x0 + k * g.dx);
  for (int32_t j = 0; j < g.nrows; ++j) m.y.push_back(g.y0 + j * g.dy);
  for (int32_t l = 0; l < nz; ++l) {
    m.z.push_back(-static_cast<double>(start) * g.dx - (l + 0.5) * increment * g.dx);
    m.t.push_back(static_cast<double>(increment) * g.dx);
  }
  // Level rows run from the north; model rows from the south.
  for (int32_t l = 0; l < nz; ++l)
    for (int32_t r = 0; r < g.nrows; ++r) {
      const int64_t from = (int64_t{l} * g.nrows + r) * g.ncols * 4;
      if (!volume.read_at(from, m.v + m.at(0, g.nrows - 1 - r, l),
                          static_cast<size_t>(g.ncols) * 4))
        return kMultilayerFileFailed;
    }
  const std::string base = name_before_last_dot(g.output);
  if (!write_mesh(base + ".msh", g, nz, start, increment)) return kMultilayerFileFailed;
  if (!write_model_file(base + ".mod", m, m.v)) {
    delete_file(to_path(base + ".msh"));
    return kMultilayerFileFailed;
  }
  return WRITE_CONTINUATION_DERIVED_MODELS(base, f.RPARAM[3], m);
}

int32_t WRITE_CONTINUATION_DERIVED_MODELS(const std::string& base, float min_gradient,
                                          ContinuationModel& m) {
  if (m.nz < 1) return 0;
  const size_t cells =
      static_cast<size_t>(m.ncols) * static_cast<size_t>(m.nrows) * static_cast<size_t>(m.nz);
  auto g = try_alloc_work<float>(cells);
  auto h = try_alloc_work<float>(cells);
  if (!g || !h) return kMultilayerNoMemory;
  std::fill(g.get(), g.get() + cells, kDummy);
  std::fill(h.get(), h.get() + cells, kDummy);
  vertical_gradient(m, g.get());
  horizontal_gradient(m, h.get());
  if (!write_model_file(base + "_vgrad.mod", m, g.get())) return kMultilayerFileFailed;
  for (size_t k = 0; k < cells; ++k) m.v[k] = theta(g[k], h[k]);
  if (!write_model_file(base + "_theta.mod", m, m.v)) return kMultilayerFileFailed;
  total_gradient(m, g.get(), h.get(), m.v);
  if (!write_model_file(base + "_AS.mod", m, m.v)) return kMultilayerFileFailed;
  depth_weight(m, h.get());
  if (!write_model_file(base + "_hgrad.mod", m, h.get())) return kMultilayerFileFailed;
  if (!write_extrema(base + "_extrema.dat", m, h.get(), min_gradient)) return kMultilayerFileFailed;
  return 0;
}

}  // namespace qel::transforms
