#include <gtest/gtest.h>

#include <string>

#include "common/abi.h"

namespace {

struct TextInCase {
  std::string raw;
  int32_t len;
  std::string expected;
};

TEST(AbiText, InputEndsAtNulOrTrailingBlanksAndHonoursLength) {
  const TextInCase cases[] = {
      {"abc   ", 6, "abc"}, {std::string("ab\0cd", 5), 5, "ab"},
      {"abcdef", 3, "abc"}, {"      ", 6, ""},
      {"x", 0, ""},         {" a b ", 5, " a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(qel::text_in(c.raw.data(), c.len), c.expected) << c.raw;
}

TEST(AbiText, OutputIsBlankPaddedAndCut) {
  char buf[8];
  EXPECT_EQ(qel::text_out(buf, 8, "abc"), 3);
  EXPECT_EQ(std::string(buf, 8), "abc     ");
  EXPECT_EQ(qel::text_out(buf, 4, "abcdefgh"), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
}

}  // namespace
