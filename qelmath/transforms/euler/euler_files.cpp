#include "transforms/euler/euler_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/abi.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "transforms/row_band.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {

constexpr float kValidAbove = -1.0E30f;
constexpr int32_t kMaxStep = 20;

struct Range {
  float lo = 1.0E30f, hi = -1.0E30f;
  void add(float v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The storage sense a grid file's header states.
bool header_sense(ByteFile& file, int32_t& sense) {
  geosoft::Header h;
  if (!geosoft::read_header(file, h)) return false;
  sense = h.kx == 1 ? 1 : -2;
  return true;
}

bool read_row(ByteFile& file, int32_t sense, int32_t columns, int32_t rows, int32_t row,
              float* out) {
  const int64_t at =
      geosoft::element_position(sense, geosoft::HEADER_BYTES, 4, columns, rows, row, 1) - 1;
  return file.read_at(at, out, static_cast<size_t>(columns) * 4);
}

class EulerFilesRun {
 public:
  explicit EulerFilesRun(const EulerFilesRequest& q)
      : q_(q),
        k_((q.w - 1) / 2),
        hf_(q.derivative_source == 0 ? (q.filter_width - 1) / 2 : 0),
        t_(2 * k_ + 1, q.pnx),
        tx_(2 * k_ + 1, q.pnx),
        ty_(2 * k_ + 1, q.pnx),
        tz_(2 * k_ + 1, q.pnx),
        padded_(2 * hf_ + 1, q.pnx),
        input_row_(static_cast<size_t>(q.nx)) {}

  int32_t run(int32_t& solutions);

 private:
  bool derivative_senses();
  bool read_next_rows(int32_t r);
  void form_derivatives(int32_t c);
  void visit_windows(int32_t r);
  void solve_window(int32_t rc, int32_t cc);
  void write_summary();

  const EulerFilesRequest& q_;
  const int32_t k_, hf_;
  RowBand t_, tx_, ty_, tz_, padded_;
  std::vector<float> input_row_;
  std::vector<const float*> band_rows_;
  std::array<int32_t, 3> senses_{1, 1, 1};
  std::unique_ptr<EulerWindow> window_;
  EulerSolutionsFile file_;
  bool file_failed_ = false;
  int32_t count_ = 0, rejects_ = 0, shallow_ = 0, deep_ = 0;
  Range rx_, ry_, rz_;
};

bool EulerFilesRun::derivative_senses() {
  if (q_.derivative_source == 0) return true;
  for (size_t g = 0; g < 3; ++g)
    if (q_.derivatives[g] == nullptr || !header_sense(*q_.derivatives[g], senses_[g])) return false;
  return true;
}

int32_t EulerFilesRun::run(int32_t& solutions) {
  for (const RowBand* b : {&t_, &tx_, &ty_, &tz_, &padded_})
    if (!b->allocated()) return ALLOCATION_FAILED;
  window_ = EulerWindow::for_size(q_.w);
  if (!derivative_senses()) return kEulerFileFailed;
  if (!file_.create(q_.solutions, q_.params, q_.filter_width, q_.step)) {
    file_.discard();
    return kEulerFileFailed;
  }
  // The padded band starts one row short; each input row brings in the next.
  for (int32_t m = 1; m <= 2 * hf_; ++m)
    if (!read_row(*q_.padded, 1, q_.pnx, q_.pny, q_.orow + m, padded_.advance())) {
      file_.discard();
      return kEulerFileFailed;
    }
  const int32_t first = hf_ + 1, last = q_.ny - hf_;
  for (int32_t r = first; r <= last; ++r) {
    if (!read_next_rows(r)) {
      file_.discard();
      return kEulerFileFailed;
    }
    visit_windows(r);
    if (file_failed_) {
      file_.discard();
      return kEulerFileFailed;
    }
  }
  if (!file_.close()) {
    file_.discard();
    return kEulerFileFailed;
  }
  solutions = count_;
  write_summary();
  return 0;
}

bool EulerFilesRun::read_next_rows(int32_t r) {
  if (q_.derivative_source == 0 &&
      !read_row(*q_.padded, 1, q_.pnx, q_.pny, q_.orow + r + hf_, padded_.advance()))
    return false;
  RowBand* bands[4] = {&t_, &tx_, &ty_, &tz_};
  for (RowBand* b : bands) {
    float* row = b->advance();
    std::fill(row, row + q_.pnx, q_.dummy);
  }
  if (!read_row(*q_.input, q_.sense, q_.nx, q_.ny, r, input_row_.data())) return false;
  if (q_.derivative_source != 0) {
    for (size_t g = 0; g < 3; ++g)
      if (!read_row(*q_.derivatives[g], senses_[g], q_.pnx, q_.pny, q_.orow + r,
                    bands[g + 1]->newest()))
        return false;
    for (int32_t c = 1; c <= q_.nx; ++c) {
      const float v = input_row_[static_cast<size_t>(c - 1)];
      const int32_t p = c + q_.oc;
      if (v > kValidAbove) {
        t_.newest()[p - 1] = v;
      } else {
        for (RowBand* b : bands) b->newest()[p - 1] = q_.dummy;
      }
    }
    return true;
  }
  for (int32_t c = hf_ + 1; c <= q_.nx - hf_; ++c) {
    const float v = input_row_[static_cast<size_t>(c - 1)];
    if (!(v > kValidAbove)) continue;
    t_.newest()[c + q_.oc - 1] = v;
    form_derivatives(c);
  }
  return true;
}

void EulerFilesRun::form_derivatives(int32_t c) {
  const int32_t p = c + q_.oc;
  band_rows_.clear();
  for (size_t m = 0; m < static_cast<size_t>(2 * hf_ + 1); ++m)
    band_rows_.push_back(padded_.row(m));
  const BandDerivatives d =
      band_derivatives(band_rows_.data(), hf_, q_.coefficients, p, q_.dx, q_.dy);
  tx_.newest()[p - 1] = d.tx;
  ty_.newest()[p - 1] = d.ty;
  tz_.newest()[p - 1] = d.tz;
  rx_.add(d.tx);
  ry_.add(d.ty);
  rz_.add(d.tz);
}

void EulerFilesRun::visit_windows(int32_t r) {
  if (!t_.full() || r % q_.step != 0) return;
  const int32_t rc = r - k_;
  const int64_t centres = (int64_t{q_.nx} - 2 * k_ + q_.step - 1) / q_.step;
  for (int64_t i = 0; i < centres && !file_failed_; ++i) {
    const int32_t cc = k_ + 1 + static_cast<int32_t>(i) * q_.step;
    const size_t centre_row = static_cast<size_t>(k_);
    const int32_t p = cc + q_.oc;
    const float t = t_.at(centre_row, p);
    if (!(t > kValidAbove)) continue;
    if (q_.w == 1) {
      // A one-cell window has no system to solve; its estimate is formed and not kept.
      (void)single_point_offset(t, tx_.at(0, p), ty_.at(0, p), tz_.at(0, p), q_.params);
      continue;
    }
    solve_window(rc, cc);
  }
}

void EulerFilesRun::solve_window(int32_t rc, int32_t cc) {
  const EulerParameters& par = q_.params;
  window_->clear();
  for (int32_t j = -k_; j <= k_; ++j) {
    const size_t m = static_cast<size_t>(j + k_);
    for (int32_t i = -k_; i <= k_; ++i) {
      const int32_t p = cc + q_.oc + i;
      const float t = t_.at(m, p);
      if (!(t > kValidAbove)) continue;
      const float tx = tx_.at(m, p), ty = ty_.at(m, p), tz = tz_.at(m, p);
      rx_.add(tx);
      ry_.add(ty);
      rz_.add(tz);
      window_->add(tx, ty, tz, t, static_cast<float>(i * q_.dx), static_cast<float>(j * q_.dy),
                   0.0f, par);
    }
  }
  if (window_->points() < 6) return;
  const EulerEstimate e = window_->solve(par);
  switch (e.verdict) {
    case EulerVerdict::rejected:
      ++rejects_;
      return;
    case EulerVerdict::shallow:
      ++shallow_;
      return;
    case EulerVerdict::deep:
      ++deep_;
      return;
    case EulerVerdict::accepted:
      break;
  }
  EulerSolution s;
  s.Xcen = static_cast<float>((cc - 1) * q_.dx + q_.x1);
  s.Ycen = static_cast<float>((rc - 1) * q_.dy + q_.y1);
  s.X = static_cast<float>(s.Xcen + e.b[0]);
  s.Y = static_cast<float>(s.Ycen + e.b[1]);
  s.Z = e.Z;
  s.FIT = std::fabs(e.r3) / std::fabs(e.Z) * 100.0;
  s.Dist = static_cast<float>(-std::sqrt(e.b[0] * e.b[0] + e.b[1] * e.b[1] + e.Z * e.Z));
  if (!file_.write(s)) {
    file_failed_ = true;
    return;
  }
  ++count_;
}

void EulerFilesRun::write_summary() {
  if (q_.log == nullptr) return;
  TransformLog& log = *q_.log;
  log.line(" ");
  log.line(" x deriv range : " + fixed_field(rx_.lo, 12, 4) + fixed_field(rx_.hi, 12, 4));
  log.line(" y deriv range : " + fixed_field(ry_.lo, 12, 4) + fixed_field(ry_.hi, 12, 4));
  log.line(" z deriv range : " + fixed_field(rz_.lo, 12, 4) + fixed_field(rz_.hi, 12, 4));
  log.line(" total number of solutions : " + int_field(count_, 8));
  log.line(" total number of rejects : " + int_field(rejects_, 8));
  // With no range test the counts hold only the estimates outside the fixed bounds.
  if (q_.params.bottom - q_.params.top > 1.0f) {
    log.line("  total number of depths < zmin  : " + int_field(shallow_, 12));
    log.line("  total number of depths > zmax  : " + int_field(deep_, 12));
  }
}

}  // namespace

BandDerivatives band_derivatives(const float* const* rows, int32_t hf, const float* coefficients,
                                 int32_t p, double dx, double dy) {
  const auto P = [&](int32_t m, int32_t q) {
    return rows[static_cast<size_t>(m + hf)][static_cast<size_t>(q - 1)];
  };
  const auto C = [&](int32_t a, int32_t b) {
    return coefficients[static_cast<size_t>(a + (hf + 1) * b)];
  };
  // The three-row sums and the filter sum in single precision, the scaling in double.
  const float sx =
      (P(0, p + 1) - P(0, p - 1)) + (P(-1, p + 1) - P(-1, p - 1)) + (P(1, p + 1) - P(1, p - 1));
  const float sy =
      (P(1, p - 1) - P(-1, p - 1)) + (P(1, p) - P(-1, p)) + (P(1, p + 1) - P(-1, p + 1));
  float sz = C(0, 0) * P(0, p);
  for (int32_t a = 1; a <= hf; ++a)
    for (int32_t b = 0; b <= hf; ++b)
      sz += C(a, b) * (P(b, p + a) + P(a, p - b) + P(-b, p - a) + P(-a, p + b));
  BandDerivatives d;
  d.tx = static_cast<float>(static_cast<double>(sx / 3.0f) / dx * 0.5);
  d.ty = static_cast<float>(static_cast<double>(sy / 3.0f) / dy * 0.5);
  d.tz = static_cast<float>(static_cast<double>(sz) / std::sqrt(dx * dy));
  return d;
}

double single_point_offset(float t, float tx, float ty, float tz, const EulerParameters& p) {
  const double g = std::sqrt(static_cast<double>(tx) * tx + static_cast<double>(ty) * ty +
                             static_cast<double>(tz) * tz);
  if (!(t > p.B) || !(g > 0.0001)) return std::numeric_limits<double>::quiet_NaN();
  return -static_cast<double>(p.N) * (static_cast<double>(t) - p.B) / g;
}

int32_t EULER_DECON_FILES(const EulerFilesRequest& q, int32_t& solutions) {
  // A window size below 1 would size the bands negatively.
  if (q.step < 1 || q.step > kMaxStep || q.w < 1) return kEulerBadStep;
  if (const int32_t status = euler_parameter_status(q.params); status != 0) return status;
  const int32_t k = (q.w - 1) / 2;
  if (k > q.pnx / 8 || k > q.pny / 8) return kEulerWindowTooWide;
  if (q.derivative_source == 0 && q.filter_width < 3) return kEulerFilterTooNarrow;
  EulerFilesRun run(q);
  return run.run(solutions);
}

}  // namespace qel::transforms
