#include "gridio/formats/cell_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gridio/binary/byte_order.h"
#include "gridio/header_reader.h"
#include "gridio/text/convert_values.h"

namespace qel::gridio {

namespace {

constexpr double SCALE_THRESHOLD = 1.0E-6;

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

int32_t read_raw_vector(CellSource& src, int32_t k) {
  const CellLayout& L = src.layout;
  return src.bin.read_at(L.vector_at(k), src.raw.data(), static_cast<size_t>(L.raw_bytes))
             ? 0
             : kCellsShort;
}

void decode_cells(const CellLayout& L, uint8_t* raw, std::span<float> out) {
  const size_t n = out.size();
  const bool vulcan = L.es == 8 && L.type == 4;
  if (L.reversed && L.es > 1 && !vulcan)
    reverse_each(raw, static_cast<int64_t>(n), static_cast<size_t>(L.es));
  const bool is_signed = L.type != 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = raw + i * static_cast<size_t>(L.es);
    switch (L.es) {
      case 8: {
        // Cells of number type 4 are binary64 values least significant byte first.
        const double d = vulcan ? decode_binary64(p, false) : load<double>(p);
        if (vulcan)
          out[i] = (std::isnan(d) || d <= -1.0E8) ? DUMMY_R4 : finite_or_dummy(d);
        else
          out[i] = (!std::isfinite(d) || d < -1.0E32) ? DUMMY_R4 : finite_or_dummy(d);
        break;
      }
      case 4:
        if (L.type == 2) {
          const float f = load<float>(p);
          out[i] = std::isfinite(f) ? f : DUMMY_R4;
        } else {
          out[i] = is_signed ? static_cast<float>(load<int32_t>(p))
                             : static_cast<float>(load<uint32_t>(p));
        }
        break;
      case 2:
        if (L.type == kSignedMagnitude)  // DTED elevations
          out[i] = static_cast<float>(decode_signed_magnitude16(load<uint16_t>(p)));
        else
          out[i] = is_signed ? static_cast<float>(load<int16_t>(p))
                             : static_cast<float>(load<uint16_t>(p));
        break;
      default:
        out[i] =
            is_signed ? static_cast<float>(static_cast<int8_t>(p[0])) : static_cast<float>(p[0]);
        break;
    }
  }
}

void map_dummies(std::span<float> v, double dummy) {
  const double tol = dummy_tolerance(dummy);
  for (float& x : v)
    if (near_dummy(x, dummy, tol)) x = DUMMY_R4;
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
  if (int32_t rc = read_raw_vector(src, k); rc != 0) return rc;
  decode_cells(src.layout, src.raw.data(), out);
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
