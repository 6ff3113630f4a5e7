// The fixed-width fields of the transform log and its file texts, edited by the
// library's shared number editing.
#include <gtest/gtest.h>

#include <string>

#include "gridio/text/number_editing.h"

namespace {

using namespace qel::modelling;

TEST(TransformLogFields, ValuesInFixedWidthFields) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  const Case cases[] = {
      {"distance F10.4", edit_fixed(100.0, 10, 4), "  100.0000"},
      {"window width I2 too wide", edit_integer(128, 2), "**"},
      {"dummy F12.4 too wide", edit_fixed(1.0E30, 12, 4), "************"},
      {"null cell E16.6", edit_exponent(static_cast<double>(-1.0E32f), 16, 6), "   -0.100000E+33"},
      {"code I6", edit_integer(213, 6), "   213"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
