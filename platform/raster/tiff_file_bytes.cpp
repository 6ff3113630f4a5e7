#include "raster/tiff_file_bytes.h"

#include "base/byte_order.h"

#include <filesystem>

namespace kestrine::raster {

TiffFileBytes::TiffFileBytes(const std::string& path) : in_(path, std::ios::binary) {
  open_ = static_cast<bool>(in_);
  if (!open_) return;
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  if (ec) {
    open_ = false;
    return;
  }
  size_ = n;
}

void TiffFileBytes::read_into(uint64_t offset, uint64_t n, void* out, const char* what) {
  if (offset > size_ || n > size_ - offset)
    throw TiffDamaged(std::string("The file is shorter than its ") + what + " claim.");
  if (n == 0) return;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
  if (!in_) throw TiffDamaged(std::string("The ") + what + " could not be read.");
}

std::vector<uint8_t> TiffFileBytes::read(uint64_t offset, uint64_t n, const char* what) {
  if (offset > size_ || n > size_ - offset)
    throw TiffDamaged(std::string("The file is shorter than its ") + what + " claim.");
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  read_into(offset, n, bytes.data(), what);
  return bytes;
}

uint16_t TiffFileBytes::u16(const uint8_t* p) const {
  return little_ ? kestrine::base::load_little_endian<uint16_t>(p)
                 : kestrine::base::load_big_endian<uint16_t>(p);
}
uint32_t TiffFileBytes::u32(const uint8_t* p) const {
  return little_ ? kestrine::base::load_little_endian<uint32_t>(p)
                 : kestrine::base::load_big_endian<uint32_t>(p);
}
float TiffFileBytes::f32(const uint8_t* p) const {
  return little_ ? kestrine::base::load_little_endian<float>(p)
                 : kestrine::base::load_big_endian<float>(p);
}
double TiffFileBytes::f64(const uint8_t* p) const {
  return kestrine::base::decode_binary64(p, !little_);
}

}  // namespace kestrine::raster
