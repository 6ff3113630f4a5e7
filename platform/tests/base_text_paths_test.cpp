#include <gtest/gtest.h>

#include <string>

#include "base/paths.h"
#include "base/text.h"

namespace {

namespace base = kestrine::base;

TEST(BaseText, BlanksAndWhiteSpaceAreTrimmedApart) {
  const struct {
    const char* text;
    const char* blanks;  // only spaces go
    const char* white;   // spaces, tabs, CRs and LFs go
  } cases[] = {
      {"  a b  ", "a b", "a b"},
      {"\t a\r\n", "\t a\r\n", "a"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::trim_blanks(c.text), c.blanks) << c.text;
    EXPECT_EQ(base::trim_white(c.text), c.white) << c.text;
  }
}

TEST(BaseText, OnlyAsciiLettersChangeCase) {
  // "é" in UTF-8 keeps its bytes, so positions found in the copy fit the original.
  EXPECT_EQ(base::ascii_upper("abc-xyz \xc3\xa9 1"), "ABC-XYZ \xc3\xa9 1");
  EXPECT_EQ(base::ascii_lower("ABC \xc3\x89"), "abc \xc3\x89");
  EXPECT_TRUE(base::equal_ignoring_ascii_case("Line A", "LINE a"));
  EXPECT_FALSE(base::equal_ignoring_ascii_case("Line A", "Line AB"));
  EXPECT_FALSE(base::equal_ignoring_ascii_case("\xc3\xa9", "\xc3\x89"));
}

TEST(BasePaths, BothSeparatorsSplitAName) {
  const struct {
    const char* path;
    const char* name;
    const char* extension;
    bool separator;
  } cases[] = {
      {"/data/grid.GRD", "grid.GRD", ".GRD", true},
      {"C:\\survey\\line1.dat", "line1.dat", ".dat", true},
      {"dir.v2/noext", "noext", "", true},
      {"archive.tar.gz", "archive.tar.gz", ".gz", false},
      {"folder/", "", "", true},
      {".hidden", ".hidden", ".hidden", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::file_name_part(c.path), c.name) << c.path;
    EXPECT_EQ(base::extension_with_dot(c.path), c.extension) << c.path;
    EXPECT_EQ(base::has_path_separator(c.path), c.separator) << c.path;
  }
}

TEST(BasePaths, ALabelBecomesOneFileName) {
  const struct {
    const char* label;
    const char* name;  // null: refused
  } cases[] = {
      {"L100", "L100"},
      {"../etc/x", "___etc_x"},
      {"..", "__"},
      {".", "_"},
      {"a\\b\tc", "a_b_c"},
      {"", nullptr},
      {"O'Neil 3", "O'Neil 3"},
      {"C:x..y", "C_x__y"},
      {"1200.50N", "1200.50N"},
  };
  for (const auto& c : cases) {
    const auto name = base::file_name_from_label(c.label);
    if (c.name)
      EXPECT_EQ(name, std::optional<std::string>(c.name)) << c.label;
    else
      EXPECT_FALSE(name) << c.label;
  }
}

}  // namespace
