#include "gridio/formats/cell_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/vector_lanes.h"
#include "gridio/binary/byte_order.h"
#include "gridio/header_reader.h"
#include "gridio/text/convert_values.h"

namespace qel::gridio {

namespace {

constexpr double SCALE_THRESHOLD = 1.0E-6;

// Bytes of the blocks of vectors read at a time: large enough that the reads cost little
// each, small enough that a block is still in the cache while it is decoded.
constexpr int64_t kReadAheadBytes = 512 * 1024;

template <typename T>
T load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

float finite_or_dummy(double v) {
  const float f = static_cast<float>(v);
  return std::isfinite(f) ? f : DUMMY_R4;
}

}  // namespace

CellLayout describe_cells(const Ihdr& ih, bool expanded) {
  CellLayout L;
  const int32_t s = ih[ih::SENSE];
  L.columns = s == -1 || s == 2 || s == -3 || s == 4;
  if (L.columns) {
    L.east_first = s == -3 || s == 4;
    L.runs_north_south = s == 2 || s == -3;
  } else {
    L.north_first = s == -2 || s == 3;
    L.east_first = !(s == 1 || s == -2);
  }
  L.es = std::abs(ih[ih::ELEMENT_SIZE]);
  if (expanded) L.es &= 0xFF;
  L.reversed = ih[ih::ELEMENT_SIZE] < 0 && !expanded;
  L.type = ih[ih::NUMBER_TYPE];
  L.length = L.columns ? ih[ih::NY] : ih[ih::NX];
  L.raw_bytes = static_cast<int64_t>(L.length) * L.es;
  L.stride = L.raw_bytes;
  L.first = static_cast<int64_t>(ih[ih::DATA_OFFSET]) + ih[ih::PREFIX];
  return L;
}

void framed_vectors(const Ihdr& ih, CellLayout& L) {
  L.stride += static_cast<int64_t>(ih[ih::PREFIX]) + ih[ih::SUFFIX];
}

int32_t read_raw_vector(CellSource& src, int32_t k, uint8_t*& raw) {
  const CellLayout& L = src.layout;
  const int64_t step = L.interleave * L.stride;  // bytes from one wanted vector to the next
  if (k >= src.block_first && k < src.block_first + src.block_count) {
    raw = src.block.data() + (k - src.block_first) * step;
    return 0;
  }
  const int64_t fit = step > 0 ? kReadAheadBytes / step : 0;
  // Vectors read one by one would be more than twice as many bytes as one block of them.
  const bool ahead = k < src.read_ahead_last && fit >= 2 && step <= 2 * L.raw_bytes;
  if (!ahead) {
    raw = src.raw.data();
    return src.bin.read_at(L.vector_at(k), raw, static_cast<size_t>(L.raw_bytes)) ? 0 : kCellsShort;
  }
  const int32_t count = static_cast<int32_t>(std::min<int64_t>(fit, src.read_ahead_last - k + 1));
  const size_t bytes = static_cast<size_t>((count - 1) * step + L.raw_bytes);
  if (src.block.size() < bytes) src.block.resize(bytes);
  src.block_first = src.block_count = 0;
  if (!src.bin.read_at(L.vector_at(k), src.block.data(), bytes)) return kCellsShort;
  src.block_first = k;
  src.block_count = count;
  raw = src.block.data();
  return 0;
}

namespace {

// The least double that rounds to infinity as a single (round to nearest, ties to even:
// the tie above the largest single goes up).
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// Integers of type T widened to singles, four lanes at a time.
template <typename T>
void widen_to_singles(const uint8_t* raw, std::span<float> out) {
  using V = typename lanes::Four<T>::type;
  const size_t n = out.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    lanes::store(out.data() + i,
                 __builtin_convertvector(lanes::load<V>(raw + i * sizeof(T)), lanes::f32x4));
  for (; i < n; ++i) out[i] = static_cast<float>(load<T>(raw + i * sizeof(T)));
}

// Doubles: not a number, infinite or below -1.0E32 become the dummy; the rest is rounded
// to single precision, and a value too large for a single becomes the dummy too.
void doubles_to_singles(const uint8_t* raw, std::span<float> out) {
  using namespace lanes;
  const size_t n = out.size();
  const f64x2 low = splat<f64x2>(-1.0E32), high = splat<f64x2>(kSingleOverflow);
  const f64x2 dummy = splat<f64x2>(static_cast<double>(DUMMY_R4));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const f64x2 a = load<f64x2>(raw + 8 * i), b = load<f64x2>(raw + 8 * i + 16);
    store(out.data() + i, narrow(select(less_equal(low, a) & less(a, high), a, dummy),
                                 select(less_equal(low, b) & less(b, high), b, dummy)));
  }
  for (; i < n; ++i) {
    const double d = load<double>(raw + 8 * i);
    out[i] = (!std::isfinite(d) || d < -1.0E32) ? DUMMY_R4 : finite_or_dummy(d);
  }
}

// Singles: not a number or infinite (every exponent bit set) become the dummy.
void singles(const uint8_t* raw, std::span<float> out) {
  using namespace lanes;
  const size_t n = out.size();
  const i32x4 exponent = splat<i32x4>(0x7F800000);
  const f32x4 dummy = splat<f32x4>(DUMMY_R4);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const f32x4 f = load<f32x4>(raw + 4 * i);
    store(out.data() + i, select(equal(reinterpret_cast<i32x4>(f) & exponent, exponent), dummy, f));
  }
  for (; i < n; ++i) {
    const float f = load<float>(raw + 4 * i);
    out[i] = std::isfinite(f) ? f : DUMMY_R4;
  }
}

}  // namespace

