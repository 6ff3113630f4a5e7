#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gridio/text/int64_pairs.h"
#include "gridio/text/text_helpers.h"
#include "qelmath/qel_system.h"

namespace {

constexpr int32_t kLowAllOnes = -1;  // 4294967295 as the low word's bits

TEST(GridioInt64, WordPairArithmeticCarriesAndBorrows) {
  int32_t ch = 9, cl = 9;
  const int32_t zero = 0, one = 1, all = kLowAllOnes;
  ADDI8(&zero, &all, &zero, &one, &ch, &cl);
  EXPECT_EQ(ch, 1);
  EXPECT_EQ(cl, 0);
  SUBTRACTI8(&one, &zero, &zero, &one, &ch, &cl);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(static_cast<uint32_t>(cl), 4294967295u);
  const int32_t minus_one = -1, five = 5;
  EXPECT_EQ(COMPAREI8(&minus_one, &zero, &zero, &five), -1);
  EXPECT_EQ(COMPAREI8(&zero, &five, &zero, &five), 0);
  EXPECT_EQ(COMPAREI8(&zero, &all, &zero, &five), 1);  // the low word is unsigned
  // (0, 2^32-1) * (0, 2) = (1, 2^32-2)
  const int32_t two = 2;
  MULTIPLYI8(&zero, &all, &zero, &two, &ch, &cl);
  EXPECT_EQ(ch, 1);
  EXPECT_EQ(static_cast<uint32_t>(cl), 4294967294u);
  // -7 / 2 as pairs
  const int32_t m7 = -7;
  DIVIDEI8(&minus_one, &m7, &zero, &two, &ch, &cl);
  EXPECT_EQ(qel::join_words(ch, cl), -3);
}

TEST(GridioInt64, EightByteFormsWrapAndTruncate) {
  struct Case {
    void (*op)(const int64_t*, const int64_t*, int64_t*);
    int64_t a, b, expected;
  };
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {MULTIPLYI8A, int64_t{1} << 32, int64_t{1} << 32, 0},
      {DIVIDEI8A, -7, 2, -3},
      {DIVIDEI8A, 7, -2, -3},
      {DIVIDEI8A, 7, 0, 0},
      {DIVIDEI8A, kMin, -1, kMin},
      {ADDI8A, kMax, 1, kMin},
      {SUBTRACTI8A, kMin, 1, kMax},
      {MULTIPLYI8A, -3, 5, -15},
  };
  for (const auto& c : cases) {
    int64_t r = 12345;
    c.op(&c.a, &c.b, &r);
    EXPECT_EQ(r, c.expected) << c.a << " " << c.b;
  }
  const int64_t a = -1, b = 5;
  EXPECT_EQ(COMPAREI8A(&a, &b), -1);
  EXPECT_EQ(COMPAREI8A(&b, &a), 1);
}

TEST(GridioInt64, SizeTexts) {
  struct Case {
    int64_t value;
    int32_t decimal_len, size_len;
    std::string decimal, size;
  };
  const Case cases[] = {
      {1536, 20, 20, "1536", "1.50 KB"},
      {1023, 20, 20, "1023", "1023 bytes"},
      {0, 20, 20, "0", "0 bytes"},
      {1048575, 20, 20, "1048575", "1024.00 KB"},
      {1048576, 20, 20, "1048576", "1.00 MB"},
      {int64_t{3} << 30, 20, 20, "3221225472", "3.00 GB"},
      {int64_t{1} << 40, 20, 20, "1099511627776", "1.00 TB"},
      {-5, 20, 20, "-5", "*"},
      {123456, 4, 10, "*", "120.56 KB"},
      {123456, 6, 5, "123456", "*"},  // the number alone is longer than the text
      {123456, 6, 6, "123456", "120.56"},
      {123456, 6, 8, "123456", "120.56 K"},  // the unit is cut
      {std::numeric_limits<int64_t>::min(), 20, 20, "****************", "*"},
  };
  for (const auto& c : cases) {
    std::string dec(static_cast<size_t>(c.decimal_len), '#'),
        size(static_cast<size_t>(c.size_len), '#');
    ENCODEI8A(&c.value, dec.data(), c.decimal_len, size.data(), c.size_len);
    EXPECT_EQ(dec, c.decimal + std::string(dec.size() - c.decimal.size(), ' ')) << c.value;
    EXPECT_EQ(size, c.size + std::string(size.size() - c.size.size(), ' ')) << c.value;
  }
  // The pair form gives the same texts.
  int32_t high = 0, low = 0;
  qel::split_words(int64_t{1} << 40, high, low);
  char dec[16], size[16];
  ENCODEI8(&high, &low, dec, 16, size, 16);
  EXPECT_EQ(std::string(size, 16), "1.00 TB         ");
}

