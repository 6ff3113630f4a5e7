#include "base/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cfenv>
#include <cmath>
#include <optional>
#include <string>

namespace {

using kestrine::base::parse_free_form_real;
using kestrine::base::parse_header_real;
using kestrine::base::parse_int32;

struct RealCase {
  std::string text;
  std::optional<double> header;     // what a header reads
  std::optional<double> free_form;  // what a free-form field reads
};

const double kNaN = std::nan("");

void expect_same(const std::optional<double>& got, const std::optional<double>& want,
                 const std::string& text) {
  ASSERT_EQ(got.has_value(), want.has_value()) << '"' << text << '"';
  if (!want) return;
  if (std::isnan(*want)) {
    EXPECT_TRUE(std::isnan(*got)) << text;
  } else {
    EXPECT_EQ(*got, *want) << text;
    EXPECT_EQ(std::signbit(*got), std::signbit(*want)) << text;
  }
}

TEST(BaseNumbers, HeaderAndFreeFormRealsEachReadTheirOwnSpelling) {
  const RealCase cases[] = {
      {"12", 12.0, 12.0},
      {"-1.5e3", -1500.0, -1500.0},
      {"+.5", 0.5, 0.5},
      {"5.", 5.0, 5.0},
      {"2.0D+02", 200.0, 200.0},
      {"2.0d2", 200.0, 200.0},
      // Blanks, tabs and line ends around a header value are not part of it.
      {"  7.25\t\r\n", 7.25, std::nullopt},
      // Free form alone: a Q exponent and an exponent given by its bare sign.
      {"1.5-3", std::nullopt, 1.5e-3},
      {"2Q2", std::nullopt, 200.0},
      // A header gives its no-value marker as nan or inf; free form has no such number.
      {"nan", kNaN, std::nullopt},
      {"-inf", -INFINITY, std::nullopt},
      {"Infinity", INFINITY, std::nullopt},
      // Too small to hold is zero with its sign, too large is not read.
      {"1e-400", 0.0, 0.0},
      {"-1D-400", -0.0, -0.0},
      {"1e400", std::nullopt, std::nullopt},
      // Not numbers.
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"+-5", std::nullopt, std::nullopt},
      {"++5", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"1.5e", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    expect_same(parse_header_real(c.text), c.header, c.text);
    expect_same(parse_free_form_real(c.text), c.free_form, c.text);
  }
}

TEST(BaseNumbers, TheDecimalPointIsAPointInAnyLocale) {
  // A locale with a decimal comma where the system has one (the fresh state puts the C
  // locale back before the next test).
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(parse_header_real("2.5"), 2.5);
  EXPECT_EQ(parse_free_form_real("2.5"), 2.5);
  EXPECT_EQ(parse_header_real("2,5"), std::nullopt);
}

TEST(BaseNumbers, IntegersAreTheWholeField) {
  const struct {
    const char* text;
    std::optional<int32_t> want;
  } cases[] = {
      {"42", 42},         {"+42", 42}, {"-2147483648", INT32_MIN},
      {"2147483648", {}}, {" 42", {}}, {"4.2", {}},
      {"+-1", {}},        {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_int32(c.text), c.want) << c.text;
}

}  // namespace

namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourInEveryRoundingMode) {
  struct Case {
    double v, rounded;
    int32_t as_int32;
  };
  const double nan = std::nan("");
  const double big = 4503599627370495.5;  // 2^52 - 0.5, the largest half a double holds
  const Case cases[] = {
      {0.5, 0, 0},
      {1.5, 2, 2},
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-0.5, -0.0, 0},
      {-1.5, -2, -2},
      {-2.5, -2, -2},
      {2.4999999, 2, 2},
      {2.5000001, 3, 3},
      {-7.6, -8, -8},
      {12, 12, 12},
      {big, 4503599627370496.0, 2147483647},
      {3e9, 3e9, 2147483647},
      {-3e9, -3e9, -2147483647 - 1},
      {nan, nan, 0},
      {HUGE_VAL, HUGE_VAL, 2147483647},
  };
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const Case& c : cases) {
      const double got = kestrine::base::round_half_even(c.v);
      if (std::isnan(c.rounded)) {
        EXPECT_TRUE(std::isnan(got)) << c.v;
      } else {
        EXPECT_EQ(got, c.rounded) << c.v << " in mode " << mode;
        EXPECT_EQ(std::signbit(got), std::signbit(c.rounded)) << c.v;
      }
      EXPECT_EQ(kestrine::base::round_half_even_to_int32(c.v), c.as_int32) << c.v;
    }
  }
  std::fesetround(FE_TONEAREST);
}

}  // namespace
