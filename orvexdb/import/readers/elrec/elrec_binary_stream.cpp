#include "import/readers/elrec/elrec_binary_stream.h"

namespace orvex::import {

BinaryCutShort::BinaryCutShort(int64_t position, int64_t size, int64_t length)
    : std::runtime_error("The file ends at byte " + std::to_string(length) +
                         ", inside the value at bytes " + std::to_string(position + 1) + " to " +
                         std::to_string(position + size)) {}

ElrecBinaryStream::ElrecBinaryStream(std::istream& in) : in_(in) {
  in_.clear();
  const std::istream::pos_type here = in_.tellg();
  in_.seekg(0, std::ios::end);
  length_ = static_cast<int64_t>(in_.tellg());
  in_.seekg(here);
  position_ = static_cast<int64_t>(here);
}

void ElrecBinaryStream::seek(int64_t position) {
  in_.clear();
  in_.seekg(position);
  if (in_) {
    position_ = position;
    return;
  }
  // A position the stream refuses (before the start) leaves it where it was.
  in_.clear();
  position_ = static_cast<int64_t>(in_.tellg());
}

void ElrecBinaryStream::require(int64_t n) {
  // Lengths come from the file: anything beyond what it holds is a damaged file.
  if (n < 0 || n > bytes_left()) throw BinaryCutShort(position(), n, length_);
}

void ElrecBinaryStream::read(void* out, int64_t n) {
  require(n);
  in_.read(static_cast<char*>(out), n);
  if (!in_) throw BinaryCutShort(position_, n, length_);
  position_ += n;
}

std::vector<uint8_t> ElrecBinaryStream::bytes(int64_t n) {
  require(n);
  std::vector<uint8_t> out(static_cast<std::size_t>(n));
  if (n > 0) read(out.data(), n);
  return out;
}

std::string ElrecBinaryStream::text(int64_t n) {
  const std::vector<uint8_t> raw = bytes(n);
  return std::string(raw.begin(), raw.end());
}

void ElrecBinaryStream::skip(int64_t n) {
  require(n);
  seek(position() + n);
}

}  // namespace orvex::import
