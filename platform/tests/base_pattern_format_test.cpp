// Numbers by format pattern: the texts of a wide sweep of values and patterns against
// the digest of the texts the formatter wrote before it kept its patterns read (every
// value of every magnitude, halves at the kept decimals, single-precision values, zero,
// infinities, both separators), and patterns read again once more than it keeps were
// used in turn.
#include "base/pattern_format.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestrine::base {
namespace {

constexpr const char* kSweepPatterns[] = {"0",
                                          "0.0",
                                          "0.00",
                                          "0.000",
                                          "0.0000",
                                          "0.00000",
                                          "0.0000000000",
                                          "#",
                                          "#.##",
                                          "#,##0.00",
                                          "#,##0",
                                          "0.00E+00",
                                          "0.0000E+0",
                                          "0.000E-00",
                                          "0.0E+0",
                                          "0.0%",
                                          "00",
                                          "000.0",
                                          "0.00;(0.00);\"zero\"",
                                          "0.0e+0",
                                          "#0.0#",
                                          "\"x\"0.0\"y\"",
                                          "0;-0;z",
                                          "##0.0##",
                                          "\\$0.00",
                                          "0.00 m",
                                          ".00",
                                          "0.",
                                          "",
                                          "0.0;",
                                          "0.00E+0;-0.00E+0"};

std::vector<double> sweep_values() {
  using limits = std::numeric_limits<double>;
  std::vector<double> v = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           -0.5,
                           0.05,
                           0.005,
                           0.0005,
                           0.15,
                           0.25,
                           1.005,
                           2.675,
                           999.995,
                           9.9999999999,
                           99.95,
                           1e-300,
                           -1e-300,
                           1e300,
                           limits::max(),
                           limits::denorm_min(),
                           123456789012345678.0,
                           0.1,
                           1 / 3.0,
                           -2 / 3.0,
                           12345.6789,
                           -9999,
                           -99999,
                           1e15,
                           1e16,
                           1e17,
                           limits::quiet_NaN(),
                           limits::infinity(),
                           -limits::infinity(),
                           0.00049999999,
                           9.5,
                           0.995,
                           0.99995,
                           4.9999999999999e-5};
  constexpr double kPowers[] = {1e-12, 1e-9, 1e-6, 1e-4, 1e-3, 1e-2, 1e-1, 1,
                                10,    100,  1e3,  1e4,  1e6,  1e9,  1e12};
  // The engine's raw numbers are the same everywhere; the values are made from them here.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 15000; ++i) {
    const uint64_t r = random();
    const double m = static_cast<double>(static_cast<int64_t>(r % 20000001) - 10000000) / 1e6;
    v.push_back(m * kPowers[(r >> 40) % std::size(kPowers)]);
    v.push_back(static_cast<double>(static_cast<int64_t>(r % 2000001) - 1000000) / 1000 + 0.0005);
    v.push_back(static_cast<float>(m * 100));
  }
  return v;
}

TEST(PatternFormat, ASweepOfValuesAndPatternsWritesTheTextsItAlwaysWrote) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  const auto add = [&hash](unsigned char c) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  };
  const std::vector<double> values = sweep_values();
  for (const char* pattern : kSweepPatterns)
    for (const double value : values)
      for (const char decimal : {'.', ','}) {
        for (const char c : format_pattern(value, pattern, decimal, decimal == '.' ? ',' : '.'))
          add(static_cast<unsigned char>(c));
        add(0xff);
      }
  EXPECT_EQ(hash, 0x69cd96f09b18f5b9ULL);
}

TEST(PatternFormat, PatternsUsedInTurnBeyondTheKeptOnesAreReadAgain) {
  // 1.75 with 0 to 23 decimals: "2", "1.8", "1.75", "1.750", ...; more patterns than
  // the formatter keeps read, each used again after all the others.
  for (int round = 0; round < 3; ++round)
    for (std::size_t decimals = 0; decimals < 24; ++decimals) {
      const std::string pattern = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
      const std::string expected = decimals == 0   ? "2"
                                   : decimals == 1 ? "1.8"
                                                   : "1.75" + std::string(decimals - 2, '0');
      EXPECT_EQ(format_pattern(1.75, pattern), expected) << pattern;
    }
}

// The digits of a value as "%.14e" writes them (one before the point, fourteen after),
// with its exponent, against the 15-digit scientific pattern's text.
TEST(PatternFormat, FifteenDigitsAreThoseOfTheCorrectlyRoundedValue) {
  using limits = std::numeric_limits<double>;
  std::vector<double> values = {1234567890123455.0,  // a half-way point between 15 digits
                                1234567890123445.0,
                                9007199254740991.0,
                                999999999999999.5,
                                9.99999999999999e22,
                                0.1,
                                0.3,
                                2.675,
                                1e-5,
                                limits::min(),
                                limits::min() * 3,
                                limits::max(),
                                1e-310,
                                limits::denorm_min(),
                                4.35,
                                1e23};
  std::mt19937_64 random(2027);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = random();
    // Any finite bit pattern, single-precision values, and 16-digit integers ending in 5.
    const double any = std::bit_cast<double>(r & 0x7fefffffffffffffULL);
    values.push_back(any);
    values.push_back(static_cast<float>(static_cast<double>(r % 100000000) / 1e4));
    values.push_back(static_cast<double>(1000000000000000 + (r % 800000000000000) / 10 * 10 + 5));
    values.push_back(std::nextafter(std::pow(10.0, static_cast<int>(r % 40) - 20), 0.0));
  }
  for (const double v : values) {
    char text[40];
    const auto end =
        std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14).ptr;
    const std::string reference(text, end);
    const std::string written = format_pattern(v, "0.00000000000000E+000");
    const std::size_t e = written.find('E');
    ASSERT_NE(e, std::string::npos) << written;
    const int exponent = std::stoi(written.substr(e + 1));
    const std::size_t r = reference.find('e');
    EXPECT_EQ(written.substr(0, e), reference.substr(0, r)) << reference;
    EXPECT_EQ(exponent, v == 0 ? 0 : std::stoi(reference.substr(r + 1))) << reference;
  }
}

