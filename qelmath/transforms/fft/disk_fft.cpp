#include "transforms/fft/disk_fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/work_memory.h"

namespace qel::transforms {

namespace {

constexpr int64_t kRecordFloats = 65536;
constexpr double kPi = std::numbers::pi;

int32_t mate(int32_t p) {
  static constexpr int32_t kMate[5] = {0, 2, 1, 4, 3};
  return kMate[p];
}

bool power_of_two(int32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// The twiddle factor of a stage and its recurrence.
struct Twiddle {
  double wr = 1.0, wi = 0.0, wpr = 0.0, wpi = 0.0;
  explicit Twiddle(double theta) {
    const double s = std::sin(0.5 * theta);
    wpr = -2.0 * s * s;
    wpi = std::sin(theta);
  }
  void advance() {
    const double t = wr;
    wr = wr * wpr - wi * wpi + wr;
    wi = wi * wpr + t * wpi + wi;
  }
};

class DiskTransform {
 public:
  DiskTransform(DiskFftFiles& files, int64_t n, int64_t record)
      : f_(files),
        n_(n),
        r_(record),
        a_(static_cast<size_t>(record)),
        b_(static_cast<size_t>(record)),
        c_(static_cast<size_t>(record)) {}

  bool read(int32_t p, std::vector<float>& v) {
    return f_.position(p).read(v.data(), v.size() * sizeof(float));
  }
  bool write(int32_t p, const std::vector<float>& v) {
    return f_.position(p).write(v.data(), v.size() * sizeof(float));
  }
  void rotate() {
    const auto p = DISK_FFT_ROTATE(f_);
    na_ = p[0];
    nb_ = p[1];
    nc_ = p[2];
    nd_ = p[3];
  }
  int32_t run(int32_t ndim, const int32_t* nn, int32_t isign);

 private:
  DiskFftFiles& f_;
  const int64_t n_, r_;
  std::vector<float> a_, b_, c_;
  int32_t na_ = 3, nb_ = 4, nc_ = 1, nd_ = 2;
};

int32_t DiskTransform::run(int32_t ndim, const int32_t* nn, int32_t isign) {
  int64_t mm = n_, ks = n_, kd = r_ / 2, kc = 0;
  int32_t nv = ndim;
  int64_t jk = nn[nv - 1];
  const int64_t ns = n_ / r_, nr = ns / 2;
  rotate();
  // Stages whose butterfly distance spans whole records.
  for (;;) {
    Twiddle w(kPi * isign / static_cast<double>(n_ / mm));
    mm /= 2;
    for (int32_t half = 1; half <= 2; ++half) {
      int64_t kr = 0;
      do {
        if (!read(na_, a_) || !read(nb_, b_)) return kDiskFftFileFailed;
        const float wr = static_cast<float>(w.wr), wi = static_cast<float>(w.wi);
        for (int64_t j = 0; j < r_; j += 2) {
          const float tr = wr * b_[j] - wi * b_[j + 1];
          const float ti = wi * b_[j] + wr * b_[j + 1];
          b_[j] = a_[j] - tr;
          a_[j] += tr;
          b_[j + 1] = a_[j + 1] - ti;
          a_[j + 1] += ti;
        }
        kc += kd;
        if (kc == mm) {
          kc = 0;
          w.advance();
        }
        if (!write(nc_, a_) || !write(nd_, b_)) return kDiskFftFileFailed;
      } while (++kr < nr);
      if (half == 1 && ks != n_ && ks == r_) {
        na_ = mate(na_);
        nb_ = na_;
      }
      if (nr == 0) break;
    }
    rotate();
    jk /= 2;
    while (jk == 1 && nv > 1) {
      mm = n_;
      --nv;
      jk = nn[nv - 1];
    }
    ks /= 2;
    if (ks > r_) {
      for (int32_t half = 1; half <= 2; ++half) {
        for (int64_t kr = 1; kr <= ns; kr += ks / r_) {
          for (int64_t k = 1; k <= ks; k += r_)
            if (!read(na_, a_) || !write(nc_, a_)) return kDiskFftFileFailed;
          nc_ = mate(nc_);
        }
        na_ = mate(na_);
      }
      rotate();
    } else if (ks == r_) {
      nb_ = na_;
    } else {
      break;
    }
  }
  // Stages whose butterfly distance lies inside one record.
  int64_t j = 0;
  for (;;) {
    Twiddle w(kPi * isign / static_cast<double>(n_ / mm));
    mm /= 2;
    ks = kd;
    kd /= 2;
    for (int32_t half = 1; half <= 2; ++half) {
      for (int64_t kr = 1; kr <= ns; ++kr) {
        if (!read(na_, c_)) return kDiskFftFileFailed;
        int64_t kk = 0, k = ks;
        for (;;) {
          const float wr = static_cast<float>(w.wr), wi = static_cast<float>(w.wi);
          const float tr = wr * c_[kk + ks] - wi * c_[kk + ks + 1];
          const float ti = wi * c_[kk + ks] + wr * c_[kk + ks + 1];
          a_[j] = c_[kk] + tr;
          b_[j] = c_[kk] - tr;
          a_[j + 1] = c_[kk + 1] + ti;
          b_[j + 1] = c_[kk + 1] - ti;
          j += 2;
          kk += 2;
          if (kk < k) continue;
          kc += kd;
          if (kc == mm) {
            kc = 0;
            w.advance();
          }
          kk += ks;
          if (kk >= r_) break;
          k = kk + ks;
        }
        if (j >= r_) {
          if (!write(nc_, a_) || !write(nd_, b_)) return kDiskFftFileFailed;
          j = 0;
        }
      }
      na_ = mate(na_);
    }
    rotate();
    jk /= 2;
    if (jk > 1) continue;
    mm = n_;
    do {
      if (nv <= 1) return 0;
      --nv;
      jk = nn[nv - 1];
    } while (jk == 1);
  }
}

}  // namespace

int64_t disk_fft_record_floats(int64_t complex_count) {
  return std::min(kRecordFloats, complex_count);
}

std::array<int32_t, 4> DISK_FFT_ROTATE(DiskFftFiles& files) {
  for (ByteFile* f : files.at)
    if (f != nullptr) f->seek(0);
  std::swap(files.at[0], files.at[2]);
  std::swap(files.at[1], files.at[3]);
  return {3, 4, 1, 2};
}

int32_t DISK_FFT(DiskFftFiles& files, int32_t ndim, const int32_t* nn, int32_t isign) {
  if (ndim < 1 || nn == nullptr) return kDiskFftBadLength;
  int64_t n = 1;
  for (int32_t k = 0; k < ndim; ++k) {
    if (!power_of_two(nn[k])) return kDiskFftBadLength;
    n *= nn[k];
    if (n > (int64_t{1} << 40)) return kDiskFftBadLength;
  }
  for (ByteFile* f : files.at)
    if (f == nullptr || !f->is_open()) return kDiskFftFileFailed;
  DiskTransform t(files, n, disk_fft_record_floats(n));
  return t.run(ndim, nn, isign);
}

}  // namespace qel::transforms
