#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "gridio/binary/byte_order.h"
#include "gridio/binary/ibm_float.h"
#include "gridio/binary/segy_traces.h"
#include "qelmath/qel_system.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Word = std::array<unsigned char, 4>;

TEST(GridioIbm, WordsToSingles) {
  struct Case {
    Word word;
    float expected;
  };
  const Case cases[] = {
      {{0x41, 0x10, 0, 0}, 1.0f},
      {{0xC1, 0x10, 0, 0}, -1.0f},
      {{0x42, 0x64, 0, 0}, 100.0f},
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 5}, 5.0f},
      {{0xFF, 0xFF, 0xFF, 0xFB}, -5.0f},
      {{0x40, 0x19, 0x99, 0x99}, 0.099999964f},
      {{0x80, 0, 0, 0}, -16777216.0f},  // exponent 0 with the sign: a negative integer
      {{0x41, 0, 0, 0}, 0.0f},          // no fraction
      {{0x7E, 0xFF, 0, 0}, std::numeric_limits<float>::infinity()},
  };
  std::vector<unsigned char> words;
  for (const auto& c : cases) words.insert(words.end(), c.word.begin(), c.word.end());
  std::vector<float> out(std::size(cases), -7.0f);
  const int32_t n = static_cast<int32_t>(std::size(cases));
  IBMTOSINGLE(&n, words.data(), out.data());
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(out[i], cases[i].expected) << i;
  const int32_t none = 0;
  IBMTOSINGLE(&none, words.data(), out.data());
  EXPECT_EQ(out[0], 1.0f);
}

TEST(GridioIbm, SinglesToWordsTruncate) {
  struct Case {
    float value;
    Word expected;
  };
  const Case cases[] = {
      {1.0f, {0x41, 0x10, 0, 0}},
      {-1.0f, {0xC1, 0x10, 0, 0}},
      {100.0f, {0x42, 0x64, 0, 0}},
      {0.1f, {0x40, 0x19, 0x99, 0x99}},
      {16.0f - std::ldexp(1.0f, -20), {0x41, 0xFF, 0xFF, 0xFF}},
      {-0.0f, {0, 0, 0, 0}},
      {0.0f, {0, 0, 0, 0}},
      {0.5f, {0x40, 0x80, 0, 0}},
      {-0.0625f, {0xC0, 0x10, 0, 0}},  // negative binary exponent: floor modulo
      {0.125f, {0x40, 0x20, 0, 0}},
      {std::ldexp(1.0f, -140), {0x1E, 0x10, 0, 0}},  // subnormal single: 16^-35
  };
  for (auto routine : {SINGLETOIBM, SINGLETOIBM_OLD}) {
    std::vector<float> values;
    for (const auto& c : cases) values.push_back(c.value);
    std::vector<unsigned char> out(4 * values.size(), 0xEE);
    const int32_t n = static_cast<int32_t>(values.size());
    routine(&n, values.data(), out.data());
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ((Word{out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]}),
                cases[i].expected)
          << "value " << values[i] << (routine == SINGLETOIBM ? "" : " (old)");
  }
}

TEST(GridioIbm, RoundTripAndOldFormAgreeAcrossTheSingleRange) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<uint32_t> bits;
  int checked = 0;
  while (checked < 20000) {
    const float v = std::bit_cast<float>(bits(rng));
    if (!std::isfinite(v)) continue;
    ++checked;
    unsigned char a[4], b[4];
    qel::single_to_ibm(v, a);
    qel::single_to_ibm_old(v, b);
    ASSERT_EQ(std::memcmp(a, b, 4), 0) << v;
    // Truncation loses at most the 3 low bits of the significand and never rounds up.
    const float back = qel::ibm_to_single(a);
    ASSERT_LE(std::fabs(back), std::fabs(v)) << v;
    if (std::fabs(v) >= std::numeric_limits<float>::min()) {
      ASSERT_LE(std::fabs(v - back), std::fabs(v) * 1e-6f) << v;
    }
  }
}

