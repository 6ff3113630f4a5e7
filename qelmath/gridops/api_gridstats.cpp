// Exported entry points of point values, statistics, loading and histograms.
#include <algorithm>
#include <cstdlib>
#include <span>

#include "common/abi.h"
#include "common/grid_header.h"
#include "gridops/grid_histograms.h"
#include "gridops/grid_point_values.h"
#include "gridops/grid_statistics.h"
#include "gridops/local_quadratic.h"
#include "qelmath/qel_gridstats.h"

namespace {

using qel::dhdr_of;
using qel::ihdr_of;

void put(const qel::Ihdr& h, int32_t* p) { std::copy(h.begin(), h.end(), p); }
void put(const qel::Dhdr& h, double* p) { std::copy(h.begin(), h.end(), p); }
void put(const qel::Dhdr& h, float* p) {
  std::transform(h.begin(), h.end(), p, [](double v) { return static_cast<float>(v); });
}

size_t cells(int32_t nx, int32_t ny) {
  return static_cast<size_t>(std::max(nx, 0)) * static_cast<size_t>(std::max(ny, 0));
}

std::span<const float> memory_grid(const int32_t* memory, const float* grid, const qel::Ihdr& ih) {
  if (*memory == 0 || grid == nullptr) return {};
  return {grid, cells(ih[qel::ih::NX_OUT], ih[qel::ih::NY_OUT])};
}

}  // namespace

QEL_EXPORT void GRDVALD(const int32_t* memory, const char* file, int32_t file_len,
                        const int32_t* ihdr, const double* dhdr, const float* grid,
                        const int32_t* count, const double* x, const double* y, float* values,
                        int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const qel::Ihdr ih = ihdr_of(ihdr);
    const qel::Dhdr dh = dhdr_of(dhdr);
    const std::string name = qel::text_in(file, file_len);
    const size_t n = qel::count_of(*count);
    const qel::PointGridSource src{*memory != 0, name, memory_grid(memory, grid, ih)};
    *status = qel::grid_values_at_points(src, ih, dh, *count, {x, n}, {y, n}, {values, n});
  });
}

QEL_EXPORT void GRDVALDS(const int32_t* memory, const char* file, int32_t file_len,
                         const int32_t* ihdr, const float* shdr, const float* grid,
                         const int32_t* count, const double* x, const double* y, float* values,
                         int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const qel::Dhdr dh = dhdr_of(shdr);
    GRDVALD(memory, file, file_len, ihdr, dh.data(), grid, count, x, y, values, status);
  });
}

QEL_EXPORT void GRDVAL(const int32_t* memory, const char* file, int32_t file_len,
                       const int32_t* ihdr, const float* shdr, const float* grid,
                       const int32_t* count, const float* x, const float* y, float* values,
                       int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const std::string name = qel::text_in(file, file_len);
    if (name.empty()) {
      *status = -1;
      return;
    }
    const qel::Ihdr ih = ihdr_of(ihdr);
    const qel::Dhdr dh = dhdr_of(shdr);
    const size_t n = qel::count_of(*count);
    const qel::PointGridSource src{*memory != 0, name, memory_grid(memory, grid, ih)};
    *status = qel::grid_values_at_points(
        src, ih, *count, [&](int32_t j) { return qel::locate_point_single(x[j], y[j], ih, dh); },
        {values, n});
  });
}

QEL_EXPORT float WEIGHTED_3X3_VALUE(const float* values, const int32_t* ld, const int32_t* centre,
                                    const double*, const double*, const double* wx,
                                    const double* wy) {
  return qel::guarded_value<float>(-1.0E32F, [&]() -> float {
    return qel::local_quadratic::weighted_3x3(values, *ld, std::ptrdiff_t{*centre} - 2,
                                              {wx[0], wx[1], wx[2]}, {wy[0], wy[1], wy[2]});
  });
}

QEL_EXPORT void GRDSTAT(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
                        float* minimum, float* maximum, float* mean, float* deviation,
                        int32_t* valid, int32_t* dummies, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const qel::Ihdr ih = ihdr_of(ihdr);
    qel::Dhdr dh = dhdr_of(dhdr);
    qel::GridStatistics s;
    *status = qel::grid_file_statistics(qel::text_in(file, file_len), ih, dh, s);
    if (*status != 0) return;
    put(dh, dhdr);
    *minimum = s.minimum;
    *maximum = s.maximum;
    *mean = s.mean;
    *deviation = s.deviation;
    *valid = s.valid;
    *dummies = s.dummies;
  });
}

QEL_EXPORT void GRDSTATS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                         float* minimum, float* maximum, float* mean, float* deviation,
                         int32_t* valid, int32_t* dummies, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(shdr);
    GRDSTAT(file, file_len, ihdr, dh.data(), minimum, maximum, mean, deviation, valid, dummies,
            status);
    put(dh, shdr);
  });
}

