// Exported curve and channel routines: argument conversion only.
#include <span>

#include "common/abi.h"
#include "numerics/channel_detrend.h"
#include "numerics/channel_filter.h"
#include "numerics/telluric_background.h"
#include "numerics/tension_spline.h"
#include "qelmath/qel_channels.h"

namespace {

size_t points(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }

template <typename T>
void filter(const float* dt, const int32_t* length, const int32_t* stride, const int32_t* count,
            const int32_t* start, const T* input, float* output) {
  qel::guarded_void([&] {
    const qel::ChannelLayout at{int64_t{*start} - 1, *stride, *count};
    qel::filter_channel(input, output, at, *dt, *length);
  });
}

}  // namespace

QEL_EXPORT void TCUBSPL(const int32_t* n, const double* x, double* c, const double* slope1,
                        const double* slopen, const int32_t* ends, const double* sigma,
                        int32_t* status) {
  qel::guarded(status, {-1001, -1}, [&] {
    *status = qel::tcubspl({x, points(*n)}, {c, 3 * points(*n)}, *slope1, *slopen, *ends, *sigma);
  });
}

QEL_EXPORT double TCUBVAL(const int32_t* n, const double* x, const double* c, const double* t) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    return qel::tcubval({x, points(*n)}, {c, 3 * points(*n)}, *t);
  });
}

QEL_EXPORT void FILTER_DATA_CHANNEL(const void*, const float* dt, const int32_t* length,
                                    const int32_t* stride, const int32_t* count,
                                    const int32_t* start, const int16_t* input, float* output) {
  filter(dt, length, stride, count, start, input, output);
}

QEL_EXPORT void FILTER_REAL_DATA_CHANNEL(const void*, const float* dt, const int32_t* length,
                                         const int32_t* stride, const int32_t* count,
                                         const int32_t* start, const float* input, float* output) {
  filter(dt, length, stride, count, start, input, output);
}

QEL_EXPORT void DETREND_DATA_CHANNEL(const int32_t* mode, const int32_t* trend_type,
                                     const int32_t* r, const int32_t* v, const int32_t* ch,
                                     const int32_t* g, const int32_t* s, const int32_t* w,
                                     const int32_t* samples, const int32_t* a, const int32_t* b,
                                     const int32_t* c, const int32_t* flags, const void*,
                                     double* breaks, double* coef, double* mean, double* stddev,
                                     const void*, float* trend, float* data) {
  qel::guarded_void([&] {
    qel::DetrendRequest q;
    q.mode = *mode, q.trend_type = *trend_type, q.R = *r, q.V = *v, q.ch = *ch, q.G = *g;
    q.S = *s, q.W = *w, q.samples = *samples;
    q.A = a, q.B = b, q.C = c, q.F = flags;
    q.breaks = breaks, q.coef = coef, q.mean = mean, q.stddev = stddev;
    q.trend = trend, q.data = data;
    qel::detrend_channel(q);
  });
}

QEL_EXPORT void EVALUATE_TELLURIC(const int32_t* mode, const void*, const int32_t* l,
                                  const int32_t* row, const int32_t* m, const int32_t* b,
                                  const void*, const int32_t* i1, const int32_t* i2,
                                  const int32_t* i3, const void*, double* positions, double* coef,
                                  const float* records, double* coef_out, float* curve) {
  qel::guarded_void([&] {
    qel::TelluricRequest q;
    q.mode = *mode, q.L = *l, q.row = *row, q.m = *m, q.B = *b;
    q.I1 = i1, q.I2 = i2, q.I3 = i3;
    q.positions = positions, q.coef = coef, q.records = records, q.coef_out = coef_out;
    q.curve = curve;
    qel::evaluate_telluric(q);
  });
}

QEL_EXPORT void EVALUATE_TELLURIC_QUADRATIC(const int32_t* row, const int32_t* i1,
                                            const int32_t* i2, const int32_t* i3, const double* y1,
                                            const double* y2, const double* y3, const int32_t* ld,
                                            const void*, float* curve) {
  qel::guarded_void([&] {
    const auto r0 = static_cast<size_t>(*row - 1), lead = static_cast<size_t>(*ld);
    qel::write_quadratic(*i1, *i2, *i3, *y1, *y2, *y3, [&](int32_t i) -> float& {
      return curve[r0 + static_cast<size_t>(i - 1) * lead];
    });
  });
}
