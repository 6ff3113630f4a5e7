#include "transforms/log_power_slope.h"

#include <cmath>
#include <cstring>

#include "gridio/geosoft_grid.h"
#include "gridproc/extension/valid_run_scan.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/text_output.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

constexpr int32_t kBins = 256;
constexpr float kValidLimit = -1.0E30f;

// Bytes from the start of a file to its stored row `row` (1-based) of `columns` values.
int64_t stored_row_offset(int32_t row, int32_t columns) {
  return geosoft::HEADER_BYTES + int64_t{row - 1} * columns * 4;
}

// Whether the valid run through cell `pos` of a line covers first..last (0-based).
bool run_covers(const gridproc::RunScan& scan, bool rows, int32_t line, int32_t first, int32_t last,
                int32_t min_length) {
  const auto& index = rows ? scan.row_run_index[static_cast<size_t>(line)]
                           : scan.column_run_index[static_cast<size_t>(line)];
  const auto& runs = rows ? scan.row_runs : scan.column_runs;
  const int32_t k = gridproc::gap_holding(index, runs, first);
  if (k < 0) return false;
  const gridproc::Span& run = runs[static_cast<size_t>(k)];
  return run.last >= last && run.last - run.first > min_length;
}

class SlopeRun {
 public:
  explicit SlopeRun(const SpectralSlopeRequest& q) : q_(q), n_(q.window), half_(q.window / 2) {}
  int32_t run();

 private:
  bool scan_runs();
  bool read_row(int32_t padded_row, int32_t buffer_row);
  bool window_valid(int32_t x, int32_t y) const;
  bool evaluate(int32_t x, std::array<float, 3>& slopes);
  std::string point_line(int32_t x, int32_t y, const std::array<float, 3>& slopes) const;

  const SpectralSlopeRequest& q_;
  const int32_t n_, half_;
  gridproc::RunScan scan_;
};

bool SlopeRun::scan_runs() {
  gridproc::ScanPlacement at{q_.nx, q_.ny, q_.nxp, q_.nyp, q_.ex, q_.ey};
  ByteFile& in = *q_.input.file;
  const int32_t nx = q_.nx;
  const auto reader = [&in, nx](int32_t j, std::span<float> row) {
    return in.read_at(stored_row_offset(j + 1, nx), row.data(), row.size() * 4);
  };
  return gridproc::scan_valid_runs(at, reader, scan_) == gridproc::ScanStatus::Done;
}

bool SlopeRun::read_row(int32_t padded_row, int32_t buffer_row) {
  float* to = q_.rows + static_cast<size_t>(buffer_row - 1) * static_cast<size_t>(q_.nxp);
  return q_.padded->read_at(stored_row_offset(padded_row, q_.nxp), to,
                            static_cast<size_t>(q_.nxp) * 4);
}

// The centre's row and column runs are longer than the window, and every row of the
// window lies within one valid run: the window holds no dummy and no padding.
bool SlopeRun::window_valid(int32_t x, int32_t y) const {
  const int32_t c = x - 1, r = y - 1;  // 0-based padded cell of the centre
  if (!run_covers(scan_, true, r, c, c, n_) || !run_covers(scan_, false, c, r, r, n_)) return false;
  for (int32_t rr = r - half_ + 1; rr <= r + half_; ++rr)
    if (!run_covers(scan_, true, rr, c - half_ + 1, c + half_, -1)) return false;
  return true;
}

bool SlopeRun::evaluate(int32_t x, std::array<float, 3>& slopes) {
  float* w = q_.window_array;
  for (int32_t i = 0; i < n_; ++i) {
    const float* row = q_.rows + static_cast<size_t>(i) * static_cast<size_t>(q_.nxp);
    for (int32_t j = 0; j < n_; ++j) {
      const float v = row[x - half_ + j];  // padded column x - N/2 + 1 + j, 1-based
      if (v < kValidLimit) return false;
      w[2 * (static_cast<size_t>(i) * n_ + j)] = v;
      w[2 * (static_cast<size_t>(i) * n_ + j) + 1] = 0.0f;
    }
  }
  const int32_t nn[2] = {n_, n_};
  fourn(w, 2, nn, 1);
  return window_slopes(w, n_, slopes);
}

// The point lies half-way between the window's two central cells.
std::string SlopeRun::point_line(int32_t x, int32_t y, const std::array<float, 3>& slopes) const {
  const WorkingGrid& g = q_.input;
  const double c = x - q_.ex, r = y - q_.ey;
  const double px = g.x0 + (c - 0.5) * g.dx;
  const double py =
      q_.input.sense == 1 ? g.y0 + (r - 0.5) * g.dy : g.y0 + (q_.ny - 1) * g.dy - (r - 0.5) * g.dy;
  return fixed_field(px, 9, 1) + fixed_field(py, 10, 1) + fixed_field(slopes[0], 12, 4) +
         fixed_field(slopes[1], 12, 4) + fixed_field(slopes[2], 12, 4);
}

