// The Tx and Rx line numbers typed in the import window: the label, letter and signed
// number they give, and the texts refused.
#include "../support/util_test_support.h"

#include "import/import_state.h"
#include "import/window/line_number_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import {
namespace {

using LineNumberCheckTest = util::testing::UtilTest;

struct LineNumberCase {
  const char* typed;
  const char* tx_line;  // the Tx line the import holds (Rx check only)
  const char* label;    // expected; empty when refused
  const char* letter;
  double number;
  const char* message;  // expected refusal
};

using Check = void (*)(const std::string&, std::string&, std::string&, double&, int32_t&);

void expect_cases(kestrine::prompt::ScriptedPrompt& prompt, Check check,
                  const std::vector<LineNumberCase>& cases) {
  for (const LineNumberCase& c : cases) {
    prompt.clear();
    import_state().import_tx_dipole.Line = c.tx_line;
    std::string label, letter;
    double number = -1;
    int32_t status = 99;
    check(c.typed, label, letter, number, status);
    if (c.message) {
      EXPECT_EQ(status, -1) << c.typed;
      EXPECT_EQ(prompt.texts(), std::vector<std::string>{c.message}) << c.typed;
      continue;
    }
    EXPECT_EQ(status, 0) << c.typed;
    EXPECT_EQ(label, c.label) << c.typed;
    EXPECT_EQ(letter, c.letter) << c.typed;
    EXPECT_DOUBLE_EQ(number, c.number) << c.typed;
    EXPECT_TRUE(prompt.texts().empty()) << c.typed;
  }
}

TEST_F(LineNumberCheckTest, TxLineNumbers) {
  expect_cases(*prompt_, check_Tx_line_number,
               {
                   {"100n", "", "100N", "N", 100, nullptr},
                   {"100s", "", "100S", "S", -100, nullptr},
                   {"-100N", "", "100S", "S", -100, nullptr},
                   {"-100S", "", "100N", "N", 100, nullptr},
                   {"0S", "", "0S", "S", 0, nullptr},
                   {"12.04W", "", "12W", "W", -12.04, nullptr},
                   {"12.5E", "", "12.5E", "E", 12.5, nullptr},
                   {" -250.5w ", "", "250.5E", "E", 250.5, nullptr},
                   {"100", "", "", "", 0, "The Tx line number must end with N,S,E or W"},
                   {"N", "", "", "", 0, "The Tx line number must be numeric plus a NSEW suffix"},
                   {"1x0N", "", "", "", 0, "The Tx line number must be numeric plus a NSEW suffix"},
               });
}

TEST_F(LineNumberCheckTest, RxLineNumbers) {
  expect_cases(*prompt_, check_Rx_line_number,
               {
                   {"150", "200N", "150N", "N", 150, nullptr},
                   {"-150", "200S", "150S", "S", -150, nullptr},
                   {"-150", "200E", "150W", "W", -150, nullptr},
                   {"150.5", "200W", "150.5E", "E", 150.5, nullptr},
                   // A letter typed with the number wins over the Tx line's direction.
                   {"-75e", "200N", "75W", "W", -75, nullptr},
                   {"150", "", "", "", 0,
                    "The Rx line number must be numeric plus a NSEW suffix if no Tx line has been "
                    "specified"},
                   {"abcN", "200N", "", "", 0,
                    "The Rx line number must be numeric if a NSEW suffix is supplied"},
                   {"abc", "200N", "", "", 0, "The Rx line number must be numeric"},
               });
}

}  // namespace
}  // namespace orvex::import
