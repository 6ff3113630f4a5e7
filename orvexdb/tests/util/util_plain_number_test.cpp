// The plain number form of stored settings: single and double precision, the same text
// under a locale with a decimal comma, and read back by the leading-number reader.
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::util {
namespace {

struct DoubleCase {
  double value;
  const char* text;
};
struct SingleCase {
  float value;
  const char* text;
};

const DoubleCase kDoubles[] = {
    {0.5, " .5"},
    {1, " 1"},
    {-100, "-100"},
    {0.0025, " .0025"},
    {1e20, " 1E+20"},
    {-0.25, "-.25"},
    {0, " 0"},
    {2000, " 2000"},
    {1.5e-5, " 1.5E-05"},
    {123456789012345.0, " 123456789012345"},
};
const SingleCase kSingles[] = {
    {0.1f, " .1"},  {12345678.0f, " 1.234568E+07"}, {0.0025f, " .0025"}, {590.0f, " 590"},
    {-0.5f, "-.5"},
};

void check_all() {
  for (const auto& c : kDoubles) {
    EXPECT_EQ(plain_number_text(c.value), c.text);
    EXPECT_DOUBLE_EQ(leading_number(c.text), c.value) << c.text;
  }
  for (const auto& c : kSingles) {
    EXPECT_EQ(plain_number_text(c.value), c.text);
    EXPECT_FLOAT_EQ(static_cast<float>(leading_number(c.text)), c.value) << c.text;
  }
}

TEST(PlainNumberText, SingleAndDoublePrecisionForms) { check_all(); }

TEST(CommaLocalePlainNumberText, IndependentOfTheLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  check_all();
}

}  // namespace
}  // namespace orvex::util
