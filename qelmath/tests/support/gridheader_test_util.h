// Fixtures for the grid header reader tests: a scratch folder and byte builders.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/header_reader.h"
#include "support/scratch_folder.h"

namespace gridheader_test {

// Files are named relative to the folder and handed over as text.
class HeaderScratchDir : public kestrine::testing::ScratchFolder {
 public:
  using kestrine::testing::ScratchFolder::path;
  std::string path(const std::string& name) const { return (*this / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    return write(name, std::string(bytes.begin(), bytes.end()));
  }
};

// A byte image built field by field at 0-based offsets.
struct HeaderBytes {
  std::vector<unsigned char> b;
  explicit HeaderBytes(size_t n, unsigned char fill = 0) : b(n, fill) {}
  template <typename T>
  HeaderBytes& le(size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
    return *this;
  }
  template <typename T>
  HeaderBytes& be(size_t at, T v) {
    unsigned char t[sizeof v];
    std::memcpy(t, &v, sizeof v);
    for (size_t k = 0; k < sizeof v; ++k) b[at + k] = t[sizeof v - 1 - k];
    return *this;
  }
  HeaderBytes& text(size_t at, const std::string& s) {
    std::memcpy(b.data() + at, s.data(), s.size());
    return *this;
  }
};

struct Result {
  int32_t status;
  qel::gridio::GridHeader h;
  int32_t ih(int slot1) const { return h.ihdr[slot1 - 1]; }  // 1-based, as documented
  double dh(int slot1) const { return h.dhdr[slot1 - 1]; }
};

inline Result read(const std::string& path) {
  Result r;
  r.status = qel::gridio::read_grid_header(path, r.h);
  return r;
}

// Number of open file descriptors of this process.
inline int open_files() {
  int n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace gridheader_test