int32_t SlopeRun::run() {
  if (!scan_runs()) return kSlopeReadFailed;
  TextOutput out;
  if (!out.create(q_.output)) return kSlopeFileFailed;
  out.line("Log spectral slope computed using fft of " + int_field(n_, 5) + " points");
  out.line("X,Y,slope_low,slope_med,slope_high");
  if (scan_.valid_count > 0) {
    int32_t x_first = scan_.min_column + 1, x_last = scan_.max_column + 1;
    int32_t y_first = scan_.min_row + 1, y_last = scan_.max_row + 1;
    if (x_first <= half_) x_first = half_ + 1;
    if (x_last > q_.nxp - half_ - 1) x_last = q_.nxp - half_ - 1;
    if (y_first <= half_) y_first = half_ + 1;
    if (y_last > q_.nyp - half_ - 1) y_last = q_.nyp - half_ - 1;
    for (int32_t k = 1; k <= n_ - 1 && y_first <= y_last; ++k)
      if (!read_row(y_first - half_ + k, k)) {
        out.discard();
        return kSlopeReadFailed;
      }
    std::array<float, 3> slopes{};
    const size_t row_values = static_cast<size_t>(q_.nxp);
    for (int32_t y = y_first; y <= y_last; ++y) {
      if (!read_row(y + half_, n_)) {
        out.discard();
        return kSlopeReadFailed;
      }
      if ((y - half_) % q_.step == 0) {
        for (int32_t x = x_first; x <= x_last; x += q_.step)
          if (window_valid(x, y) && evaluate(x, slopes)) out.line(point_line(x, y, slopes));
      }
      std::memmove(q_.rows, q_.rows + row_values,
                   static_cast<size_t>(n_ - 1) * row_values * sizeof(float));
    }
  }
  if (!out.close()) {
    out.discard();
    return kSlopeFileFailed;
  }
  return 0;
}

}  // namespace

SlopeBands slope_bands(int32_t n) {
  SlopeBands b;
  b.low = n / 8 < 4 ? 5 : n / 8;
  b.medium = n / 4 < b.low ? b.low + 1 : n / 4;
  b.high = n / 2 < b.medium ? b.medium + 1 : n / 2;
  return b;
}

bool spectral_slope_window_supported(int32_t n, int32_t step) {
  return step >= 1 && n >= 16 && n <= 2 * kBins;
}

bool window_slopes(const float* transform, int32_t n, std::array<float, 3>& slopes) {
  std::array<float, kBins> power{};
  const float fn = static_cast<float>(n);
  for (int32_t i = 1; i <= n; ++i) {
    const float fy = static_cast<float>(i <= n / 2 ? i - 1 : i - 1 - n) / fn;
    for (int32_t j = 1; j <= n; ++j) {
      const float fx = static_cast<float>(j <= n / 2 ? j - 1 : j - 1 - n) / fn;
      const float k = std::sqrt(fx * fx + fy * fy);
      if (!(k < 0.5f)) continue;
      const float* f = transform + 2 * (static_cast<size_t>(i - 1) * n + (j - 1));
      power[static_cast<size_t>(fn * k)] += f[0] * f[0] + f[1] * f[1];
    }
  }
  std::array<float, kBins> smooth{};
  smooth[0] = power[0];
  for (int32_t b = 2; b <= n / 2 - 1; ++b)
    smooth[static_cast<size_t>(b)] =
        0.25f * (power[static_cast<size_t>(b - 1)] + power[static_cast<size_t>(b + 1)]) +
        0.5f * power[static_cast<size_t>(b)];
  const SlopeBands bands = slope_bands(n);
  for (int32_t b = 2; b <= bands.high - 1; ++b)
    if (smooth[static_cast<size_t>(b)] == 0.0f) return false;
  // 10 times the mean step of log10 S from bin `from` to bin `to`, summed bin by bin.
  const auto slope = [&smooth](int32_t from, int32_t to) {
    float sum = 0.0f;
    for (int32_t b = from; b < to; ++b)
      sum += std::log10(smooth[static_cast<size_t>(b + 1)]) -
             std::log10(smooth[static_cast<size_t>(b)]);
    return 10.0f * sum / static_cast<float>(to - from);
  };
  slopes[0] = slope(2, bands.low - 1);
  slopes[1] = slope(bands.low - 2, bands.medium - 1);
  slopes[2] = slope(bands.medium - 2, bands.high - 1);
  return true;
}

int32_t LOG_SPECTRAL_SLOPE(const SpectralSlopeRequest& q) {
  if (!spectral_slope_window_supported(q.window, q.step) || q.input.file == nullptr ||
      q.padded == nullptr || q.rows == nullptr || q.window_array == nullptr)
    return kSlopeBadRequest;
  SlopeRun run(q);
  return run.run();
}

}  // namespace qel::transforms
