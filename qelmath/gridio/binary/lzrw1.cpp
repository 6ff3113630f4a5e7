#include "gridio/binary/lzrw1.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qel::lzrw1 {

namespace {
constexpr size_t ITEM_MAX = 16;      // longest copy item
constexpr size_t ITEM_MIN = 3;       // shortest copy worth coding
constexpr size_t MAX_OFFSET = 4095;  // 12-bit offset
constexpr size_t HASH_SIZE = 4096;

size_t hash3(const uint8_t* p) {
  return ((40543u * ((((uint32_t{p[0]} << 4) ^ p[1]) << 4) ^ p[2])) >> 4) & 0xFFF;
}
}  // namespace

bool is_stored(std::span<const uint8_t> coded) {
  return coded.size() >= FLAG_BYTES && std::memcmp(coded.data(), COPY_MARKER, FLAG_BYTES) == 0;
}

std::vector<uint8_t> compress(std::span<const uint8_t> src) {
  const size_t n = src.size();
  std::vector<uint8_t> out;
  out.reserve(n + FLAG_BYTES + 2);
  out.insert(out.end(), FLAG_BYTES, 0);

  // The position of the last occurrence of each 3-byte hash; SIZE_MAX when unseen.
  std::array<size_t, HASH_SIZE> table;
  table.fill(SIZE_MAX);

  size_t control_pos = out.size();
  out.push_back(0);
  out.push_back(0);
  uint32_t control = 0;
  int control_bits = 0;
  size_t i = 0;
  while (i < n) {
    if (out.size() > n + FLAG_BYTES) break;  // no gain: store instead
    size_t len = 0;
    size_t offset = 0;
    if (n - i >= ITEM_MIN) {
      const size_t h = hash3(&src[i]);
      const size_t cand = table[h];
      table[h] = i;
      if (cand != SIZE_MAX && i - cand <= MAX_OFFSET && i > cand) {
        const size_t limit = std::min(ITEM_MAX, n - i);
        while (len < limit && src[cand + len] == src[i + len]) ++len;
        offset = i - cand;
      }
    }
    if (len >= ITEM_MIN) {
      out.push_back(static_cast<uint8_t>(((offset & 0xF00) >> 4) | (len - 1)));
      out.push_back(static_cast<uint8_t>(offset & 0xFF));
      control |= 1u << control_bits;
      i += len;
    } else {
      out.push_back(src[i]);
      ++i;
    }
    if (++control_bits == 16) {
      out[control_pos] = static_cast<uint8_t>(control & 0xFF);
      out[control_pos + 1] = static_cast<uint8_t>(control >> 8);
      control = 0;
      control_bits = 0;
      control_pos = out.size();
      out.push_back(0);
      out.push_back(0);
    }
  }
  if (i < n || out.size() >= n + FLAG_BYTES) {
    std::vector<uint8_t> stored(COPY_MARKER, COPY_MARKER + FLAG_BYTES);
    stored.insert(stored.end(), src.begin(), src.end());
    return stored;
  }
  if (control_bits == 0) {
    out.resize(control_pos);  // an empty trailing control word is not written
  } else {
    out[control_pos] = static_cast<uint8_t>(control & 0xFF);
    out[control_pos + 1] = static_cast<uint8_t>(control >> 8);
  }
  return out;
}

std::optional<size_t> decompress(std::span<const uint8_t> coded, std::span<uint8_t> dst) {
  if (coded.size() < FLAG_BYTES) return std::nullopt;
  if (is_stored(coded)) {
    const size_t n = coded.size() - FLAG_BYTES;
    if (n > dst.size()) return std::nullopt;
    std::memcpy(dst.data(), coded.data() + FLAG_BYTES, n);
    return n;
  }
  size_t s = FLAG_BYTES;
  size_t d = 0;
  uint32_t control = 0;
  int control_bits = 0;
  while (s < coded.size()) {
    if (control_bits == 0) {
      if (coded.size() - s < 2) return std::nullopt;
      control = coded[s] | (uint32_t{coded[s + 1]} << 8);
      s += 2;
      control_bits = 16;
      if (s == coded.size()) break;  // a control word with no items after it
    }
    --control_bits;
    if (control & 1) {
      if (coded.size() - s < 2) return std::nullopt;
      const size_t offset = ((size_t{coded[s]} & 0xF0) << 4) | coded[s + 1];
      const size_t len = 1 + (coded[s] & 0x0F);
      s += 2;
      if (offset == 0 || offset > d || len > dst.size() - d) return std::nullopt;
      for (size_t k = 0; k < len; ++k, ++d) dst[d] = dst[d - offset];
    } else {
      if (d >= dst.size()) return std::nullopt;
      dst[d++] = coded[s++];
    }
    control >>= 1;
  }
  return d;
}

}  // namespace qel::lzrw1
