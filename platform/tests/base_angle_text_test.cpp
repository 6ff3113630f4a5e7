// Angles as degrees, minutes and seconds, as the listings and the projection panels show
// them.
#include "base/angle_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrine::base::format_dms;

TEST(BaseAngleText, FormatDmsModes) {
  struct Case {
    double value;
    int mode;
    std::string text;
  };
  const std::vector<Case> cases = {
      {12.5, 1, "  12 30  0.000E"},
      {-12.5, 0, " -12 30  0.000"},
      {-12.5, 1, "  12 30  0.000W"},
      {45.2625, -1, "  45 15 45.000N"},
      {-45.2625, -3, "  45 15'45\"S"},
      {0.0001, 2, "   0  0  0E"},
      {12.5, 0, "  12 30  0.000"},
      {10.5125, 6, "  10 30E"},
      {1.0 / 3600 * 1.23456, 4, "   0  0  1.2346E"},
      {1.0 / 3600 * 1.23456, 5, "   0  0  1.23456E"},
      {-596.5, 0, "-596 30  0.000"},
      {596.6, 1, " "},                      // beyond the 32-bit count of thousandths
      {59.99999999, 1, "  60  0  0.000E"},  // rounding carries into the minutes and degrees
      {1e9, 1, " "},                        // too large to count: a single blank
  };
  for (const Case& c : cases) {
    std::string text = "old";
    format_dms(c.value, text, c.mode);
    EXPECT_EQ(text, c.text) << c.value << " mode " << c.mode;
  }
}

}  // namespace
