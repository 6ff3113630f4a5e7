#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gridio/binary/byte_order.h"
#include "qelmath/qel_system.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(GridioByteOrder, ValueReversalsLeaveTheirArgument) {
  const unsigned char one_be[4] = {0, 0, 0, 1};
  EXPECT_EQ(REVI4(one_be), 1);
  const unsigned char i2[2] = {0xFF, 0x7F};
  EXPECT_EQ(REVI2(i2), -129);
  EXPECT_EQ(i2[0], 0xFF);
  EXPECT_EQ(i2[1], 0x7F);
  const unsigned char r4[4] = {0x3F, 0x80, 0, 0};
  EXPECT_EQ(REVR4(r4), 1.0f);
  const unsigned char r8[8] = {0xC0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(REVR8(r8), -2.0);
}

TEST(GridioByteOrder, InPlaceReversals) {
  unsigned char w[4] = {0, 0, 0, 1};
  REVBYT4(w);
  EXPECT_EQ(Bytes(w, w + 4), (Bytes{1, 0, 0, 0}));
  REVBYT(w);
  EXPECT_EQ(Bytes(w, w + 4), (Bytes{0, 0, 0, 1}));
  unsigned char h[2] = {1, 2};
  REVBYT2(h);
  EXPECT_EQ(Bytes(h, h + 2), (Bytes{2, 1}));
  unsigned char d[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  REVBYT8(d);
  EXPECT_EQ(Bytes(d, d + 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  unsigned char src[4] = {9, 8, 7, 6}, dst[4] = {};
  CPYBYT(src, dst);
  EXPECT_EQ(Bytes(dst, dst + 4), (Bytes{9, 8, 7, 6}));
}

TEST(GridioByteOrder, ArrayReversalsTouchExactlyCountElements) {
  struct Case {
    void (*routine)(const int32_t*, void*);
    size_t width;
  };
  const Case cases[] = {{CHREVARR2, 2}, {CHREVARR4, 4}, {CHREVARR, 4}, {CHREVARR8, 8}};
  for (const auto& c : cases) {
    Bytes data(40);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
    const Bytes original = data;
    for (int32_t none : {0, -5}) {
      c.routine(&none, data.data());
      EXPECT_EQ(data, original) << c.width;
    }
    const int32_t three = 3;
    c.routine(&three, data.data());
    for (size_t i = 0; i < data.size(); ++i) {
      const size_t elem = i / c.width, k = i % c.width;
      const unsigned char want =
          elem < 3 ? original[elem * c.width + (c.width - 1 - k)] : original[i];
      EXPECT_EQ(data[i], want) << "width " << c.width << " byte " << i;
    }
  }
}

TEST(GridioByteOrder, BufferToValueKeepsOffset) {
  const unsigned char buf[6] = {0xAA, 1, 2, 3, 4, 0xBB};
  int32_t offset = 0, count = 4, value = 0;
  const unsigned char plain[4] = {1, 2, 3, 4};
  BUF2VAL(&offset, plain, &count, &value);
  EXPECT_EQ(value, 67305985);
  count = -4;
  BUF2VAL(&offset, plain, &count, &value);
  EXPECT_EQ(value, 16909060);
  EXPECT_EQ(offset, 0);
  offset = 1;
  count = 4;
  BUF2VAL(&offset, buf, &count, &value);
  EXPECT_EQ(value, 67305985);
  // An odd run keeps its middle byte in the middle.
  unsigned char three[3] = {};
  count = -3;
  BUF2VAL(&offset, buf, &count, three);
  EXPECT_EQ(Bytes(three, three + 3), (Bytes{3, 2, 1}));
  // Count 0 moves nothing.
  value = 77;
  count = 0;
  BUF2VAL(&offset, buf, &count, &value);
  EXPECT_EQ(value, 77);
}

TEST(GridioByteOrder, ValueToBufferPacksAndAdvances) {
  unsigned char buf[12];
  std::memset(buf, 0xEE, sizeof buf);
  const unsigned char value[4] = {1, 2, 3, 4};
  int32_t offset = 0, count = -3;
  VAL2BUF(&offset, buf, &count, value);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(Bytes(buf, buf + 4), (Bytes{3, 2, 1, 0xEE}));
  count = 4;
  VAL2BUF(&offset, buf, &count, value);
  EXPECT_EQ(offset, 7);
  EXPECT_EQ(Bytes(buf + 3, buf + 8), (Bytes{1, 2, 3, 4, 0xEE}));
  count = 0;
  VAL2BUF(&offset, buf, &count, value);
  EXPECT_EQ(offset, 7);
  // Packed values come back out with the same counts.
  int32_t back = 0, at = 3;
  count = 4;
  BUF2VAL(&at, buf, &count, &back);
  EXPECT_EQ(back, 67305985);
}

TEST(GridioByteOrder, DecodeBinary64InEitherOrder) {
  struct Case {
    std::array<unsigned char, 8> bytes;
    int32_t order;
    double expected;
  };
  const Case cases[] = {
      {{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, 1, 1.0},
      {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 0, 1.0},
      {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 7, 1.0},
      {{0xC0, 0, 0, 0, 0, 0, 0, 0}, 1, -2.0},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 1, 0.0},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0.0},
      {{0, 0, 0, 0, 0, 0, 0, 1}, 1, std::numeric_limits<double>::denorm_min()},
      {{0x7F, 0xF0, 0, 0, 0, 0, 0, 0}, 1, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DECODE_VULCAN_BINARY(reinterpret_cast<const char*>(c.bytes.data()), 8, &c.order),
              c.expected);
  const unsigned char nan_bytes[8] = {0x7F, 0xF8, 0, 0, 0, 0, 0, 0};
  const int32_t msb = 1;
  EXPECT_TRUE(std::isnan(DECODE_VULCAN_BINARY(reinterpret_cast<const char*>(nan_bytes), 8, &msb)));
}

TEST(GridioByteOrder, BigEndianLoadsAndStores) {
  unsigned char b[4];
  qel::store_big_endian<int32_t>(b, 0x01020304);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(qel::load_big_endian<int32_t>(b), 0x01020304);
  EXPECT_EQ(qel::byte_reversed<uint16_t>(0x1234), 0x3412);
}

}  // namespace
