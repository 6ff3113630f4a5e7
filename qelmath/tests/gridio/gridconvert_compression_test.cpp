#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gridio/binary/compressed_grid.h"
#include "gridio/binary/lzrw1.h"
#include "qelmath/qel_gridconvert.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_file(const fs::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

template <typename T>
void put(Bytes& b, size_t at, T v) {
  if (b.size() < at + sizeof v) b.resize(at + sizeof v);
  std::memcpy(&b[at], &v, sizeof v);
}
template <typename T>
void append(Bytes& b, T v) {
  put(b, b.size(), v);
}

Bytes pattern(size_t n, unsigned seed, bool compressible) {
  Bytes b(n);
  std::mt19937 rng(seed);
  for (size_t i = 0; i < n; ++i)
    b[i] = compressible ? static_cast<uint8_t>((i / 7) % 13 + (rng() % 4 == 0 ? rng() % 3 : 0))
                        : static_cast<uint8_t>(rng());
  return b;
}

// ---------------------------------------------------------------- LZRW1

TEST(GridConvertLzrw1, RoundTripsAndStoresWhatDoesNotShrink) {
  struct Case {
    const char* what;
    Bytes src;
    bool expect_stored;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"two bytes", {1, 2}, true},
      {"long run", Bytes(16384, 0x41), false},
      {"repetitive", pattern(16384, 1, true), false},
      {"odd length repetitive", pattern(1001, 2, true), false},
      {"random", pattern(5000, 3, false), true},
  };
  for (const auto& c : cases) {
    const Bytes coded = qel::lzrw1::compress(c.src);
    EXPECT_EQ(qel::lzrw1::is_stored(coded), c.expect_stored) << c.what;
    EXPECT_LE(coded.size(), qel::lzrw1::max_compressed_size(c.src.size())) << c.what;
    if (!c.expect_stored) {
      EXPECT_LT(coded.size(), c.src.size()) << c.what;
    }
    Bytes back(qel::lzrw1::max_decompressed_size(coded.size()));
    const auto n = qel::lzrw1::decompress(coded, back);
    ASSERT_TRUE(n.has_value()) << c.what;
    back.resize(*n);
    EXPECT_EQ(back, c.src) << c.what;
  }
}

TEST(GridConvertLzrw1, DecodesHandMadeItemsAndRejectsDamage) {
  // Flag, control word 0b0100 (third item is a copy), literals 'a' 'b', copy of
  // length 4 at offset 2 -> "ababab".
  const Bytes coded = {0, 0, 0, 0, 0x04, 0x00, 'a', 'b', 0x03, 0x02};
  Bytes out(64);
  auto n = qel::lzrw1::decompress(coded, out);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(*n)), "ababab");

  const Bytes before_start = {0, 0, 0, 0, 0x02, 0x00, 'a', 0x03, 0x05};  // offset 5 > 1 byte out
  EXPECT_FALSE(qel::lzrw1::decompress(before_start, out));
  const Bytes cut_item = {0, 0, 0, 0, 0x02, 0x00, 'a', 0x03};
  EXPECT_FALSE(qel::lzrw1::decompress(cut_item, out));
  Bytes tiny(3);
  EXPECT_FALSE(qel::lzrw1::decompress(coded, tiny)) << "output larger than its buffer";

  const Bytes stored = {0xC3, 0xD2, 0xE1, 0xF0, 9, 8, 7};
  n = qel::lzrw1::decompress(stored, out);
  ASSERT_TRUE(n);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{9, 8, 7}));
}

// ---------------------------------------------------------------- entry points

