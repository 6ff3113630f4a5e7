#include "gridio/binary/compressed_grid.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/byte_file.h"
#include "gridio/binary/lzrw1.h"

namespace qel {

namespace {

constexpr uint8_t BLOCK_SIGNATURE[8] = {0x0F, 0x0E, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78};
constexpr size_t BLOCK_HEADER = 16;
constexpr size_t CHUNK_HEADER = 8;
constexpr int64_t kMaxDeflateRatio = 1032;

enum BlockKind : int32_t { STORED = 0, LZRW1 = 1, ZLIB = 2 };

int32_t le32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<int32_t>(v);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Expands the LZRW1 chunks of one block; 0 or the block's negative status.
int32_t expand_lzrw1_block(std::span<const uint8_t> data, std::vector<uint8_t>& chunk_out,
                           ByteFile& out, int32_t k) {
  chunk_out.resize(GRID_CHUNK_MAX);
  size_t pos = 0;
  while (pos < data.size()) {
    // A chunk header that does not fit, a length shorter than its own header, a chunk
    // running past the block or a plain length beyond the buffer is a damaged block.
    if (data.size() - pos < CHUNK_HEADER) return -24000 - k;
    const int32_t a = le32(&data[pos]);
    const int32_t b = le32(&data[pos + 4]);
    if (a < 0 || a > GRID_CHUNK_MAX || b < static_cast<int32_t>(CHUNK_HEADER) ||
        static_cast<size_t>(b) > data.size() - pos)
      return -24000 - k;
    const auto body = data.subspan(pos + CHUNK_HEADER, static_cast<size_t>(b) - CHUNK_HEADER);
    if (static_cast<int32_t>(body.size()) < a) {
      const auto n = lzrw1::decompress(body, chunk_out);
      if (!n || *n != static_cast<size_t>(a)) return -24000 - k;
      if (!out.write(chunk_out.data(), *n)) return -26000 - k;
    } else {
      if (!lzrw1::is_stored(body)) return -27000 - k;
      if (body.size() - lzrw1::FLAG_BYTES < static_cast<size_t>(a)) return -24000 - k;
      if (!out.write(body.data() + lzrw1::FLAG_BYTES, static_cast<size_t>(a))) return -28000 - k;
    }
    pos += static_cast<size_t>(b);
  }
  return 0;
}

int32_t expand_zlib_block(std::span<const uint8_t> data, int64_t plain_size,
                          std::vector<uint8_t>& zout, ByteFile& out, int32_t k) {
  if (plain_size < 0 || plain_size > static_cast<int64_t>(UINT32_MAX)) return -29000 - k;
  // Deflate expands at most 1032-fold: a larger plain size claimed by the header cannot be
  // this block's, and must not size the output buffer.
  if (plain_size > kMaxDeflateRatio * static_cast<int64_t>(data.size()) + 64) return -29000 - k;
  try {
    if (zout.size() < static_cast<size_t>(plain_size)) zout.resize(static_cast<size_t>(plain_size));
  } catch (const std::bad_alloc&) {
    return -29000 - k;
  }
  uLongf produced = static_cast<uLongf>(plain_size);
  const int rc = ::uncompress(zout.data(), &produced, data.data(), static_cast<uLong>(data.size()));
  // A stream that does not inflate, or inflates to another size than the block's
  // vectors need, would misalign every later row.
  if (rc != Z_OK || static_cast<int64_t>(produced) != plain_size) return -29000 - k;
  if (!out.write(zout.data(), produced)) return -30000 - k;
  return 0;
}

}  // namespace

int32_t expand_compressed_grid(const std::filesystem::path& in,
                               const std::filesystem::path& out_path) {
  if (in.empty() || out_path.empty()) return -20000;
  ByteFile src;
  if (!src.open(in, ByteFile::Mode::Read)) return -20001;
  if (same_file(in, out_path)) return -20002;
  ByteFile out;
  if (!out.open(out_path, ByteFile::Mode::Create)) return -20002;

  uint8_t head[8];
  if (!src.read_at(0, head, 1)) return -20003;
  if (!src.read_at(1, head + 1, 3)) return -20004;
  if (head[1] != 4) return -20005;
  const int32_t es = head[0];
  if (!out.write(&es, 4)) return -20007;
  if (!src.read_at(4, head + 4, 4)) return -20006;
  const int32_t sf = head[4];
  if (!out.write(&sf, 4)) return -20007;

  uint8_t rest[512 - 8];
  if (!src.read_at(8, rest, sizeof rest)) return -20019;
  if (!out.write(rest, sizeof rest)) return -20008;
  const int32_t ne = le32(rest);
  const int32_t nv = le32(rest + 4);

  uint8_t counts[16];
  if (!src.read_at(512, counts, 4)) return -20019;
  if (!src.read_at(516, counts + 4, 4)) return -20020;
  if (!src.read_at(520, counts + 8, 8)) return -20021;
  const int32_t nb = le32(counts + 8);
  const int32_t vb = le32(counts + 12);

  const int64_t file_size = src.size();
  // The tables must lie inside the file; a count beyond it cannot be allocated honestly.
  if (nb < 0 || 528 + 12 * static_cast<int64_t>(nb) > file_size) {
    return nb < 0 ? -20022 : -20023;
  }
  std::vector<int64_t> offsets;
  std::vector<int32_t> sizes;
  try {
    offsets.resize(static_cast<size_t>(nb));
    sizes.resize(static_cast<size_t>(nb));
  } catch (const std::bad_alloc&) {
    return -20022;
  }
  if (nb > 0 &&
      (!src.read_at(528, offsets.data(), 8 * static_cast<size_t>(nb)) ||
       !src.read_at(528 + 8 * static_cast<int64_t>(nb), sizes.data(), 4 * static_cast<size_t>(nb))))
    return -20023;

  std::vector<uint8_t> block;
  std::vector<uint8_t> work;
  int64_t remaining = nv;
  for (int32_t k = 1; k <= nb; ++k) {
    const int64_t vk = std::max<int64_t>(0, std::min<int64_t>(vb, remaining));
    const int64_t offset = offsets[static_cast<size_t>(k - 1)];
    const int32_t size = sizes[static_cast<size_t>(k - 1)];
    if (offset < 0 || size < 0 || offset + size > file_size) return -21000 - k;
    try {
      if (block.size() < static_cast<size_t>(size)) block.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return -20024;
    }
    if (!src.read_at(offset, block.data(), static_cast<size_t>(size))) return -21000 - k;
    std::span<const uint8_t> data(block.data(), static_cast<size_t>(size));

    int32_t kind = STORED;
    if (data.size() >= sizeof BLOCK_SIGNATURE &&
        std::memcmp(data.data(), BLOCK_SIGNATURE, sizeof BLOCK_SIGNATURE) == 0) {
      // A signed block too short for its header carries no data.
      if (data.size() < BLOCK_HEADER) return -21000 - k;
      kind = le32(&data[8]);
      data = data.subspan(BLOCK_HEADER);
    }

    int32_t rc = 0;
    switch (kind) {
      case STORED:
        if (!data.empty() && !out.write(data.data(), data.size())) rc = -22000 - k;
        break;
      case LZRW1:
        rc = expand_lzrw1_block(data, work, out, k);
        break;
      case ZLIB: {
        // The header's counts come from the file: a product beyond 32 bits (or a
        // negative row length) cannot be a block's plain size and must not overflow.
        const int64_t row_bytes = int64_t{es} * ne;
        const bool sane = row_bytes >= 0 && (vk == 0 || row_bytes <= int64_t{UINT32_MAX} / vk);
        rc = expand_zlib_block(data, sane ? row_bytes * vk : -1, work, out, k);
        break;
      }
      default:
        break;  // unknown kinds add nothing, as the format leaves room for them
    }
    if (rc != 0) return rc;
    remaining -= vk;
  }
  return 0;
}

}  // namespace qel
