// Small grids for the grid extension tests: written as a 512-byte header followed by
// the rows, and read back from an output's bytes.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qel_test {

constexpr float D = -1.0E32f;

struct Grid {
  int32_t ne = 0, nv = 0;
  std::vector<float> z;  // file row order
  float at(int32_t i, int32_t j) const { return z[static_cast<size_t>(j * ne + i)]; }
  float& at(int32_t i, int32_t j) { return z[static_cast<size_t>(j * ne + i)]; }
};

inline void write_grid(const std::filesystem::path& p, const Grid& g) {
  std::ofstream f(p, std::ios::binary);
  const std::string header(512, '\0');
  f.write(header.data(), 512);
  f.write(reinterpret_cast<const char*>(g.z.data()), static_cast<std::streamsize>(g.z.size() * 4));
}

// The ne x nv grid that follows the header in `bytes` (missing cells stay 0).
inline Grid grid_in_bytes(const std::string& bytes, int32_t ne, int32_t nv) {
  Grid g{ne, nv, std::vector<float>(static_cast<size_t>(ne) * static_cast<size_t>(nv))};
  if (bytes.size() >= 512 + g.z.size() * 4)
    std::memcpy(g.z.data(), bytes.data() + 512, g.z.size() * 4);
  return g;
}

template <typename T>
T field(const std::string& b, size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof(T));
  return v;
}

inline Grid ramp(int32_t ne, int32_t nv) {
  Grid g{ne, nv, {}};
  for (int32_t j = 1; j <= nv; ++j) {
    for (int32_t i = 1; i <= ne; ++i)
      g.z.push_back(10.0f * static_cast<float>(i) + static_cast<float>(j));
  }
  return g;
}

inline Grid with(Grid g, std::initializer_list<std::pair<int32_t, int32_t>> cells, float v) {
  for (auto [i, j] : cells) g.z[static_cast<size_t>(j * g.ne + i)] = v;
  return g;
}

inline int64_t dummies(const Grid& g) {
  int64_t n = 0;
  for (float v : g.z) n += v < -1.0E30f ? 1 : 0;
  return n;
}

}  // namespace qel_test