TEST(GridConvertCompressionEntries, ZlibCrcAndLzrw1ThroughExports) {
  const char text[] = "123456789";
  int32_t len = 9;
  EXPECT_EQ(QEL_CRC32(0, text, &len), 0xCBF43926u);
  int32_t first = 4, rest = 5;
  EXPECT_EQ(QEL_CRC32(QEL_CRC32(0, text, &first), text + 4, &rest), 0xCBF43926u);

  const Bytes src = pattern(3000, 7, true);
  int32_t srclen = static_cast<int32_t>(src.size());
  Bytes packed(4000);
  int32_t packedlen = static_cast<int32_t>(packed.size());
  ASSERT_EQ(QEL_COMPRESS(packed.data(), &packedlen, src.data(), &srclen), Z_OK);
  EXPECT_LT(packedlen, srclen);
  Bytes plain(src.size());
  int32_t plainlen = static_cast<int32_t>(plain.size());
  ASSERT_EQ(QEL_UNCOMPRESS(plain.data(), &plainlen, packed.data(), &packedlen), Z_OK);
  EXPECT_EQ(plainlen, srclen);
  EXPECT_EQ(plain, src);

  Bytes small(4);
  int32_t smalllen = 4;
  EXPECT_EQ(QEL_COMPRESS(small.data(), &smalllen, src.data(), &srclen), Z_BUF_ERROR);
  int32_t short_plain = 100;
  EXPECT_EQ(QEL_UNCOMPRESS(plain.data(), &short_plain, packed.data(), &packedlen), Z_BUF_ERROR);
  packed[packedlen / 2] ^= 0xFF;
  plainlen = static_cast<int32_t>(plain.size());
  EXPECT_EQ(QEL_UNCOMPRESS(plain.data(), &plainlen, packed.data(), &packedlen), Z_DATA_ERROR);

  Bytes coded(src.size() + 4);
  int32_t codedlen = 0;
  QEL_LZRW1_COMPRESS(src.data(), &srclen, coded.data(), &codedlen);
  EXPECT_GT(codedlen, 0);
  EXPECT_LT(codedlen, srclen);
  Bytes back(8 * static_cast<size_t>(codedlen) + 16);
  int32_t backlen = 0;
  QEL_LZRW1_DECOMPRESS(coded.data(), &codedlen, back.data(), &backlen);
  ASSERT_EQ(backlen, srclen);
  EXPECT_TRUE(std::equal(src.begin(), src.end(), back.begin()));
}

// ---------------------------------------------------------------- expansion

// A compressed grid of NE 3 x NV vectors of 4-byte elements built block by block.
struct CompressedGridBuilder {
  int32_t ne = 3, nv = 10, vb = 4;
  std::vector<Bytes> blocks;

  Bytes header() const {
    Bytes h(512, 0);
    h[0] = 4;  // element size
    h[1] = 4;  // compression mark
    h[4] = 2;  // number type
    put(h, 8, ne);
    put(h, 12, nv);
    put(h, 16, int32_t{1});
    put(h, 20, 1.0);
    put(h, 28, 2.0);
    put(h, 68, 1.0);
    std::memset(&h[76], 'L', 48);
    return h;
  }
  static Bytes signed_block(int32_t kind, const Bytes& data) {
    Bytes b = {0x0F, 0x0E, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78};
    append(b, kind);
    append(b, int32_t{0});
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
  static Bytes zlib_block(const Bytes& plain) {
    Bytes z(compressBound(plain.size()));
    uLongf n = z.size();
    compress(z.data(), &n, plain.data(), plain.size());
    z.resize(n);
    return signed_block(2, z);
  }
  // Chunks of at most `chunk` bytes, each coded by LZRW1 (stored when it does not shrink).
  static Bytes lzrw1_block(const Bytes& plain, size_t chunk) {
    Bytes data;
    for (size_t at = 0; at < plain.size(); at += chunk) {
      const Bytes part(plain.begin() + static_cast<long>(at),
                       plain.begin() + static_cast<long>(std::min(plain.size(), at + chunk)));
      const Bytes coded = qel::lzrw1::compress(part);
      append(data, static_cast<int32_t>(part.size()));
      append(data, static_cast<int32_t>(coded.size() + 8));
      data.insert(data.end(), coded.begin(), coded.end());
    }
    return signed_block(1, data);
  }
  Bytes file() const {
    Bytes f = header();
    append(f, int32_t{0});
    append(f, int32_t{2});
    append(f, static_cast<int32_t>(blocks.size()));
    append(f, vb);
    int64_t at = 528 + 12 * static_cast<int64_t>(blocks.size());
    for (const auto& b : blocks) {
      append(f, at);
      at += static_cast<int64_t>(b.size());
    }
    for (const auto& b : blocks) append(f, static_cast<int32_t>(b.size()));
    for (const auto& b : blocks) f.insert(f.end(), b.begin(), b.end());
    return f;
  }
};

Bytes plain_vectors(int32_t first, int32_t count, int32_t ne) {
  Bytes b;
  for (int32_t v = first; v < first + count; ++v)
    for (int32_t c = 0; c < ne; ++c) append(b, static_cast<float>(100 * v + c));
  return b;
}

TEST(GridConvertExpand, RealCompressedGridMatchesItsPlainTwin) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  const fs::path data = kestrine::testing::testdata("geosoft-grids");
  const fs::path out = dir / "expanded.grd";
  const std::string in = (data / "om_compress.grd").string();
  const std::string outs = out.string() + "   ";
  int32_t status = 99;
  EXPUNCOMPGRID(in.c_str(), static_cast<int32_t>(in.size()), outs.c_str(),
                static_cast<int32_t>(outs.size()), &status);
  ASSERT_EQ(status, 0);

