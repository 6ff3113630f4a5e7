// Small single-precision grids for the padded work grid and output writer tests: values
// held south row first whatever the storage sense, written and read back through the
// 512-byte header.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "support/file_bytes.h"

namespace transform_grids_test {

constexpr float D = -1.0E32f;

struct TestGrid {
  TestGrid() = default;
  TestGrid(int32_t columns, int32_t rows, int32_t storage_sense)
      : nx(columns), ny(rows), sense(storage_sense) {}
  int32_t nx = 0, ny = 0, sense = 1;
  double x0 = 1000.0, y0 = 2000.0, dx = 10.0, dy = 20.0;
  std::vector<float> z;  // row 0 the southern row
  float at(int32_t i, int32_t r) const { return z[static_cast<size_t>(r * nx + i)]; }
  float& at(int32_t i, int32_t r) { return z[static_cast<size_t>(r * nx + i)]; }
};

// The file's bytes: header, then the rows in the grid's storage sense.
inline std::string grid_bytes(const TestGrid& g, const qel::geosoft::Header& header) {
  const auto h = qel::geosoft::encode_header(header);
  std::string bytes(h.begin(), h.end());
  for (int32_t k = 0; k < g.ny; ++k) {
    const int32_t r = g.sense == 1 ? k : g.ny - 1 - k;
    bytes.append(reinterpret_cast<const char*>(&g.z[static_cast<size_t>(r * g.nx)]),
                 static_cast<size_t>(g.nx) * 4);
  }
  return bytes;
}

inline qel::geosoft::Header header_of(const TestGrid& g) {
  qel::geosoft::Header h;
  h.ne = g.nx;
  h.nv = g.ny;
  h.kx = g.sense;
  h.x0 = g.x0;
  h.y0 = g.y0;
  h.de = g.dx;
  h.dv = g.dy;
  return h;
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_grid(const std::filesystem::path& p, const TestGrid& g) {
  write_bytes(p, grid_bytes(g, header_of(g)));
}

template <typename T>
T field_at(const std::string& bytes, size_t offset) {
  T v{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

struct ReadBack {
  std::string bytes;
  qel::geosoft::Header header;
  TestGrid grid;
};

// The grid of `nx` x `ny` cells after `header_size` bytes, rows in `sense`.
inline TestGrid cells_in(const std::string& bytes, size_t header_size, int32_t nx, int32_t ny,
                         int32_t sense) {
  TestGrid g{nx, ny, sense};
  g.z.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0.0f);
  for (int32_t k = 0; k < ny; ++k) {
    const int32_t r = sense == 1 ? k : ny - 1 - k;
    const size_t at = header_size + static_cast<size_t>(k) * static_cast<size_t>(nx) * 4;
    if (at + static_cast<size_t>(nx) * 4 <= bytes.size())
      std::memcpy(&g.z[static_cast<size_t>(r * nx)], bytes.data() + at,
                  static_cast<size_t>(nx) * 4);
  }
  return g;
}

inline ReadBack read_grid(const std::filesystem::path& p) {
  ReadBack out;
  out.bytes = kestrine::testing::file_bytes(p);
  if (out.bytes.size() < 512) return out;
  qel::geosoft::HeaderBytes h;
  std::memcpy(h.data(), out.bytes.data(), h.size());
  out.header = qel::geosoft::decode_header(h);
  out.grid = cells_in(out.bytes, 512, out.header.ne, out.header.nv, out.header.kx == 1 ? 1 : -2);
  return out;
}

// What a command prints on its standard output (empty when it cannot be run).
inline std::string command_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  pclose(p);
  return out;
}

}  // namespace transform_grids_test
