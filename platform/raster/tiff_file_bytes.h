// Bounded reading of a TIFF file: every offset and size taken from the file is checked
// against its length before anything is read or allocated, and every value is decoded
// in the file's own byte order.
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrine::raster {

// A file that is shorter than its offsets and counts claim, or otherwise inconsistent.
class TiffDamaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TiffFileBytes {
 public:
  explicit TiffFileBytes(const std::string& path);
  bool is_open() const { return open_; }
  uint64_t size() const { return size_; }
  std::ifstream& stream() { return in_; }

  void set_little_endian(bool little) { little_ = little; }
  bool little_endian() const { return little_; }

  // n bytes at offset; TiffDamaged when they run past the end of the file.
  std::vector<uint8_t> read(uint64_t offset, uint64_t n, const char* what);
  // Reads into `out` (n bytes) without allocating.
  void read_into(uint64_t offset, uint64_t n, void* out, const char* what);

  uint16_t u16(const uint8_t* p) const;
  uint32_t u32(const uint8_t* p) const;
  float f32(const uint8_t* p) const;
  double f64(const uint8_t* p) const;

 private:
  std::ifstream in_;
  bool open_ = false;
  bool little_ = true;
  uint64_t size_ = 0;
};

}  // namespace kestrine::raster
