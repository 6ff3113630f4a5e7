// Helpers shared by the rendering tests: scratch folders, whole-file reads, and
// little-endian fields of written images.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace render_test {

// The blank (no-data) cell value of the grids the rendering tests write.
inline constexpr float D = -1.0E32f;

using ScratchDir = kestrine::testing::ScratchFolder;

// What a shell command prints on standard output (empty when it cannot be started).
inline std::string command_output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

inline std::vector<uint8_t> read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_all(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t u16(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}
inline uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return u16(b, at) | (u16(b, at + 2) << 16);
}
inline double f64(const std::vector<uint8_t>& b, size_t at) {
  uint64_t bits = u32(b, at) | (static_cast<uint64_t>(u32(b, at + 4)) << 32);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

struct TiffEntry {
  uint32_t tag, type, count, value;
};

inline std::vector<TiffEntry> tiff_directory(const std::vector<uint8_t>& b) {
  std::vector<TiffEntry> out;
  const size_t at = u32(b, 4);
  const uint32_t n = u16(b, at);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = at + 2 + 12 * i;
    out.push_back({u16(b, e), u16(b, e + 2), u32(b, e + 4), u32(b, e + 8)});
  }
  return out;
}

inline const TiffEntry* find_tag(const std::vector<TiffEntry>& dir, uint32_t tag) {
  for (const auto& e : dir)
    if (e.tag == tag) return &e;
  return nullptr;
}

// The entry of a tag the test requires; a missing tag fails the test and reads as zeros.
inline const TiffEntry& tag_entry(const std::vector<TiffEntry>& dir, uint32_t tag) {
  static const TiffEntry missing{};
  const TiffEntry* e = find_tag(dir, tag);
  if (e == nullptr) ADD_FAILURE() << "TIFF tag " << tag << " missing";
  return e != nullptr ? *e : missing;
}

}  // namespace render_test