void decode_cells(const CellLayout& L, uint8_t* raw, std::span<float> out) {
  const size_t n = out.size();
  const bool vulcan = L.es == 8 && L.type == 4;
  if (L.reversed && L.es > 1 && !vulcan)
    reverse_each(raw, static_cast<int64_t>(n), static_cast<size_t>(L.es));
  const bool is_signed = L.type != 0;
  switch (L.es) {
    case 8:
      if (vulcan) {
        // Cells of number type 4 are binary64 values least significant byte first.
        for (size_t i = 0; i < n; ++i) {
          const double d = decode_binary64(raw + 8 * i, false);
          out[i] = (std::isnan(d) || d <= -1.0E8) ? DUMMY_R4 : finite_or_dummy(d);
        }
      } else {
        doubles_to_singles(raw, out);
      }
      break;
    case 4:
      if (L.type == 2)
        singles(raw, out);
      else if (is_signed)
        widen_to_singles<int32_t>(raw, out);
      else
        widen_to_singles<uint32_t>(raw, out);
      break;
    case 2:
      if (L.type == kSignedMagnitude) {  // DTED elevations
        for (size_t i = 0; i < n; ++i)
          out[i] = static_cast<float>(decode_signed_magnitude16(load<uint16_t>(raw + 2 * i)));
      } else if (is_signed) {
        widen_to_singles<int16_t>(raw, out);
      } else {
        widen_to_singles<uint16_t>(raw, out);
      }
      break;
    case 1:
      if (is_signed)
        widen_to_singles<int8_t>(raw, out);
      else
        widen_to_singles<uint8_t>(raw, out);
      break;
    default:
      // Any other size: the first byte of each element.
      for (size_t i = 0; i < n; ++i) {
        const uint8_t b = raw[i * static_cast<size_t>(L.es)];
        out[i] = is_signed ? static_cast<float>(static_cast<int8_t>(b)) : static_cast<float>(b);
      }
      break;
  }
}

void map_dummies(std::span<float> v, double dummy) {
  const double tol = dummy_tolerance(dummy);
  using namespace lanes;
  float* p = v.data();
  const size_t n = v.size();
  const f64x2 dummy2 = splat<f64x2>(dummy), tol2 = splat<f64x2>(tol);
  const f32x4 mark = splat<f32x4>(DUMMY_R4);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const f32x4 x = lanes::load<f32x4>(p + i);
    const i64x2 a = less(abs(widen_low(x) - dummy2), tol2);
    const i64x2 b = less(abs(widen_high(x) - dummy2), tol2);
    // The two masks of 64-bit lanes as one of 32-bit lanes, in lane order.
    const i32x4 near = {static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1]),
                        static_cast<int32_t>(b[0]), static_cast<int32_t>(b[1])};
    store(p + i, select(near, mark, x));
  }
  for (; i < n; ++i)
    if (near_dummy(p[i], dummy, tol)) p[i] = DUMMY_R4;
}

void non_finite_to_dummy(std::span<float> v) {
  for (float& x : v)
    if (!std::isfinite(x)) x = DUMMY_R4;
}

void scale_cells(std::span<float> v, double base, double mult) {
  if (!(std::fabs(mult - 1.0) > SCALE_THRESHOLD || std::fabs(base) > SCALE_THRESHOLD)) return;
  for (float& x : v)
    if (x > DUMMY_LIMIT) x = scaled_value(x, base, mult);
}

void finish_binary_vector(const CellSource& src, std::span<float> out) {
  const CellLayout& L = src.layout;
  if (L.stored_reversed()) std::reverse(out.begin(), out.end());
  map_dummies(out, (*src.dh)[dh::DUMMY]);
  if (L.scaled) scale_cells(out, (*src.dh)[dh::BASE], (*src.dh)[dh::MULT]);
}

int32_t read_binary_cells(CellSource& src, int32_t k, std::span<float> out) {
  uint8_t* raw = nullptr;
  if (int32_t rc = read_raw_vector(src, k, raw); rc != 0) return rc;
  decode_cells(src.layout, raw, out);
  finish_binary_vector(src, out);
  return 0;
}

int32_t read_listed_cells(CellSource& src, int32_t k, std::span<float> out) {
  if (!src.text.read_list(out)) return -1000 - k;
  non_finite_to_dummy(out);
  if (src.layout.stored_reversed()) std::reverse(out.begin(), out.end());
  const Dhdr& dh = *src.dh;
  map_dummies(out, dh[dh::DUMMY]);
  scale_cells(out, dh[dh::BASE], dh[dh::MULT]);
  return 0;
}

int32_t skip_counted_lines(TextGridReader& reader, const Ihdr& ih) {
  reader.skip_lines(ih[ih::DATA_OFFSET]);
  return 0;
}

}  // namespace qel::gridio
