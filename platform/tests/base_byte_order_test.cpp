#include "base/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>

#include <array>
#include <cstdint>
#include <vector>

namespace {

namespace base = kestrine::base;

TEST(BaseByteOrder, ValuesReadAndWriteInEitherOrder) {
  const unsigned char be[4] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(base::load_big_endian<uint32_t>(be), 0x12345678u);
  EXPECT_EQ(base::load_little_endian<uint32_t>(be), 0x78563412u);
  EXPECT_EQ(base::byte_reversed<int16_t>(0x1234), 0x3412);
  EXPECT_EQ(base::byte_reversed<int16_t>(1), 256);
  EXPECT_EQ(base::byte_reversed<int16_t>(-1), -1);

  unsigned char out[8] = {};
  base::store_big_endian(out, 1.0);
  EXPECT_EQ((std::array<unsigned char, 8>{out[0], out[1], out[2], out[3], out[4], out[5], out[6],
                                          out[7]}),
            (std::array<unsigned char, 8>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(base::load_big_endian<double>(out), 1.0);
  EXPECT_EQ(base::decode_binary64(out, true), 1.0);
  base::reverse_bytes(out, 8);
  EXPECT_EQ(base::decode_binary64(out, false), 1.0);
}

TEST(BaseByteOrder, ReversesEachElementOfARun) {
  std::vector<uint8_t> run = {1, 2, 3, 4, 5, 6};
  base::reverse_each(run.data(), 3, 2);
  EXPECT_EQ(run, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5}));
  base::reverse_each(run.data(), 0, 2);
  EXPECT_EQ(run, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5}));
  base::reverse_bytes(std::span<uint8_t>(run));
  EXPECT_EQ(run, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

TEST(BaseByteOrder, HeaderImageIsLittleEndian) {
  base::LittleEndianBytes b;
  b.u8(0xAB);
  b.u16(0x1234);
  b.u32(0x89ABCDEF);
  b.f64(-2.0);
  EXPECT_EQ(b.size(), 15u);
  EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0,
                                             0, 0, 0, 0xC0}));
}

TEST(BaseByteOrder, HeaderImageTakesSignedValuesSinglesAndText) {
  base::LittleEndianBytes b;
  b.i16(-2);
  b.i32(-1);
  b.f32(1.0f);
  b.text("DSBB");
  EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F,
                                             'D', 'S', 'B', 'B'}));
  EXPECT_EQ(b.view(), std::string_view("\xFE\xFF\xFF\xFF\xFF\xFF\0\0\x80\x3F"
                                       "DSBB",
                                       14));
}

TEST(BaseByteOrder, DoubleToBytesInEitherOrderReadsBack) {
  unsigned char b[8];
  base::double_to_bytes(1.70141E38, b, -1);
  double direct = 1.70141E38;
  EXPECT_EQ(std::memcmp(b, &direct, 8), 0);  // least significant first: the host's own bytes
  EXPECT_EQ(base::decode_binary64(b, false), 1.70141E38);
  base::double_to_bytes(-2.0, b, 1);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{0xC0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(base::decode_binary64(b, true), -2.0);
  base::double_to_bytes(0.0, b, 1);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), std::vector<uint8_t>(8, 0));
}

}  // namespace
