// Keyword items and non-blank lines as the readers of printed instrument listings take
// them: each call consumes what it returns.
#include "import/readers/dump/dump_text_helpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using ValueRoutine = std::string (*)(std::string&);

struct ValueCase {
  const char* name;
  ValueRoutine routine;
  const char* line;
  // The values of successive calls, then the line left after the last call.
  std::vector<std::string> values;
  const char* rest;
};

TEST(DumpTextHelpers, KeywordValuesWalkAlongTheLine) {
  const ValueRoutine after = get_value_after_equals;
  const ValueRoutine keyword = next_keyword_value;
  const ValueCase cases[] = {
      {"plain_word_skipped_to_value", after, "W 1 Tp=2 Nc=3", {"2"}, "Nc=3"},
      {"plain_word_returned_first", keyword, "W 1 Tp=2 Nc=3", {"W"}, "1 Tp=2 Nc=3"},
      {"ends_in_equals", after, "x =", {""}, ""},
      {"ends_in_equals_keyword", keyword, "  x=  ", {""}, ""},
      {"two_items", after, "Tp=2 Nc=3", {"2", "3"}, ""},
      {"two_items_keyword", keyword, "Tp=2 Nc=3", {"2", "3"}, ""},
      {"blanks_round_equals", keyword, "name = value", {"name", "value"}, ""},
      {"blanks_round_equals_after", after, "name = value", {"value"}, ""},
      {"no_equals_is_a_token", after, " a b,c", {"a", "b", "c"}, ""},
      {"no_equals_keyword", keyword, "a;b", {"a"}, "b"},
      {"quoted_value", keyword, "N=\"  my name  \" x", {"my name"}, "x"},
      {"value_keeps_second_equals", after, "a==b", {"=b"}, ""},
      {"blank_line", keyword, "   ", {""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    for (const auto& expected : c.values) EXPECT_EQ(c.routine(line), expected);
    EXPECT_EQ(line, c.rest);
  }
}

struct LineCase {
  const char* name;
  const char* file;
  std::vector<std::string> lines;  // successive results, the last one at the end
};

TEST(DumpTextHelpers, NextNonblankLine) {
  const LineCase cases[] = {
      {"blanks_and_tabs_skipped", "\r\n   \r\n\t\t\r\n  A b  \r\nC", {"A b", "C", ""}},
      {"end_of_transmit_ends_data", "x\n  end of transmit  \nafter\n", {"x", "", "after", ""}},
      {"other_case_kept", "End of transmit\n", {"End of transmit", ""}},
      {"further_text_kept", "end of transmit now\n", {"end of transmit now", ""}},
      {"only_blank_lines", "  \n\n \t \n", {""}},
      {"empty_file", "", {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.file);
    for (const auto& expected : c.lines) EXPECT_EQ(read_next_nonblank_line(in), expected);
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  }
}

}  // namespace
}  // namespace orvex::import