  const Bytes got = read_file(out);
  const Bytes src = read_file(data / "om_compress.grd");
  const Bytes twin = read_file(data / "om_float.grd");
  ASSERT_EQ(got.size(), 512u + 50 * 49 * 4);
  int32_t es, sf;
  std::memcpy(&es, &got[0], 4);
  std::memcpy(&sf, &got[4], 4);
  EXPECT_EQ(es, 4);
  EXPECT_EQ(sf, 2);
  EXPECT_TRUE(std::equal(got.begin() + 8, got.begin() + 512, src.begin() + 8)) << "header copied";
  EXPECT_TRUE(std::equal(got.begin() + 512, got.end(), twin.begin() + 512)) << "same cells";
}

TEST(GridConvertExpand, BlocksOfEveryKindExpandInOrder) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  CompressedGridBuilder g;                        // NV 10, vb 4: blocks of 4, 4 and 2 vectors
  g.blocks.push_back(plain_vectors(0, 4, g.ne));  // no signature: copied whole
  g.blocks.push_back(CompressedGridBuilder::lzrw1_block(plain_vectors(4, 4, g.ne), 20));
  g.blocks.push_back(CompressedGridBuilder::zlib_block(plain_vectors(8, 2, g.ne)));
  g.blocks.push_back(CompressedGridBuilder::signed_block(7, {1, 2, 3}));  // unknown kind
  write_file(dir / "in.grd", g.file());

  ASSERT_EQ(qel::expand_compressed_grid(dir / "in.grd", dir / "out.grd"), 0);
  const Bytes got = read_file(dir / "out.grd");
  const Bytes cells = plain_vectors(0, 10, g.ne);
  ASSERT_EQ(got.size(), 512 + cells.size());
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), got.begin() + 512));
  EXPECT_EQ(got[76], 'L');

  // One LZRW1 chunk holds a stored copy when coding does not pay.
  const Bytes noise = pattern(40, 9, false);
  Bytes chunk;
  append(chunk, int32_t{40});
  append(chunk, int32_t{8 + 4 + 40});
  chunk.insert(chunk.end(), {0xC3, 0xD2, 0xE1, 0xF0});
  chunk.insert(chunk.end(), noise.begin(), noise.end());
  g.nv = 2;
  g.blocks = {CompressedGridBuilder::signed_block(1, chunk)};
  write_file(dir / "stored.grd", g.file());
  ASSERT_EQ(qel::expand_compressed_grid(dir / "stored.grd", dir / "out.grd"), 0);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), read_file(dir / "out.grd").begin() + 512));

  // No blocks: the header alone; the output is cut to it even over a longer file.
  g.blocks.clear();
  write_file(dir / "empty.grd", g.file());
  ASSERT_EQ(qel::expand_compressed_grid(dir / "empty.grd", dir / "out.grd"), 0);
  EXPECT_EQ(fs::file_size(dir / "out.grd"), 512u);
}