// The exponent forms the export files write, by value: halves at the kept digits on the
// value's 15 digits (1.23445 is just below its half in binary and still rounds up), a
// rounding that carries into the exponent, negatives, zeros of either sign, powers of ten
// and their neighbours, magnitudes no exact power of ten scales, the range's ends.
TEST(PatternFormat, ExponentFormsWriteTheirTextsByValue) {
  struct Case {
    double value;
    std::array<const char*, 4> texts;
  };
  constexpr std::array<const char*, 4> kPatterns = {"0.0000e+0", "0.00E+00", "0.0E-0", "##0.0#E+0"};
  const Case cases[] = {
      {0.0, {"0.0000e+0", "0.00E+00", "0.0E0", "0.0E+0"}},
      {-0.0, {"0.0000e+0", "0.00E+00", "0.0E0", "0.0E+0"}},
      {1, {"1.0000e+0", "1.00E+00", "1.0E0", "100.0E-2"}},
      {-1, {"-1.0000e+0", "-1.00E+00", "-1.0E0", "-100.0E-2"}},
      {123.45, {"1.2345e+2", "1.23E+02", "1.2E2", "123.45E+0"}},
      {-0.00123456, {"-1.2346e-3", "-1.23E-03", "-1.2E-3", "-123.46E-5"}},
      {1.23455, {"1.2346e+0", "1.23E+00", "1.2E0", "123.46E-2"}},
      {1.23445, {"1.2345e+0", "1.23E+00", "1.2E0", "123.45E-2"}},
      {1.234549999, {"1.2345e+0", "1.23E+00", "1.2E0", "123.45E-2"}},
      {9.99995, {"1.0000e+1", "1.00E+01", "1.0E1", "100.0E-1"}},
      {9.99994999, {"9.9999e+0", "1.00E+01", "1.0E1", "999.99E-2"}},
      {-9.99995, {"-1.0000e+1", "-1.00E+01", "-1.0E1", "-100.0E-1"}},
      {99999.5, {"1.0000e+5", "1.00E+05", "1.0E5", "100.0E+3"}},
      {0.000999995, {"1.0000e-3", "1.00E-03", "1.0E-3", "100.0E-5"}},
      {1e22, {"1.0000e+22", "1.00E+22", "1.0E22", "100.0E+20"}},
      {1.23456e25, {"1.2346e+25", "1.23E+25", "1.2E25", "123.46E+23"}},
      {1e-22, {"1.0000e-22", "1.00E-22", "1.0E-22", "100.0E-24"}},
      {4.5e-30, {"4.5000e-30", "4.50E-30", "4.5E-30", "450.0E-32"}},
      {2.5e-310, {"2.5000e-310", "2.50E-310", "2.5E-310", "250.0E-312"}},
      {std::numeric_limits<double>::max(), {"1.7977e+308", "1.80E+308", "1.8E308", "179.77E+306"}},
      {std::numeric_limits<double>::min(), {"2.2251e-308", "2.23E-308", "2.2E-308", "222.51E-310"}},
      {0.1, {"1.0000e-1", "1.00E-01", "1.0E-1", "100.0E-3"}},
      {1.0 / 3, {"3.3333e-1", "3.33E-01", "3.3E-1", "333.33E-3"}},
      {-2.0 / 3, {"-6.6667e-1", "-6.67E-01", "-6.7E-1", "-666.67E-3"}},
      {1000, {"1.0000e+3", "1.00E+03", "1.0E3", "100.0E+1"}},
      {999.99, {"9.9999e+2", "1.00E+03", "1.0E3", "999.99E+0"}},
      {0.99999999999999989, {"1.0000e+0", "1.00E+00", "1.0E0", "100.0E-2"}},
      {1.0000000000000002, {"1.0000e+0", "1.00E+00", "1.0E0", "100.0E-2"}},
      {-9999, {"-9.9990e+3", "-1.00E+04", "-1.0E4", "-999.9E+1"}},
  };
  for (const Case& c : cases)
    for (std::size_t i = 0; i < kPatterns.size(); ++i)
      EXPECT_EQ(format_pattern(c.value, kPatterns[i]), c.texts[i])
          << c.value << " " << kPatterns[i];
  EXPECT_EQ(format_pattern(std::numeric_limits<double>::quiet_NaN(), "0.0000e+0"), "NaN");
  EXPECT_EQ(format_pattern(-std::numeric_limits<double>::infinity(), "0.0000e+0"), "-Inf");
}

// Halves on the value's 15 digits go away from zero (2.45, just below the half in binary,
// still gives 2.5); a negative value that rounds to zero shows no sign.
TEST(PatternFormat, OneDecimalRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.0, "0.0"},    {12.34, "12.3"},  {0.25, "0.3"},
                        {-0.25, "-0.3"}, {2.45, "2.5"},    {0.04, "0.0"},
                        {-0.04, "0.0"},  {99.96, "100.0"}, {1234567.0, "1234567.0"}};
  for (const Case& c : cases) EXPECT_EQ(one_decimal(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace kestrine::base
