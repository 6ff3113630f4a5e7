// Lines of items in 14-character print zones.
#include "util/numbers/print_zones.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvex::util {
namespace {

TEST(UtilPrintZones, ItemsStartAtTheNextZone) {
  struct Case {
    const char* name;
    std::function<void(PrintZoneLine&)> fill;
    std::string expected;
  };
  const Case cases[] = {
      {"numbers with their blanks", [](PrintZoneLine& l) { l.whole(1).whole(-2).number(0.5); },
       " 1 " + std::string(11, ' ') + "-2 " + std::string(11, ' ') + " .5 "},
      {"a text stands as it is", [](PrintZoneLine& l) { l.text("abc").whole(3); },
       "abc" + std::string(11, ' ') + " 3 "},
      {"an item filling its zone: the next starts right after",
       [](PrintZoneLine& l) { l.text("12345678901234").whole(5); }, "12345678901234 5 "},
      {"a long item: the next starts at the following zone",
       [](PrintZoneLine& l) { l.number(123456789012.345).whole(5); },
       " 123456789012.345 " + std::string(10, ' ') + " 5 "},
      {"empty items still take their zone", [](PrintZoneLine& l) { l.text("").text("").whole(1); },
       std::string(28, ' ') + " 1 "},
      {"an empty last item ends the line with blanks",
       [](PrintZoneLine& l) { l.whole(1).text(""); }, " 1 " + std::string(11, ' ')},
      {"singles keep seven digits, doubles fifteen",
       [](PrintZoneLine& l) { l.single(0.1f).number(1.0 / 3.0); },
       " .1 " + std::string(10, ' ') + " .333333333333333 "},
      {"exact singles take the digits a read back needs",
       [](PrintZoneLine& l) {
         l.exact_single(0.1f).exact_single(16777215.0f).exact_single(-90.09f);
       },
       " .1 " + std::string(10, ' ') + " 16777215 " + std::string(4, ' ') + "-90.09 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintZoneLine line;
    c.fill(line);
    EXPECT_EQ(line.str(), c.expected);
  }
}

}  // namespace
}  // namespace orvex::util
