// IBM and big-endian decoding of the file view.
#include "qelfile/ibm_float_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qel::filebytes {
namespace {

TEST(IbmFloatBytes, Singles) {
  struct Case {
    std::array<uint8_t, 4> ibm;
    float value;
  };
  const std::vector<Case> cases = {
      {{0x41, 0x10, 0x00, 0x00}, 1.0f},
      {{0xC2, 0x76, 0xA0, 0x00}, -118.625f},
      {{0x42, 0x64, 0x00, 0x00}, 100.0f},
      {{0x40, 0x10, 0x00, 0x00}, 0.0625f},
      {{0x21, 0x40, 0x00, 0x00}, std::ldexp(1.0f, -126)},
      {{0x60, 0xFF, 0xFF, 0xFF}, std::numeric_limits<float>::max()},
      // Unnormalised: 42 01 00 00 is 1/256 x 16^2 = 1.0.
      {{0x42, 0x01, 0x00, 0x00}, 1.0f},
      {{0xC1, 0x01, 0x00, 0x00}, -0.0625f},
  };
  for (const auto& c : cases) {
    const float v = ibm_single_to_ieee(c.ibm.data());
    EXPECT_EQ(v, c.value) << std::hex << int(c.ibm[0]) << " " << int(c.ibm[1]);
  }
  std::array<uint8_t, 4> one{0x41, 0x10, 0x00, 0x00};
  ibm_to_ieee_bytes(one);
  EXPECT_EQ(one, (std::array<uint8_t, 4>{0x3F, 0x80, 0x00, 0x00}));
}

TEST(IbmFloatBytes, ZerosAndValuesBeyondTheSingleRange) {
  struct Case {
    std::array<uint8_t, 4> ibm;
    float value;
    bool negative;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {{0x00, 0x00, 0x00, 0x00}, 0.0f, false}, {{0x80, 0x00, 0x00, 0x00}, 0.0f, false},
      {{0x61, 0x10, 0x00, 0x00}, inf, false},  {{0xE1, 0x10, 0x00, 0x00}, -inf, true},
      {{0x7F, 0xFF, 0xFF, 0xFF}, inf, false},  {{0x00, 0x10, 0x00, 0x00}, 0.0f, false},
      {{0x80, 0x10, 0x00, 0x00}, -0.0f, true},
  };
  for (const auto& c : cases) {
    const float v = ibm_single_to_ieee(c.ibm.data());
    EXPECT_EQ(v, c.value) << std::hex << int(c.ibm[0]);
    EXPECT_EQ(std::signbit(v), c.negative) << std::hex << int(c.ibm[0]);
  }
}

TEST(IbmFloatBytes, DoublesTruncate) {
  struct Case {
    std::array<uint8_t, 8> ibm;
    double value;
  };
  const std::vector<Case> cases = {
      {{0x41, 0x10, 0, 0, 0, 0, 0, 0x07}, 1 + 7 * std::ldexp(1.0, -52)},
      {{0x41, 0x80, 0, 0, 0, 0, 0, 0x07}, 8.0},
      {{0xC2, 0x76, 0xA0, 0, 0, 0, 0, 0}, -118.625},
      {{0x00, 0, 0, 0, 0, 0, 0, 0}, 0.0},
      {{0x42, 0x01, 0, 0, 0, 0, 0, 0}, 1.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ibm_double_to_ieee(c.ibm.data()), c.value) << std::hex << int(c.ibm[1]);
}

TEST(IbmFloatBytes, BigEndianDoublesIntegersAndHexText) {
  const uint8_t one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  const uint8_t neg[8] = {0xC0, 0x5D, 0xA8, 0, 0, 0, 0, 0};
  const uint8_t zero[8] = {};
  EXPECT_EQ(vulcan_double_from_bytes(one), 1.0);
  EXPECT_EQ(vulcan_double_from_bytes(neg), -118.625);
  EXPECT_EQ(vulcan_double_from_bytes(zero), 0.0);

  const std::array<uint8_t, 4> in{1, 2, 3, 4};
  const auto out =
      std::bit_cast<std::array<uint8_t, 4>>(reverse_long_bytes(std::bit_cast<int32_t>(in)));
  EXPECT_EQ(out, (std::array<uint8_t, 4>{4, 3, 2, 1}));

  EXPECT_EQ(hex_text_to_bytes("C1F0ff0041"), std::string("\xC1\xF0\xFF\x00\x41", 5));
  EXPECT_EQ(hex_text_to_bytes("C1F0ff00417"), std::string("\xC1\xF0\xFF\x00\x41", 5));
  EXPECT_EQ(hex_text_to_bytes(""), "");

  std::array<uint8_t, 4> s{0xAA, 0x80, 0x01, 0xFF};
  shift_fraction_left(s);
  EXPECT_EQ(s, (std::array<uint8_t, 4>{0xAA, 0x00, 0x03, 0xFE}));
  shift_fraction_right(s);
  EXPECT_EQ(s, (std::array<uint8_t, 4>{0xAA, 0x00, 0x01, 0xFF}));
}

}  // namespace
}  // namespace qel::filebytes