TEST(GridioText, TrimTailAndUpper) {
  std::string t("  ab\0 ", 6);
  int32_t len = -1;
  EXPECT_EQ(FTRIM(t.data(), 6, &len), 2);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(t, "ab    ");
  std::string blank(5, ' ');
  EXPECT_EQ(FTRIM(blank.data(), 5, &len), 0);
  EXPECT_EQ(blank, "     ");

  const std::string tail("ab\0 ", 4);
  FTAIL(tail.data(), 4, &len);
  EXPECT_EQ(len, 2);
  FTAIL(std::string(3, '\0').data(), 3, &len);
  EXPECT_EQ(len, 0);

  std::string name = "erS.grd";
  const int32_t four = 4, none = -2;
  FUPPER(name.data(), 7, &four);
  EXPECT_EQ(name, "ERS.grd");
  FUPPER(name.data(), 7, &none);
  EXPECT_EQ(name, "ERS.grd");
  const int32_t too_many = 50;
  std::string shorter = "abcdef";
  FUPPER(shorter.data(), 3, &too_many);  // the length word bounds the count
  EXPECT_EQ(shorter, "ABCdef");
}

TEST(GridioText, ParseNumberLists) {
  struct Case {
    std::string text;
    int32_t count;
    std::vector<double> expected;
    int32_t status;  // the status after a call that found it at 0
  };
  const Case cases[] = {
      {"1.5, -2 ,3e2", 3, {1.5, -2, 300}, 0},
      {"  4,,5  6", 3, {4, 5, 6}, 0},
      {"1.0D1 +.5 7.", 3, {10, 0.5, 7}, 0},
      {"1 2", 3, {1, 2}, -1},
      {"1 x 3", 3, {1}, -1},
      {std::string("1 2\0 3", 6), 3, {1, 2}, -1},
      {"12345678901234567890123", 1, {1234567890123456789.0}, 0},  // fields cut to 19
  };
  for (const auto& c : cases) {
    std::vector<double> v(static_cast<size_t>(c.count), -99);
    int32_t status = 0;
    PARSE_R8_LIST(c.text.data(), static_cast<int32_t>(c.text.size()), v.data(), &c.count, &status);
    EXPECT_EQ(status, c.status) << c.text;
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_DOUBLE_EQ(v[k], c.expected[k]) << c.text;
  }
  // Only the first 255 characters count for the real lists; integers look at all.
  std::string long_text(260, ' ');
  long_text.replace(0, 1, "1");
  long_text.replace(257, 1, "9");
  float f[2] = {};
  int32_t i4[2] = {}, status = 0;
  const int32_t two = 2;
  PARSE_R4_LIST(long_text.data(), 260, f, &two, &status);
  EXPECT_EQ(status, -1);
  status = 0;
  PARSE_I4_LIST(long_text.data(), 260, i4, &two, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i4[1], 9);
  // An integer list refuses a real; a failed read sets -1 but success never clears it.
  status = 0;
  PARSE_I4_LIST("1 2.5", 5, i4, &two, &status);
  EXPECT_EQ(status, -1);
  status = -7;
  PARSE_I4_LIST("3 4", 3, i4, &two, &status);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(i4[0], 3);
}

