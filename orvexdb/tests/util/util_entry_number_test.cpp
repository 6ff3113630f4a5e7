// Numbers typed into dialogs: the whole text must be one number, "." the decimal point.
#include "util/numbers/entry_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace orvex::util {
namespace {

TEST(EntryNumber, WholeTextMustBeOneFiniteNumber) {
  const std::pair<const char*, std::optional<double>> cases[] = {{"12", 12},
                                                                 {" -1.5 ", -1.5},
                                                                 {"+3", 3},
                                                                 {".25", 0.25},
                                                                 {"1e-3", 0.001},
                                                                 {"2.5E+2", 250},
                                                                 {"", std::nullopt},
                                                                 {"   ", std::nullopt},
                                                                 {"abc", std::nullopt},
                                                                 {"1,5", std::nullopt},
                                                                 {"5%", std::nullopt},
                                                                 {"1 2", std::nullopt},
                                                                 {"inf", std::nullopt},
                                                                 {"nan", std::nullopt},
                                                                 {"+-1", std::nullopt},
                                                                 {"1e999", std::nullopt},
                                                                 {"-", std::nullopt}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(entry_number(text), value) << '"' << text << '"';
}

}  // namespace
}  // namespace orvex::util
