#include "transforms/continuation/multilayer_continuation.h"

#include <cmath>

#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

constexpr float kValidLimit = -1.0E30f;
constexpr float kDummy = -1.0E32f;

void log_depth(TransformLog* log, const FilterParameters& f) {
  if (log == nullptr) return;
  const double level = f.RPARAM[0] * f.CELL_DX;
  const double end = f.RPARAM[1] * f.CELL_DX;
  const int32_t decimals = std::fabs(level) + std::fabs(end) < 10.0 ? 3 : 1;
  log->line("Current depth: " + fixed_field(level, 9, decimals));
}

// The output window of the inverse transform, with the input's dummies, as one level.
bool write_level(const ContinuationLevels& q, int32_t level, float* input_row, float* out_row) {
  const TransformSizes& s = q.sizes;
  const WorkingGrid& in = q.input;
  const int64_t level_bytes = int64_t{4} * s.nx * s.ny;
  for (int32_t i = 1; i <= s.ny; ++i) {
    const int64_t at =
        geosoft::element_position(in.sense, geosoft::HEADER_BYTES, 4, s.nx, s.ny, s.ny - i + 1, 1) -
        1;
    if (!in.file->read_at(at, input_row, static_cast<size_t>(s.nx) * 4)) return false;
    const float* z = q.fft + 2 * (static_cast<size_t>(s.oy + i - 1) * static_cast<size_t>(s.nn1) +
                                  static_cast<size_t>(s.ox));
    for (int32_t c = 0; c < s.nx; ++c)
      out_row[c] = input_row[c] < kValidLimit ? kDummy : z[2 * static_cast<size_t>(c)];
    const int64_t to = level * level_bytes + int64_t{i - 1} * 4 * s.nx;
    if (!q.volume->write_at(to, out_row, static_cast<size_t>(s.nx) * 4)) return false;
  }
  return true;
}

}  // namespace

int32_t continuation_layer_count(float start, float end, float increment) {
  if (!(increment > 0.0f)) return 0;
  const float span = (end - start) / increment;
  if (!(span >= 0.0f) || span > 2.0e9f) return 0;
  int32_t nz = static_cast<int32_t>(span);
  if (end < static_cast<float>(nz) * increment + start) --nz;
  return nz;
}

int32_t MULTILAYER_CONTINUATION_FFT(const ContinuationLevels& q) {
  FilterParameters& f = filter_parameters();
  // A level increment that does not advance would never reach the end.
  if (!(f.RPARAM[2] > 0.0f)) return kMultilayerBadLevels;
  const TransformSizes& s = q.sizes;
  auto input_row = try_alloc_work<float>(static_cast<size_t>(s.nx));
  auto out_row = try_alloc_work<float>(static_cast<size_t>(s.nx));
  if (!input_row || !out_row) return kMultilayerNoMemory;
  const float start = f.RPARAM[0];
  f.RPARAM[0] = start + 0.5f * f.RPARAM[2];
  int32_t levels = 0;
  int32_t status = 0;
  const int32_t nn[2] = {s.nn1, s.nn2};
  while (f.RPARAM[1] > f.RPARAM[0]) {
    log_depth(q.log, f);
    if (s.reals > 0 &&
        !q.spectrum->read_at(geosoft::HEADER_BYTES, q.fft, static_cast<size_t>(s.reals) * 4)) {
      status = kMultilayerFileFailed;
      break;
    }
    FFTRSP(1, s.nn1, s.nn2, s.nn1, q.operator_code, q.fft);
    fourn(q.fft, 2, nn, -1);
    if (!write_level(q, levels, input_row.get(), out_row.get())) {
      status = kMultilayerFileFailed;
      break;
    }
    f.RPARAM[0] += f.RPARAM[2];
    ++levels;
  }
  f.RPARAM[0] = start;
  return status != 0 ? status : levels;
}

}  // namespace qel::transforms