TEST(GridioText, SplitFields) {
  char fields[4][5];
  auto field = [&](int k) { return std::string(fields[k], 5); };
  int32_t count = 0, status = 9;
  const std::string text = "ab, cdefgh  i";
  SPLIT_TEXT_FIELDS(text.data(), static_cast<int32_t>(text.size()), &fields[0][0], 5, &count,
                    &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(field(0), "ab   ");
  EXPECT_EQ(field(1), "cdefg");
  EXPECT_EQ(field(2), "i    ");
  count = 2;
  SPLIT_TEXT_FIELDS(text.data(), static_cast<int32_t>(text.size()), &fields[0][0], 5, &count,
                    &status);
  EXPECT_EQ(status, 0);
  count = 4;
  SPLIT_TEXT_FIELDS(text.data(), static_cast<int32_t>(text.size()), &fields[0][0], 5, &count,
                    &status);
  EXPECT_EQ(status, -1);
  count = -1;
  status = 0;
  SPLIT_TEXT_FIELDS(text.data(), static_cast<int32_t>(text.size()), &fields[0][0], 5, &count,
                    &status);
  EXPECT_EQ(status, -1);
}

TEST(GridioText, PopRealField) {
  std::string t = " ,12.5, 3 x";
  t.resize(16, ' ');
  float v = 0;
  POP_REAL_FIELD(t.data(), 16, &v);
  EXPECT_FLOAT_EQ(v, 12.5f);
  EXPECT_EQ(t, " 3 x            ");
  POP_REAL_FIELD(t.data(), 16, &v);
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_EQ(t, "x               ");
  // An unreadable field stays where it is.
  POP_REAL_FIELD(t.data(), 16, &v);
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_EQ(t, "x               ");
  std::string empty = " , ,,  ";
  POP_REAL_FIELD(empty.data(), static_cast<int32_t>(empty.size()), &v);
  EXPECT_EQ(empty, std::string(7, ' '));
}

TEST(GridioText, BlankLineEnds) {
  std::string t = "a\r\nb\nc\rd\re";
  const int32_t count = 7;
  EXPECT_EQ(BLANK_LINE_ENDS(t.data(), static_cast<int32_t>(t.size()), &count), 9);
  EXPECT_EQ(t, "a  b c d\re");
  const int32_t all = 20;
  EXPECT_EQ(BLANK_LINE_ENDS(t.data(), static_cast<int32_t>(t.size()), &all), 0);
  EXPECT_EQ(t, "a  b c d e");
}

TEST(GridioText, FormatNumbers) {
  struct RealCase {
    float value;
    int32_t width, decimals;
    std::string expected;
  };
  const RealCase cases[] = {
      {123456789.0f, 8, 2, " 1.23E+8"},
      {-1.25f, 8, 2, "   -1.25"},
      {2.5f, 4, 0, "   3"},  // halves away from zero
      {-2.5f, 1, 0, "-3"},
      {0.0f, 6, 2, "  0.00"},
      {-0.001f, 6, 2, "  0.00"},  // no sign for a value rounded to zero
      {0.05f, 6, 1, "   0.1"},
      {9.996f, 5, 2, "1.00E+1"},  // the rounding carries into the exponent
      {9.996e9f, 9, 2, " 1.00E+10"},
      {0.00012345f, 10, 2, "      0.00"},
      {0.00012345f, 1, 2, "1.23E-4"},
      {3.0e8f, 12, 0, "   300000000"},
      {5.0f, 3, 2, "5.00"},  // 5 is not below 10^(3-2-3): a mantissa without exponent
  };
  for (const auto& c : cases) {
    char text[16];
    const int32_t n = FORMAT_REAL_TEXT(&c.value, &c.width, &c.decimals, text, 16);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), c.expected) << c.value;
  }
  EXPECT_EQ(qel::format_real_text(std::numeric_limits<float>::infinity(), 8, 2), "*");

  char text[4];
  const int32_t neg = -42, big = 123456;
  EXPECT_EQ(FORMAT_INTEGER_TEXT(&neg, text, 4), 3);
  EXPECT_EQ(std::string(text, 4), "-42 ");
  EXPECT_EQ(FORMAT_INTEGER_TEXT(&big, text, 4), 1);
  EXPECT_EQ(std::string(text, 4), "*   ");
}

}  // namespace
