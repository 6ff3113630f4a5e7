// The start-up environment: a full first run, the guard against a second one, and the
// single-precision epsilon.
#include "mainwin/startup/startup_environment.h"

#include "settings/settings_choice.h"
#include "../support/settings_test_support.h"
#include "util/dates/date_text.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::mainwin {
namespace {

class StartupEnvironmentTest : public util::testing::SettingsTest {};

TEST_F(StartupEnvironmentTest, FirstRunFillsTheEnvironmentAndASecondChangesNothing) {
  int32_t status = -1;
  Fennick_Init(status);
  EXPECT_EQ(status, 0);
  const StartupEnvironment& env = startup_environment();
  EXPECT_EQ(env.environment_initialised, 1);
  EXPECT_FALSE(util::util_state().user_name.empty());
  EXPECT_FALSE(util::system_folders().program_folder.empty());
  EXPECT_EQ(env.single_precision_epsilon, std::ldexp(1.0f, -23));
  // The C locale of the tests: "." and ",".
  EXPECT_EQ(env.locale_decimal_char, '.');
  EXPECT_EQ(env.locale_comma_char, ',');

  util::util_state().user_name = "kept";
  status = -1;
  Fennick_Init(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(util::util_state().user_name, "kept");
}

TEST(SinglePrecisionEpsilon, IsTwoToTheMinus23) {
  EXPECT_EQ(find_single_precision_epsilon(), 1.0f / 8388608.0f);
}

}  // namespace
}  // namespace orvex::mainwin

namespace orvex::util {
namespace {

TEST(DayMonthYearTimeText, EnglishMonthsWhateverTheLocale) {
  const double date = 46007 + (9 * 60 + 5) / 1440.0;
  EXPECT_EQ(day_month_year_time_text(date), "16-Dec-2025 09:05");
  EXPECT_EQ(day_month_year_time_text(46007 - 334), "16-Jan-2025 00:00");
}

}  // namespace
}  // namespace orvex::util
