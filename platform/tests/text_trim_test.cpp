// The three trims the program's texts use, side by side: which characters each one cuts
// from the ends, and that it never cuts inside the text.
#include "text/text_basics.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrine::text {
namespace {

TEST(TextTrim, EachTrimCutsItsOwnCharactersFromTheEndsOnly) {
  const struct {
    std::string text;
    std::string blanks;  // spaces only
    std::string white;   // spaces, tabs, CRs and LFs
    std::string space;   // those, vertical tabs and form feeds
  } cases[] = {
      {"  a b  ", "a b", "a b", "a b"},
      {"\t a\r\n", "\t a\r\n", "a", "a"},
      {"\v\fa \t b\f", "\v\fa \t b\f", "\v\fa \t b\f", "a \t b"},
      {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},
      {std::string(" \0 ", 3), std::string("\0", 1), std::string("\0", 1), std::string("\0", 1)},
      {" \t\r\n\v\f ", "\t\r\n\v\f", "\v\f", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.text), c.blanks) << c.text;
    EXPECT_EQ(trim_white_space(c.text), c.white) << c.text;
    EXPECT_EQ(trim_c_space(c.text), c.space) << c.text;
  }
}

}  // namespace
}  // namespace kestrine::text