QEL_EXPORT void GEOSTAT(const float* grid, int32_t* ihdr, double* dhdr, int32_t* valid,
                        int32_t* dummies, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Ihdr ih = ihdr_of(ihdr);
    qel::Dhdr dh = dhdr_of(dhdr);
    *status = qel::grid_array_statistics({grid, cells(ih[qel::ih::NX], ih[qel::ih::NY])}, ih, dh);
    if (*status != 0) return;
    put(ih, ihdr);
    put(dh, dhdr);
    *valid = ih[qel::ih::VALID];
    *dummies = ih[qel::ih::DUMMIES];
  });
}

QEL_EXPORT void GEOLOAD(const char* file, int32_t file_len, int32_t* ihdr, double* dhdr,
                        float* grid, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Ihdr ih = ihdr_of(ihdr);
    qel::Dhdr dh = dhdr_of(dhdr);
    const std::span<float> out{grid, grid ? cells(ih[qel::ih::NX], ih[qel::ih::NY]) : 0};
    const std::string name = qel::text_in(file, file_len);
    *status = qel::load_grid(name, ih, dh, out);
    if (name.empty()) return;
    put(ih, ihdr);
    put(dh, dhdr);
  });
}

QEL_EXPORT void GRDHST(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
                       const float* clip, int32_t* histogram, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(dhdr);
    qel::Histogram4096 h;
    std::copy_n(histogram, h.size(), h.begin());
    *status = qel::grid_file_histogram(qel::text_in(file, file_len), ihdr_of(ihdr), dh, *clip, h);
    std::copy(h.begin(), h.end(), histogram);
    put(dh, dhdr);
  });
}

QEL_EXPORT void GRDHSTS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                        const float* clip, int32_t* histogram, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(shdr);
    GRDHST(file, file_len, ihdr, dh.data(), clip, histogram, status);
    put(dh, shdr);
  });
}

QEL_EXPORT void GRDHST_SUBSET(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
                              const double* x1, const double* x2, const double* y1,
                              const double* y2, const float* clip, int32_t* histogram,
                              int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(dhdr);
    qel::Histogram4096 h;
    std::copy_n(histogram, h.size(), h.begin());
    *status = qel::grid_subset_histogram(qel::text_in(file, file_len), ihdr_of(ihdr), dh,
                                         {*x1, *x2, *y1, *y2}, *clip, h);
    std::copy(h.begin(), h.end(), histogram);
    put(dh, dhdr);
  });
}

QEL_EXPORT void GRDHST_SUBSETS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                               const float* x1, const float* x2, const float* y1, const float* y2,
                               const float* clip, int32_t* histogram, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(shdr);
    const double a = *x1, b = *x2, c = *y1, d = *y2;
    GRDHST_SUBSET(file, file_len, ihdr, dh.data(), &a, &b, &c, &d, clip, histogram, status);
    put(dh, shdr);
  });
}

QEL_EXPORT void GRDCUMHST(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
                          const float* clip, int32_t* histogram, int32_t* table, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(dhdr);
    qel::Histogram4096 h, t;
    std::copy_n(histogram, h.size(), h.begin());
    std::copy_n(table, t.size(), t.begin());
    *status = qel::grid_cumulative_histogram(qel::text_in(file, file_len), ihdr_of(ihdr), dh, *clip,
                                             h, t);
    std::copy(h.begin(), h.end(), histogram);
    std::copy(t.begin(), t.end(), table);
    put(dh, dhdr);
  });
}

QEL_EXPORT void GRDCUMHSTS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                           const float* clip, int32_t* histogram, int32_t* table, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(shdr);
    GRDCUMHST(file, file_len, ihdr, dh.data(), clip, histogram, table, status);
    put(dh, shdr);
  });
}

QEL_EXPORT void GEOHIST(const float* grid, int32_t* ihdr, double* dhdr, const float* kept,
                        const int32_t* nbins, float* histogram, float* cumulative, float* bin_width,
                        float* lower, float* upper, int32_t* counted, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Ihdr ih = ihdr_of(ihdr);
    qel::Dhdr dh = dhdr_of(dhdr);
    const size_t nb = static_cast<size_t>(std::max(*nbins, 0));
    qel::ArrayHistogram out;
    *status = qel::grid_array_histogram({grid, cells(ih[qel::ih::NX], ih[qel::ih::NY])}, ih, dh,
                                        *kept, {histogram, nb}, {cumulative, nb}, out);
    if (*status != 0) return;
    put(ih, ihdr);
    put(dh, dhdr);
    *bin_width = out.bin_width;
    *counted = out.counted;
    if (out.has_bounds) {
      *lower = out.lower;
      *upper = out.upper;
    }
  });
}

QEL_EXPORT void GEOHISTS(const float* grid, int32_t* ihdr, const float* shdr, const float* kept,
                         const int32_t* nbins, float* histogram, float* cumulative,
                         float* bin_width, float* lower, float* upper, int32_t* counted,
                         int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::Dhdr dh = dhdr_of(shdr);
    GEOHIST(grid, ihdr, dh.data(), kept, nbins, histogram, cumulative, bin_width, lower, upper,
            counted, status);
  });
}
