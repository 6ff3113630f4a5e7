// Exported line routines: resampling at equal spacing and clipping to a window.
#include <algorithm>
#include <vector>

#include "common/abi.h"
#include "numerics/line_clipping.h"
#include "numerics/line_resample.h"
#include "qelmath/qel_geometry.h"

namespace {

// The callers' arrays hold at least the vertices and at most the capped sample count.
size_t line_room(int32_t n) { return static_cast<size_t>(std::max(n, qel::kMaxLineSamples)); }
size_t count_of(const int32_t* n) { return *n > 0 ? static_cast<size_t>(*n) : 0; }

void put_sections(const std::vector<qel::LineSection>& s, int32_t* count, int32_t* first,
                  int32_t* last) {
  *count = static_cast<int32_t>(s.size());
  for (size_t k = 0; k < s.size(); ++k) {
    first[k] = s[k].first + 1;
    last[k] = s[k].last + 1;
  }
}

template <typename T>
void window_line(const int32_t* n, T* x, T* y, const int32_t* mode, const double* window,
                 int32_t* sections, int32_t* first, int32_t* last, const int32_t* zone,
                 const double* params) {
  std::span<T> xs(x, count_of(n)), ys(y, count_of(n));
  if (*mode == 1) {
    const T box[4] = {static_cast<T>(window[0]), static_cast<T>(window[1]),
                      static_cast<T>(window[2]), static_cast<T>(window[3])};
    put_sections(qel::window_line_to_box<T>(xs, ys, std::span<const T, 4>(box)), sections, first,
                 last);
  } else {
    put_sections(
        qel::window_line_to_geographic<T>(xs, ys, std::span<const double, 4>(window + 4, 4), *zone,
                                          qel::ParamsIn(params, qel::kProjectionParameterCount)),
        sections, first, last);
  }
}

}  // namespace

QEL_EXPORT void INTERP_LINE(int32_t* n, double* x, double* y, float* v, const float* q,
                            const float* scale, double* xw, double* yw, float* vw) {
  qel::guarded_void([&] {
    const size_t room = line_room(*n);
    const qel::LineArrays<double> a{{x, room},  {y, room},  {v, room},
                                    {xw, room}, {yw, room}, {vw, room}};
    *n = qel::interp_line(*n, a, *q, *scale);
  });
}

QEL_EXPORT void INTERP_LINE_4(int32_t* n, float* x, float* y, float* v, const float* q,
                              const float* scale, float* xw, float* yw, float* vw) {
  qel::guarded_void([&] {
    const size_t room = line_room(*n);
    const qel::LineArrays<float> a{{x, room},  {y, room},  {v, room},
                                   {xw, room}, {yw, room}, {vw, room}};
    *n = qel::interp_line_4(*n, a, *q, *scale);
  });
}

QEL_EXPORT int32_t INWIN(const double* x, const double* y, const double* box) {
  return qel::guarded_value<int32_t>(
      0, [&]() -> int32_t { return qel::region_code(*x, *y, std::span<const double, 4>(box, 4)); });
}

QEL_EXPORT int32_t INWIN4(const float* x, const float* y, const float* box) {
  return qel::guarded_value<int32_t>(
      0, [&]() -> int32_t { return qel::region_code(*x, *y, std::span<const float, 4>(box, 4)); });
}

QEL_EXPORT void WINDOW_LINE_TO_BOX(const int32_t* n, double* x, double* y, const double* box,
                                   int32_t* sections, int32_t* first, int32_t* last) {
  qel::guarded_void([&] {
    put_sections(qel::window_line_to_box<double>(std::span<double>(x, count_of(n)),
                                                 std::span<double>(y, count_of(n)),
                                                 std::span<const double, 4>(box, 4)),
                 sections, first, last);
  });
}

QEL_EXPORT void WINDOW_LINE(const int32_t* n, double* x, double* y, const int32_t* mode,
                            const double* window, int32_t* sections, int32_t* first, int32_t* last,
                            const void*, const void*, const int32_t* zone, const double* params) {
  qel::guarded_void(
      [&] { window_line(n, x, y, mode, window, sections, first, last, zone, params); });
}

QEL_EXPORT void WINDOW_LINE_4(const int32_t* n, float* x, float* y, const int32_t* mode,
                              const double* window, int32_t* sections, int32_t* first,
                              int32_t* last, const void*, const void*, const int32_t* zone,
                              const double* params) {
  qel::guarded_void(
      [&] { window_line(n, x, y, mode, window, sections, first, last, zone, params); });
}
