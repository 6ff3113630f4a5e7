// Stored BGR colour values (red in the low byte) to Qt's colours and back.
#include "qcolour/bgr_colour.h"

#include <gtest/gtest.h>

namespace kestrine::qcolour {
namespace {

TEST(BgrColour, RedIsTheLowByteBothWays) {
  struct Case {
    uint32_t bgr;
    int r, g, b;
  };
  const Case cases[] = {
      {0x000000FFu, 255, 0, 0},     {0x0000FF00u, 0, 255, 0}, {0x00FF0000u, 0, 0, 255},
      {0x00FFFFFFu, 255, 255, 255}, {0x00000000u, 0, 0, 0},   {0x00804020u, 0x20, 0x40, 0x80},
  };
  for (const Case& c : cases) {
    const QColor colour = from_bgr(c.bgr);
    EXPECT_EQ(colour, QColor(c.r, c.g, c.b)) << std::hex << c.bgr;
    EXPECT_EQ(to_bgr(colour), c.bgr) << std::hex << c.bgr;
  }
  // The top byte (a system-colour mark in some properties) is no part of the colour.
  EXPECT_EQ(from_bgr(0x80804020u), QColor(0x20, 0x40, 0x80));
  // Alpha does not reach the stored value.
  EXPECT_EQ(to_bgr(QColor(1, 2, 3, 4)), 0x00030201u);
}

}  // namespace
}  // namespace kestrine::qcolour
