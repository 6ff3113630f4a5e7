// Small TIFF files built byte by byte for the reader's tests, in either byte order: a
// list of directory entries whose data the builder places after the directory.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kestrine::testing {

struct TiffTestEntry {
  uint16_t tag = 0, type = 0;
  uint32_t count = 0;
  std::vector<uint8_t> data;  // in the file's byte order; up to 4 bytes stay in the entry
  bool raw_value = false;     // write `value` itself as the value field
  uint32_t value = 0;
  bool strip_data = false;  // the value field points at the file's samples
};

class TiffTestFile {
 public:
  explicit TiffTestFile(bool big_endian = false) : big_(big_endian) {}

  TiffTestFile& shorts(uint16_t tag, std::vector<uint16_t> values) {
    TiffTestEntry e{tag, 3, uint32_t(values.size()), {}};
    for (auto v : values) put(e.data, v, 2);
    entries.push_back(e);
    return *this;
  }
  TiffTestFile& longs(uint16_t tag, std::vector<uint32_t> values) {
    TiffTestEntry e{tag, 4, uint32_t(values.size()), {}};
    for (auto v : values) put(e.data, v, 4);
    entries.push_back(e);
    return *this;
  }
  TiffTestFile& doubles(uint16_t tag, std::vector<double> values) {
    TiffTestEntry e{tag, 12, uint32_t(values.size()), {}};
    for (auto v : values) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      put(e.data, bits, 8);
    }
    entries.push_back(e);
    return *this;
  }
  TiffTestFile& ascii(uint16_t tag, const std::string& text) {
    TiffTestEntry e{tag, 2, uint32_t(text.size() + 1), {}};
    e.data.assign(text.begin(), text.end());
    e.data.push_back(0);
    entries.push_back(e);
    return *this;
  }
  // An entry whose value field is written as given, with no data behind it.
  TiffTestFile& raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    TiffTestEntry e{tag, type, count, {}};
    e.raw_value = true;
    e.value = value;
    entries.push_back(e);
    return *this;
  }
  // Samples in the file's byte order: integers of `bytes` bytes, or 32-bit floats.
  std::vector<uint8_t> integer_samples(const std::vector<int64_t>& values, int bytes) const {
    std::vector<uint8_t> out;
    for (auto v : values) put(out, static_cast<uint64_t>(v), bytes);
    return out;
  }
  std::vector<uint8_t> float_samples(const std::vector<float>& values) const {
    std::vector<uint8_t> out;
    for (float v : values) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      put(out, bits, 4);
    }
    return out;
  }
  // The samples as one strip after all other data (StripOffsets, StripByteCounts and
  // RowsPerStrip entries); `byte_count` overrides the strip's size when not 0.
  TiffTestFile& strip(std::vector<uint8_t> data, uint32_t rows_per_strip, uint32_t byte_count = 0) {
    TiffTestEntry e{273, 4, 1, {}};
    e.strip_data = true;
    entries.push_back(e);
    longs(279, {byte_count ? byte_count : uint32_t(data.size())});
    longs(278, {rows_per_strip});
    samples = std::move(data);
    return *this;
  }
  // The layout tags of a 32-bit floating-point image.
  TiffTestFile& image(uint16_t width, uint16_t height) {
    return shorts(256, {width}).shorts(257, {height}).shorts(258, {32}).shorts(339, {3});
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    out.push_back(big_ ? 'M' : 'I');
    out.push_back(big_ ? 'M' : 'I');
    put(out, version, 2);
    put(out, 8, 4);
    put(out, entries.size(), 2);
    const size_t data_start = 8 + 2 + 12 * entries.size() + 4;
    size_t data_size = 0;
    for (const auto& e : entries)
      if (!e.raw_value && !e.strip_data && (e.data.size() > 4 || e.type == 12))
        data_size += e.data.size();
    std::vector<uint8_t> data;
    for (const auto& e : entries) {
      put(out, e.tag, 2);
      put(out, e.type, 2);
      put(out, e.count, 4);
      if (e.strip_data) {
        put(out, data_start + data_size, 4);
      } else if (e.raw_value) {
        put(out, e.value, 4);
      } else if (e.data.size() <= 4 && e.type != 12) {
        auto field = e.data;
        field.resize(4, 0);
        out.insert(out.end(), field.begin(), field.end());
      } else {
        put(out, data_start + data.size(), 4);
        data.insert(data.end(), e.data.begin(), e.data.end());
      }
    }
    put(out, 0, 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
  }
  std::string text() const {
    const auto b = bytes();
    return std::string(b.begin(), b.end());
  }

  std::vector<TiffTestEntry> entries;
  std::vector<uint8_t> samples;
  uint16_t version = 42;

 private:
  void put(std::vector<uint8_t>& out, uint64_t v, int n) const {
    for (int i = 0; i < n; ++i) {
      const int shift = big_ ? 8 * (n - 1 - i) : 8 * i;
      out.push_back(uint8_t(v >> shift));
    }
  }
  bool big_;
};

}  // namespace kestrine::testing
