// Helpers for the grid-file tests: a scratch folder, whole-file bytes, small grids.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace gridfile_test {

namespace fs = std::filesystem;

// A scratch folder that is the current folder while it lives (some routines write
// "outfile.grd" there).
class ScratchDir : public kestrine::testing::ScratchFolder {
 public:
  ScratchDir() : kestrine::testing::ScratchFolder(true) {}
};

inline std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

template <typename T>
T at(const std::vector<uint8_t>& b, size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

template <typename T>
std::vector<T> data_of(const std::vector<uint8_t>& b, size_t header = 512) {
  std::vector<T> v((b.size() - header) / sizeof(T));
  std::memcpy(v.data(), b.data() + header, v.size() * sizeof(T));
  return v;
}

// A Geosoft grid file: the header, then the stored rows as given (file order).
template <typename T>
void write_grid(const fs::path& p, qel::geosoft::Header h, const std::vector<T>& file_order) {
  h.es = static_cast<int32_t>(sizeof(T));
  const auto head = qel::geosoft::encode_header(h);
  std::vector<uint8_t> b(head.begin(), head.end());
  const auto* d = reinterpret_cast<const uint8_t*>(file_order.data());
  b.insert(b.end(), d, d + file_order.size() * sizeof(T));
  write_bytes(p, b);
}

inline qel::geosoft::Header real_header(int32_t ne, int32_t nv, int32_t kx = 1) {
  qel::geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = ne, h.nv = nv, h.kx = kx;
  h.x0 = 0, h.y0 = 0, h.de = 1, h.dv = 1;
  return h;
}

inline std::string testdata(const std::string& rel) {
  return kestrine::testing::testdata(rel).string();
}

}  // namespace gridfile_test