TEST(GridConvertExpand, DamagedFilesFailWithTheirBlockStatus) {
  const kestrine::testing::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  const Bytes two = plain_vectors(0, 2, 3);
  auto chunk_with = [&](int32_t a, int32_t b, const Bytes& body) {
    Bytes c;
    append(c, a);
    append(c, b);
    c.insert(c.end(), body.begin(), body.end());
    return CompressedGridBuilder::signed_block(1, c);
  };
  Bytes bad_zlib = CompressedGridBuilder::zlib_block(two);
  bad_zlib[bad_zlib.size() - 3] ^= 0x5A;
  Bytes no_marker = chunk_with(24, 8 + 28, Bytes(28, 1));
  struct Case {
    const char* what;
    Bytes second_block;
    int32_t status;
  };
  const Case cases[] = {
      {"corrupt zlib stream", bad_zlib, -29002},
      {"zlib stream of the wrong size", CompressedGridBuilder::zlib_block(plain_vectors(0, 1, 3)),
       -29002},
      {"chunk length 0", chunk_with(24, 0, {}), -24002},
      {"chunk length below its header", chunk_with(24, 5, {}), -24002},
      {"chunk beyond the block", chunk_with(24, 500, Bytes(20, 0)), -24002},
      {"plain length beyond the chunk buffer", chunk_with(20000, 8 + 30, Bytes(30, 0)), -24002},
      {"stored chunk too short for its length",
       chunk_with(32, 8 + 4 + 30,
                  [] {
                    Bytes b = {0xC3, 0xD2, 0xE1, 0xF0};
                    b.resize(34, 0);
                    return b;
                  }()),
       -24002},
      {"stored chunk without its marker", no_marker, -27002},
      {"LZRW1 chunk of the wrong plain length", chunk_with(30, 8 + 6, {0, 0, 0, 0, 0, 0}), -24002},
  };
  for (const auto& c : cases) {
    CompressedGridBuilder g;
    g.nv = 4;
    g.vb = 2;
    g.blocks = {two, c.second_block};
    write_file(dir / "in.grd", g.file());
    EXPECT_EQ(qel::expand_compressed_grid(dir / "in.grd", dir / "out.grd"), c.status) << c.what;
    EXPECT_EQ(fs::file_size(dir / "out.grd"), 512 + two.size()) << c.what << ": first block kept";
  }

  // Not compressed: refused before anything is written.
  EXPECT_EQ(qel::expand_compressed_grid(
                kestrine::testing::testdata("geosoft-grids") / "om_float.grd", dir / "out.grd"),
            -20005);
  EXPECT_EQ(fs::file_size(dir / "out.grd"), 0u);
  EXPECT_EQ(qel::expand_compressed_grid(dir / "missing.grd", dir / "out.grd"), -20001);
  EXPECT_EQ(qel::expand_compressed_grid(dir / "in.grd", dir / "no" / "such" / "out.grd"), -20002);
  EXPECT_EQ(qel::expand_compressed_grid("", dir / "out.grd"), -20000);

  // A table pointing past the end of the file.
  CompressedGridBuilder g;
  g.blocks = {two};
  Bytes f = g.file();
  put(f, 528, int64_t{1} << 40);
  write_file(dir / "far.grd", f);
  EXPECT_EQ(qel::expand_compressed_grid(dir / "far.grd", dir / "out.grd"), -21001);

  // Row and block counts whose product overflows: refused, nothing allocated for it.
  CompressedGridBuilder huge;
  huge.ne = 0x7FFFFFFF;
  huge.nv = 0x7FFFFFFF;
  huge.vb = 0x7FFFFFFF;
  huge.blocks = {CompressedGridBuilder::zlib_block(two)};
  write_file(dir / "huge.grd", huge.file());
  EXPECT_EQ(qel::expand_compressed_grid(dir / "huge.grd", dir / "out.grd"), -29001);
  huge.ne = -3;
  write_file(dir / "huge.grd", huge.file());
  EXPECT_EQ(qel::expand_compressed_grid(dir / "huge.grd", dir / "out.grd"), -29001);

  // The output may not be the input: the input stays whole.
  write_file(dir / "self.grd", g.file());
  const auto size = fs::file_size(dir / "self.grd");
  EXPECT_EQ(qel::expand_compressed_grid(dir / "self.grd", dir / "self.grd"), -20002);
  EXPECT_EQ(fs::file_size(dir / "self.grd"), size);
}

}  // namespace