class GridioSegy : public ::testing::Test {
 protected:
  kestrine::testing::ScratchFolder scratch_;
  const fs::path file_ = scratch_ / "traces.sgy";
  void write(const std::vector<unsigned char>& b) {
    std::ofstream(file_, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  struct Result {
    int32_t status = 0;
    std::vector<float> values;
    std::vector<int16_t> values16;
    std::vector<float> ranges;
  };
  Result read(int32_t format, int32_t type, int32_t r, int32_t s, int32_t b, int32_t a, int32_t ns,
              int32_t nt) {
    Result out;
    const size_t cells = static_cast<size_t>(std::max(ns, 0) * std::max(nt, 0));
    out.values.assign(cells, -9.0f);
    out.values16.assign(cells, -9);
    out.ranges.assign(2 * static_cast<size_t>(std::max(nt, 0)), -9.0f);
    const std::string name = file_.string();
    READ_SEGY_TRACES(name.data(), static_cast<int32_t>(name.size()), &format, &type, &r, &s, &b, &a,
                     &ns, &nt, out.values.data(), out.values16.data(), out.ranges.data(),
                     &out.status);
    return out;
  }
};

TEST_F(GridioSegy, TooFewTracesOrSamplesAreRefused) {
  write(std::vector<unsigned char>(64, 0));
  EXPECT_EQ(read(1, 0, 0, 0, 0, 0, 4, 1).status, -1);
  EXPECT_EQ(read(1, 0, 0, 0, 0, 0, 1, 4).status, -1);
}

TEST_F(GridioSegy, IbmTracesWithHeadersBetween) {
  // Block start R=4 (+2*(B+A) = 12 more), then per trace: B=2 header, S=1 skip,
  // 3 IBM samples, A=0.
  std::vector<unsigned char> b(16, 0xAA);
  auto trace = [&](std::initializer_list<Word> words) {
    b.insert(b.end(), {0xBB, 0xBB, 0xCC});
    for (const auto& w : words) b.insert(b.end(), w.begin(), w.end());
  };
  trace({Word{0x41, 0x10, 0, 0}, Word{0xC1, 0x10, 0, 0}, Word{0x42, 0x64, 0, 0}});
  trace({Word{0, 0, 0, 5}, Word{0xFF, 0xFF, 0xFF, 0xFB}, Word{0x41, 0x20, 0, 0}});
  write(b);
  // With A=4 the block starts at 4 + 2*(2+4) = 16 as well, but the tail skipped after
  // the first trace leaves the second one short: one whole trace read.
  auto r = read(1, 0, 4, 1, 2, 4, 3, 2);
  EXPECT_EQ(r.status, -1001);
  EXPECT_EQ(r.ranges[1], 100.0f);
  r = read(1, 0, 12, 1, 2, 0, 3, 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.values, (std::vector<float>{1, -1, 100, 5, -5, 2}));
  EXPECT_EQ(r.ranges, (std::vector<float>{-1, 100, -5, 5}));
}

TEST_F(GridioSegy, SampleFormats) {
  struct Case {
    int32_t format;
    std::vector<unsigned char> bytes;  // two traces of two samples
    std::vector<float> expected;
  };
  const float one = 1.0f, minus_half = -0.5f;
  std::vector<unsigned char> le_floats(16);
  std::memcpy(le_floats.data(), &one, 4);
  std::memcpy(le_floats.data() + 4, &minus_half, 4);
  std::memcpy(le_floats.data() + 8, &minus_half, 4);
  std::memcpy(le_floats.data() + 12, &one, 4);
  const Case cases[] = {
      {7, {0, 0, 0x10, 0x41, 0, 0, 0x10, 0xC1, 0, 0, 0x64, 0x42, 0, 0, 0, 0}, {1, -1, 100, 0}},
      {-1, le_floats, {1, -0.5f, -0.5f, 1}},
      {-7, le_floats, {1, -0.5f, -0.5f, 1}},
      {2,
       {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 7, 0x80, 0, 0, 0},
       {256, -2, 7, -2147483648.0f}},
      {-2, {0, 1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0, 0, 0, 0}, {256, -2, 7, 0}},
      {3, {0x01, 0x00, 0xFF, 0xFF, 0x7F, 0xFF, 0x80, 0x00}, {256, -1, 32767, -32768}},
      {-3, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80}, {256, -1, 32767, -32768}},
      {4, {0x00, 0xFF, 0x10, 0x01}, {0, 255, 16, 1}},
      {-4, {0x00, 0xFF, 0x10, 0x01}, {0, 255, 16, 1}},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    auto r = read(c.format, 0, 0, 0, 0, 0, 2, 2);
    EXPECT_EQ(r.status, 0) << c.format;
    EXPECT_EQ(r.values, c.expected) << c.format;
  }
  // Bit patterns of IEEE samples come through untouched.
  const uint32_t nan_bits = 0x7FC01234u;
  std::vector<unsigned char> nan_file(16, 0);
  std::memcpy(nan_file.data(), &nan_bits, 4);
  write(nan_file);
  auto r = read(-1, 0, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(std::bit_cast<uint32_t>(r.values[0]), nan_bits);
  EXPECT_EQ(r.ranges[0], 0.0f);  // a NaN takes no part in the range
  EXPECT_EQ(r.ranges[1], 0.0f);
}

TEST_F(GridioSegy, SixteenBitOutputRangesAsUnsigned) {
  write({0xFF, 0x10, 0x00, 0x20});
  auto bytes = read(4, 3, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(bytes.status, 0);
  EXPECT_EQ(bytes.values16, (std::vector<int16_t>{255, 16, 0, 32}));
  EXPECT_EQ(bytes.ranges, (std::vector<float>{16, 255, 0, 32}));
  EXPECT_EQ(bytes.values, std::vector<float>(4, -9.0f));  // the real array is untouched

  write({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x05, 0x00, 0x03});
  auto shorts = read(3, 3, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(shorts.values16, (std::vector<int16_t>{-1, 0, 5, 3}));
  EXPECT_EQ(shorts.ranges, (std::vector<float>{0, 65535, 3, 5}));
}

TEST_F(GridioSegy, UnknownFormatSkipsAndRangesWhatTheArraysHold) {
  write(std::vector<unsigned char>(8, 0x41));
  auto r = read(5, 0, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.values, std::vector<float>(4, -9.0f));
  EXPECT_EQ(r.ranges, (std::vector<float>{-9, -9, -9, -9}));
}

TEST_F(GridioSegy, ShortFileAndMissingFileAreReported) {
  // Two whole traces of three, then the end of the file.
  std::vector<unsigned char> b;
  for (int i = 0; i < 4 + 1; ++i) b.insert(b.end(), {0x41, 0x10, 0, 0});
  write(b);
  auto r = read(1, 0, 0, 0, 0, 0, 2, 3);
  EXPECT_EQ(r.status, -1002);
  EXPECT_EQ(r.ranges[2], 1.0f);
  EXPECT_EQ(r.ranges[4], -9.0f);  // the partial trace is not ranged
  EXPECT_EQ(r.values[4], -9.0f);

  fs::remove(file_);
  r = read(1, 0, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(r.status, -4);
  EXPECT_FALSE(fs::exists(file_));

  write(b);
  EXPECT_EQ(read(1, 0, 4, -100, 0, 0, 2, 2).status, -3);
}

}  // namespace
