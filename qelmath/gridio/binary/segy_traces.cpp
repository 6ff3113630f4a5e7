#include "gridio/binary/segy_traces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "common/byte_file.h"
#include "gridio/binary/byte_order.h"
#include "gridio/binary/ibm_float.h"

namespace qel {
namespace {

// Bytes per sample of a format code; 0 for codes that read no samples.
size_t sample_size(int32_t format) {
  switch (format) {
    case 1:
    case 7:
    case -1:
    case -7:
    case 2:
    case -2:
      return 4;
    case 3:
    case -3:
      return 2;
    case 4:
    case -4:
      return 1;
    default:
      return 0;
  }
}

bool to_16_bit(int32_t format, int32_t output_type) {
  return output_type == 3 && (format == 3 || format == -3 || format == 4 || format == -4);
}

// Decodes one sample as a single real.
float decode(int32_t format, const unsigned char* p) {
  switch (format) {
    case 1:
      return ibm_to_single(p);
    case 7: {
      const unsigned char w[4] = {p[3], p[2], p[1], p[0]};
      return ibm_to_single(w);
    }
    case -1:
    case -7:
      return load_host<float>(p);
    case 2:
      return static_cast<float>(load_big_endian<int32_t>(p));
    case -2:
      return static_cast<float>(load_host<int32_t>(p));
    case 3:
      return static_cast<float>(load_big_endian<int16_t>(p));
    case -3:
      return static_cast<float>(load_host<int16_t>(p));
    default:
      return static_cast<float>(p[0]);
  }
}

int16_t decode_16(int32_t format, const unsigned char* p) {
  switch (format) {
    case 3:
      return load_big_endian<int16_t>(p);
    case -3:
      return load_host<int16_t>(p);
    default:
      return static_cast<int16_t>(p[0]);
  }
}

// Minimum and maximum; values that are not finite take no part.
template <typename T, typename Value>
void range_of(const T* values, size_t n, Value value, float* range) {
  bool any = false;
  float lo = 0, hi = 0;
  for (size_t i = 0; i < n; ++i) {
    const float v = value(values[i]);
    if (!std::isfinite(v)) continue;
    if (!any || v < lo) lo = v;
    if (!any || v > hi) hi = v;
    any = true;
  }
  range[0] = lo;
  range[1] = hi;
}

}  // namespace

int32_t read_segy_traces(const std::filesystem::path& path, const SegyLayout& layout,
                         float* samples, int16_t* samples16, float* ranges) {
  if (layout.traces < 2 || layout.samples < 2) return kSegyTooSmall;
  const size_t ns = static_cast<size_t>(layout.samples);
  const size_t width = sample_size(layout.format);
  const size_t trace_bytes = ns * std::max<size_t>(width, 1);
  std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[trace_bytes]);
  if (!work) return kSegyNoMemory;

  ByteFile file;
  if (!file.open(path, ByteFile::Mode::Read)) return kSegyCannotOpen;

  int64_t pos = 0;
  if (layout.start > 0) {
    pos = layout.start + 2 * (layout.before + layout.after);
    if (pos < 0) return kSegyBadPosition;
  }
  const bool sixteen = to_16_bit(layout.format, layout.output_type);
  for (int32_t t = 0; t < layout.traces; ++t) {
    if (layout.before > 0) pos += layout.before;
    if (layout.start > 0) pos += layout.extra_skip;
    if (pos < 0) return kSegyBadPosition;
    const size_t column = static_cast<size_t>(t) * ns;
    if (width > 0) {
      if (!file.read_at(pos, work.get(), ns * width)) return kSegyEndOfFile - t;
      pos += static_cast<int64_t>(ns * width);
      for (size_t i = 0; i < ns; ++i) {
        const unsigned char* p = work.get() + i * width;
        if (sixteen)
          samples16[column + i] = decode_16(layout.format, p);
        else
          samples[column + i] = decode(layout.format, p);
      }
    }
    float* range = ranges + 2 * static_cast<size_t>(t);
    if (sixteen)
      range_of(
          samples16 + column, ns,
          [](int16_t v) { return static_cast<float>(static_cast<uint16_t>(v)); }, range);
    else
      range_of(
          samples + column, ns, [](float v) { return v; }, range);
    if (layout.after > 0) pos += layout.after;
  }
  return 0;
}

}  // namespace qel
