#include "transforms/fft/disk_fft_transform.h"

#include <cmath>
#include <string>

#include "common/work_memory.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/wavenumber_pass.h"
#include "transforms/filters/filter_record.h"
#include "transforms/text_output.h"

namespace qel::transforms {

namespace {

constexpr int kSpectrumBins = 256;
constexpr int kSpectrumRows = 255;

int32_t signed_index(int32_t i, int32_t n) { return i - 1 <= n / 2 ? i - 1 : i - 1 - n; }

struct RingSums {
  std::array<double, kSpectrumBins> before{}, after{};
};

void write_disk_spectrum(const RingSums& s) {
  const auto smooth = [](const std::array<double, kSpectrumBins>& v, int j) {
    if (j == 1) return v[0];
    return 0.25 * (v[static_cast<size_t>(j - 2)] + v[static_cast<size_t>(j)]) +
           0.5 * v[static_cast<size_t>(j - 1)];
  };
  TextOutput out;
  if (!out.create(power_spectrum_file_name())) return;
  out.line("Wavelength   Original     Transformed");
  const double dx = filter_parameters().CELL_DX;
  for (int j = 1; j <= kSpectrumRows; ++j)
    out.line(spectrum_value_field((j - 1) * dx) + spectrum_value_field(smooth(s.before, j)) +
             spectrum_value_field(smooth(s.after, j)));
  if (!out.close()) out.discard();
}

// Writes one row of the transform array (nn1 complex values): the fill value, and the
// padded row j - qy where it lies.
bool array_row(const DiskTransformRequest& q, int32_t j, float fill, float* real_row,
               float* complex_row) {
  const TransformSizes& s = q.sizes;
  for (int32_t c = 0; c < s.nn1; ++c) {
    complex_row[2 * c] = fill;
    complex_row[2 * c + 1] = 0.0f;
  }
  const int32_t padded = j - s.qy;
  if (padded < 1 || padded > s.nyp) return true;
  if (!read_padded_row(*q.work, s, q.sense, padded, real_row)) return false;
  for (int32_t c = 0; c < s.nxp; ++c) complex_row[2 * (s.qx + c)] = real_row[c];
  return true;
}

}  // namespace

bool disk_operator_code(int32_t code, const std::array<int32_t, 3>& iparams,
                        const std::array<float, 8>& rparams) {
  const FilterRecord* f = find_filter(code);
  if (f == nullptr) return false;
  // Some options combine passes, or work by panels, which the disk path has not.
  return f->single_operator || (f->on_disk != nullptr && f->on_disk(iparams, rparams));
}

int32_t DISK_FFT_OPERATORS(DiskFftFiles& files, int32_t l1, int32_t l2, int32_t code,
                           float* column) {
  for (ByteFile* f : files.at) f->seek(0);
  const float cells = static_cast<float>(l1) * static_cast<float>(l2);
  RingSums sums;
  const FilterRecord* filter = find_filter(code);
  const size_t bytes = static_cast<size_t>(l2) * 8;
  for (int32_t i = 1; i <= l1; ++i) {
    const bool first_half = i <= l1 / 2;
    if (!files.position(first_half ? 3 : 4).read(column, bytes)) return kDiskFftFileFailed;
    const double u = first_axis_wavenumber(i, l1);
    const int32_t fx = signed_index(i, l1);
    for (int32_t j = 1; j <= l2; ++j) {
      float* f = column + 2 * (j - 1);
      const double v = second_axis_wavenumber(j, l2);
      f[0] /= cells;
      f[1] /= cells;
      const float k = static_cast<float>(std::sqrt(u * u + v * v));
      const bool binned = k < 0.5f;
      const size_t b = binned ? static_cast<size_t>(512.0f * k) : 0;
      if (binned) sums.before[b] += f[0] * f[0] + f[1] * f[1];
      if (filter != nullptr && filter->apply_on_disk != nullptr) {
        filter->apply_on_disk(u, v, fx, signed_index(j, l2), f);
      } else if (filter != nullptr && filter->apply != nullptr) {
        filter->apply(u, v, k, f);
      }
      if (binned) sums.after[b] += f[0] * f[0] + f[1] * f[1];
    }
    if (!files.position(first_half ? 1 : 2).write(column, bytes)) return kDiskFftFileFailed;
  }
  if ((filter_parameters().POWER_SPECTRUM_ON & 1) != 0) write_disk_spectrum(sums);
  return 0;
}

bool HORIZONTAL_GRADIENT_SQUARED(int32_t nx, int32_t ny, double dx, double dy, ByteFile& work) {
  if (nx < 1 || ny < 1) return true;
  const size_t n = static_cast<size_t>(nx);
  std::vector<float> w(3 * n), out(n, 0.0f);
  const auto at = [nx](int32_t row) { return 512 + int64_t{row - 1} * 4 * nx; };
  // Rows are read ahead of the rows written, so the window holds the original values.
  if (ny >= 2 &&
      (!work.read_at(at(1), w.data(), n * 4) || !work.read_at(at(2), w.data() + n, n * 4)))
    return false;
  for (int32_t i = 2; i <= ny - 1; ++i) {
    if (!work.read_at(at(i + 1), w.data() + 2 * n, n * 4)) return false;
    const float* r1 = w.data();
    const float* r2 = w.data() + n;
    const float* r3 = w.data() + 2 * n;
    for (size_t q = 1; q + 1 < n; ++q) {
      const float sx = (r1[q + 1] - r1[q - 1]) + (r2[q + 1] - r2[q - 1]) + (r3[q + 1] - r3[q - 1]);
      const float sy = (r3[q - 1] - r1[q - 1]) + (r3[q] - r1[q]) + (r3[q + 1] - r1[q + 1]);
      const float gx = static_cast<float>(sx / dx / 6.0), gy = static_cast<float>(sy / dy / 6.0);
      out[q] = gx * gx + gy * gy;
    }
    if (!work.write_at(at(i), out.data(), n * 4)) return false;
    std::copy(w.begin() + static_cast<std::ptrdiff_t>(n), w.end(), w.begin());
  }
  std::fill(out.begin(), out.end(), 0.0f);
  return work.write_at(at(1), out.data(), n * 4) && work.write_at(at(ny), out.data(), n * 4);
}

int32_t DISK_FFT_TRANSFORM(const DiskTransformRequest& q) {
  const TransformSizes& s = q.sizes;
  // The padded grid must lie inside the transform array.
  if (q.work == nullptr || s.nxp < 1 || s.nyp < 1 || s.qx < 0 || s.qy < 0 || s.qx + s.nxp > s.nn1 ||
      s.qy + s.nyp > s.nn2)
    return kDiskFftBadLength;
  const size_t longest = static_cast<size_t>(std::max(s.nn1, s.nn2));
  auto complex_row = try_alloc_work<float>(2 * longest);
  auto real_row = try_alloc_work<float>(static_cast<size_t>(s.nxp));
  auto gradient_row = try_alloc_work<float>(static_cast<size_t>(s.nxp));
  if (!complex_row || !real_row || !gradient_row) return kDiskTransformNoMemory;
  std::array<ByteFile, 4> scratch;
  DiskFftFiles files;
  for (size_t p = 0; p < 4; ++p) {
    if (!open_anonymous_scratch(scratch[p], "~fftdisk")) return kDiskFftFileFailed;
    files.at[p] = &scratch[p];
  }
  // The array as the in-memory mode builds it: rows from the north, the padded grid at
  // its offsets, the average around it in extension mode 2.
  const float fill = q.extension_mode == 2 ? q.average : 0.0f;
  for (int32_t j = 1; j <= s.nn2; ++j) {
    if (!array_row(q, j, fill, real_row.get(), complex_row.get()) ||
        !files.position(j <= s.nn2 / 2 ? 1 : 2)
             .write(complex_row.get(), static_cast<size_t>(s.nn1) * 8))
      return kDiskFftFileFailed;
  }
  const int32_t forward[2] = {s.nn1, s.nn2};
  if (const int32_t st = DISK_FFT(files, 2, forward, 1); st != 0) return st;
  if (const int32_t st = DISK_FFT_OPERATORS(files, s.nn1, s.nn2, q.filter_code, complex_row.get());
      st != 0)
    return st;
  // The filtered data are the transposed array, an nn2 by nn1 array in its own order.
  const int32_t inverse[2] = {s.nn2, s.nn1};
  if (const int32_t st = DISK_FFT(files, 2, inverse, -1); st != 0) return st;
  // The total gradient adds the squared horizontal gradient of the grid itself.
  const bool total_gradient = q.filter_code == FILTER_TOTAL_GRADIENT;
  if (total_gradient && !HORIZONTAL_GRADIENT_SQUARED(s.nxp, s.nyp, q.dx, q.dy, *q.work))
    return kDiskFftFileFailed;
  files.position(3).seek(0);
  files.position(4).seek(0);
  for (int32_t j = 1; j <= s.nn2; ++j) {
    if (!files.position(j <= s.nn2 / 2 ? 3 : 4)
             .read(complex_row.get(), static_cast<size_t>(s.nn1) * 8))
      return kDiskFftFileFailed;
    const int32_t padded = j - s.qy;
    if (padded < 1 || padded > s.nyp) continue;
    if (total_gradient && !read_padded_row(*q.work, s, q.sense, padded, gradient_row.get()))
      return kDiskFftFileFailed;
    for (int32_t c = 0; c < s.nxp; ++c) {
      const float v = complex_row[2 * static_cast<size_t>(s.qx + c)];
      real_row[c] = total_gradient ? std::sqrt(v * v + gradient_row[c]) : v;
    }
    if (!write_padded_row(*q.work, s, q.sense, padded, real_row.get())) return kDiskFftFileFailed;
  }
  return q.work->flush() ? 0 : kDiskFftFileFailed;
}

}  // namespace qel::transforms
