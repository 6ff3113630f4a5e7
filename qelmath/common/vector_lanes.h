// Short vectors of the compiler (GCC's and clang's vector extensions) for the few loops
// over whole rows that the optimiser does not vectorise at the library's -O2: a value
// per lane, comparisons giving all-ones lanes, selection by those masks. Nothing here
// changes a result: each lane computes what the scalar code computes.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qel::lanes {

using f32x4 = float __attribute__((vector_size(16)));
using f64x2 = double __attribute__((vector_size(16)));
using i32x4 = int32_t __attribute__((vector_size(16)));
using i64x2 = int64_t __attribute__((vector_size(16)));
// Four lanes of an integer type.
template <typename T>
struct Four {
  typedef T type __attribute__((vector_size(4 * sizeof(T))));
};

template <typename V>
V load(const void* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V>
void store(void* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// Every lane of v holding x (a scalar in an operation with a vector stands for it in
// every lane).
template <typename V, typename T>
V splat(T x) {
  return V{} + x;
}

// Comparisons giving masks (all ones where true, all zeros else) and the choice by a
// mask: a where the mask lane is all ones, else b. On SSE2 through the processor's own
// instructions: the compiler takes the results of its generic comparisons for truth
// values, normalises them lane by lane when they are combined, and turns the generic
// choice into a branch per lane.
#if defined(__SSE2__)
inline i32x4 mask32(__m128 m) { return reinterpret_cast<i32x4>(_mm_castps_si128(m)); }
inline i64x2 mask64(__m128d m) { return reinterpret_cast<i64x2>(_mm_castpd_si128(m)); }
inline i32x4 less(f32x4 a, f32x4 b) { return mask32(_mm_cmplt_ps(a, b)); }
inline i32x4 greater(f32x4 a, f32x4 b) { return mask32(_mm_cmpgt_ps(a, b)); }
inline i32x4 equal(i32x4 a, i32x4 b) {
  return reinterpret_cast<i32x4>(
      _mm_cmpeq_epi32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
inline i64x2 less(f64x2 a, f64x2 b) { return mask64(_mm_cmplt_pd(a, b)); }
inline i64x2 less_equal(f64x2 a, f64x2 b) { return mask64(_mm_cmple_pd(a, b)); }
inline i64x2 greater(f64x2 a, f64x2 b) { return mask64(_mm_cmpgt_pd(a, b)); }
inline f32x4 min(f32x4 a, f32x4 b) { return _mm_min_ps(a, b); }
inline f32x4 max(f32x4 a, f32x4 b) { return _mm_max_ps(a, b); }
// The mask of each pair of single lanes, low or high, as a mask of two double lanes.
inline i64x2 widen_mask_low(i32x4 m) {
  const __m128 f = _mm_castsi128_ps(reinterpret_cast<__m128i>(m));
  return mask64(_mm_castps_pd(_mm_unpacklo_ps(f, f)));
}
inline i64x2 widen_mask_high(i32x4 m) {
  const __m128 f = _mm_castsi128_ps(reinterpret_cast<__m128i>(m));
  return mask64(_mm_castps_pd(_mm_unpackhi_ps(f, f)));
}
inline f32x4 select(i32x4 mask, f32x4 a, f32x4 b) {
  const __m128 m = _mm_castsi128_ps(reinterpret_cast<__m128i>(mask));
  return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
}
inline f64x2 select(i64x2 mask, f64x2 a, f64x2 b) {
  const __m128d m = _mm_castsi128_pd(reinterpret_cast<__m128i>(mask));
  return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
}
#else
inline i64x2 widen_mask_low(i32x4 m) { return i64x2{m[0], m[1]}; }
inline i64x2 widen_mask_high(i32x4 m) { return i64x2{m[2], m[3]}; }
inline i32x4 less(f32x4 a, f32x4 b) { return a < b; }
inline i32x4 greater(f32x4 a, f32x4 b) { return a > b; }
inline i32x4 equal(i32x4 a, i32x4 b) { return a == b; }
inline i64x2 less(f64x2 a, f64x2 b) { return a < b; }
inline i64x2 less_equal(f64x2 a, f64x2 b) { return a <= b; }
inline i64x2 greater(f64x2 a, f64x2 b) { return a > b; }
inline f32x4 select(i32x4 mask, f32x4 a, f32x4 b) {
  return reinterpret_cast<f32x4>((reinterpret_cast<i32x4>(a) & mask) |
                                 (reinterpret_cast<i32x4>(b) & ~mask));
}
inline f64x2 select(i64x2 mask, f64x2 a, f64x2 b) {
  return reinterpret_cast<f64x2>((reinterpret_cast<i64x2>(a) & mask) |
                                 (reinterpret_cast<i64x2>(b) & ~mask));
}
inline f32x4 min(f32x4 a, f32x4 b) { return select(b < a, b, a); }
inline f32x4 max(f32x4 a, f32x4 b) { return select(b > a, b, a); }
#endif

// a where the mask lane is all ones, else b, chosen by each lane's sign bit: one
// instruction where the processor has one (SSE4.1 on), three or four without.
inline f32x4 blend(i32x4 mask, f32x4 a, f32x4 b) { return mask < 0 ? a : b; }

// a when c holds, else b, chosen without a branch.
#if defined(__SSE2__)
inline float choose(bool c, float a, float b) {
  const __m128 m = _mm_castsi128_ps(_mm_cvtsi32_si128(-static_cast<int32_t>(c)));
  return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(m, _mm_set1_ps(a)), _mm_andnot_ps(m, _mm_set1_ps(b))));
}
#else
inline float choose(bool c, float a, float b) {
  uint32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  const uint32_t m = 0u - static_cast<uint32_t>(c), r = (ia & m) | (ib & ~m);
  float out;
  std::memcpy(&out, &r, 4);
  return out;
}
#endif

// The magnitude of each lane (the sign bit cleared, as fabs does).
inline f64x2 abs(f64x2 v) {
  return reinterpret_cast<f64x2>(reinterpret_cast<i64x2>(v) & splat<i64x2>(INT64_MAX));
}
inline f32x4 abs(f32x4 v) {
  return reinterpret_cast<f32x4>(reinterpret_cast<i32x4>(v) & splat<i32x4>(INT32_MAX));
}

// The low and the high two lanes of singles widened to doubles, and two pairs of
// doubles rounded to singles: the compiler's own conversion between vectors of
// different widths goes lane by lane, the processor's converts whole vectors.
#if defined(__SSE2__)
inline f64x2 widen_low(f32x4 v) { return _mm_cvtps_pd(v); }
inline f64x2 widen_high(f32x4 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }
inline f32x4 narrow(f64x2 low, f64x2 high) {
  return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}
#else
inline f64x2 widen_low(f32x4 v) { return f64x2{v[0], v[1]}; }
inline f64x2 widen_high(f32x4 v) { return f64x2{v[2], v[3]}; }
inline f32x4 narrow(f64x2 low, f64x2 high) {
  return f32x4{static_cast<float>(low[0]), static_cast<float>(low[1]), static_cast<float>(high[0]),
               static_cast<float>(high[1])};
}
#endif

}  // namespace qel::lanes
