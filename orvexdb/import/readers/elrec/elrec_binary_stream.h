// Reading an ELREC binary file strictly in sequence: little-endian values and fixed
// texts, each checked against the bytes the file still holds, so that a record cut
// short by the end of the file is noticed instead of read as zeros.
#pragma once

#include "base/byte_order.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {

// The file ends inside a value of `size` bytes at the 0-based `position`; what() names
// where the file ends and the bytes the value needed.
class BinaryCutShort : public std::runtime_error {
 public:
  BinaryCutShort(int64_t position, int64_t size, int64_t length);
};

class ElrecBinaryStream {
 public:
  explicit ElrecBinaryStream(std::istream& in);

  template <typename T>
  T value() {
    T v{};
    read(&v, sizeof(T));
    return v;
  }
  std::vector<uint8_t> bytes(int64_t n);
  // n 8-bit characters as they stand.
  std::string text(int64_t n);
  void skip(int64_t n);
  // 0-based position of the next byte.
  int64_t position() const { return position_; }
  void seek(int64_t position);
  int64_t length() const { return length_; }
  int64_t bytes_left() const { return length_ - position_; }
  bool at_end() const { return bytes_left() <= 0; }

 private:
  void read(void* out, int64_t n);
  void require(int64_t n);

  std::istream& in_;
  int64_t length_ = 0;
  // Kept here, since the stream is read through this object alone while it lives: asking
  // the stream costs a call into the file system for every value.
  int64_t position_ = 0;
};

// A little-endian value at `offset` of a block read before.
template <typename T>
T block_value(const std::vector<uint8_t>& block, std::size_t offset) {
  if (offset + sizeof(T) > block.size()) throw std::out_of_range("record block too short");
  return kestrine::base::load_little_endian<T>(block.data() + offset);
}

}  // namespace orvex::import
