#include "transforms/euler/euler_window.h"

#include <cmath>
#include <filesystem>

#include "gridio/file_names.h"
#include "numerics/lsq/householder_qr.h"
#include "transforms/transform_log.h"

namespace qel::transforms {

namespace {
constexpr size_t kFlushBytes = 1 << 16;
}  // namespace

int32_t euler_parameter_status(const EulerParameters& p) {
  if (!(p.M >= 1.0f && p.M <= 200.0f)) return kEulerBadMisfit;
  if (!(p.N >= 0.0f && p.N <= 5.0f)) return kEulerBadIndex;
  return 0;
}

EulerWindow::EulerWindow(size_t rows)
    : rows_(rows), a_(new double[3 * rows]()), y_(new double[rows]()) {}

std::unique_ptr<EulerWindow> EulerWindow::for_size(int32_t w) {
  const size_t side = static_cast<size_t>(w > 1 ? w : 1);
  return std::unique_ptr<EulerWindow>(new EulerWindow(side * side));
}

void EulerWindow::add(float tx, float ty, float tz, float t, float xr, float yr, float zr,
                      const EulerParameters& p) {
  if (static_cast<size_t>(n_) >= rows_) return;
  const size_t i = static_cast<size_t>(n_);
  a_[i] = tx;
  a_[rows_ + i] = ty;
  a_[2 * rows_ + i] = tz;
  // Each term in single precision, as the grids hold them; the sum in double.
  const float position = xr * tx + yr * ty;
  const float field = p.N * (t - p.B);
  const float elevation = zr * tz;
  y_[i] =
      static_cast<double>(position) + static_cast<double>(field) + static_cast<double>(elevation);
  ++n_;
}

EulerEstimate EulerWindow::solve(const EulerParameters& p) {
  EulerEstimate e;
  const auto ld = static_cast<int32_t>(rows_);
  double qraux[3] = {0.0, 0.0, 0.0}, work[3] = {0.0, 0.0, 0.0};
  int32_t jpvt[3] = {0, 0, 0};
  lsq::QR_FACTOR(a_.get(), ld, n_, 3, qraux, jpvt, work, 0);
  // y receives Q'y and then the residuals.
  e.info = lsq::QR_LEAST_SQUARES(a_.get(), ld, n_, 3, qraux, y_.get(), nullptr, y_.get(), e.b,
                                 y_.get(), nullptr, 110);
  e.Z = static_cast<double>(p.h) - e.b[2];
  e.r3 = n_ >= 3 ? y_[2] : 0.0;
  e.verdict = euler_verdict(e, p);
  return e;
}

EulerVerdict euler_verdict(const EulerEstimate& e, const EulerParameters& p) {
  // The misfit is that of the third point, whatever its place in the window.
  if (e.info != 0 || !(std::fabs(e.r3) < static_cast<double>(p.M) * std::fabs(e.Z) / 100.0))
    return EulerVerdict::rejected;
  bool inside = e.Z <= 50.0 && e.Z > -10000.0;
  if (p.bottom < p.top) inside = inside && e.Z >= p.bottom && e.Z <= p.top;
  if (inside) return EulerVerdict::accepted;
  return e.Z > p.bottom ? EulerVerdict::shallow : EulerVerdict::deep;
}

std::string euler_title(const EulerParameters& p, int32_t filter_width, int32_t step) {
  return "\\Euler solutions structural index used: " + fixed_field(p.N, 3, 1) +
         ", filter width : " + int_field(filter_width, 3) +
         ", threshold : " + fixed_field(p.M, 6, 1) + ", window step : " + int_field(step, 3) +
         ", back mag : " + fixed_field(p.B, 6, 1) + ", sensor height : " + fixed_field(p.h, 6, 2);
}

std::string euler_record(const EulerSolution& s) {
  return fixed_field(s.X, 9, 1) + "," + fixed_field(s.Y, 10, 1) + "," + fixed_field(s.Z, 14, 4) +
         "," + fixed_field(s.FIT, 14, 4) + "," + fixed_field(s.Xcen, 9, 1) + "," +
         fixed_field(s.Ycen, 10, 1) + "," + fixed_field(s.Dist, 10, 1);
}

bool EulerSolutionsFile::create(const std::string& path, const EulerParameters& p,
                                int32_t filter_width, int32_t step) {
  ok_ = file_.open(to_path(path), ByteFile::Mode::Create);
  written_ = 0;
  buffer_.clear();
  if (!ok_) return false;
  buffer_ = euler_title(p, filter_width, step) + "\n" + kEulerColumnHeader + "\n";
  return flush_buffer();
}

bool EulerSolutionsFile::write(const EulerSolution& s) {
  buffer_ += euler_record(s);
  buffer_ += '\n';
  return buffer_.size() < kFlushBytes || flush_buffer();
}

bool EulerSolutionsFile::flush_buffer() {
  if (ok_ && !buffer_.empty()) {
    ok_ = file_.write_at(written_, buffer_.data(), buffer_.size());
    written_ += static_cast<int64_t>(buffer_.size());
  }
  buffer_.clear();
  return ok_;
}

bool EulerSolutionsFile::close() {
  const bool ok = flush_buffer() && file_.flush();
  file_.close();
  return ok;
}

void EulerSolutionsFile::discard() {
  const std::filesystem::path path = file_.path();
  file_.close();
  if (!path.empty()) delete_file(path);
}

}  // namespace qel::transforms
