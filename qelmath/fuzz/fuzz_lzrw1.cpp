// LZRW1 expansion of any input into a buffer of the largest size it can give, and the
// round trip of the input through compression, which must give it back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gridio/binary/lzrw1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);
  std::vector<uint8_t> out(qel::lzrw1::max_decompressed_size(size));
  (void)qel::lzrw1::decompress(in, out);

  const std::vector<uint8_t> coded = qel::lzrw1::compress(in);
  if (coded.size() > qel::lzrw1::max_compressed_size(size)) std::abort();
  std::vector<uint8_t> back(size + 16);
  const auto n = qel::lzrw1::decompress(coded, back);
  if (!n || *n != size || (size > 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
