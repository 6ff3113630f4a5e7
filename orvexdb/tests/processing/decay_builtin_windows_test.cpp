// The built-in window sets of the instruments.
#include "../support/decay_test_support.h"

#include "processing/window_sets/builtin_windows.h"

namespace orvex::processing::testing {
namespace {

class BuiltinWindowsTest : public DecayTest {};

TEST_F(BuiltinWindowsTest, ScintrexSetsAndUnknownCode) {
  set_scintrex_windows(5);
  TimeWindowSet& set = current_window_set();
  EXPECT_EQ(set.Name, "Scintrex 2 second windows");
  ASSERT_EQ(set.NumWindows, 11);
  EXPECT_EQ(std::vector<float>(set.Windows.begin(), set.Windows.begin() + 4),
            (std::vector<float>{60, 90, 130, 190}));
  EXPECT_EQ(set.Windows[10], 50 + 1720 - 180);  // last centre: delay + sum - half width
  EXPECT_EQ(set.MxStart, 590);
  EXPECT_EQ(set.MxEnd, 1450);

  set_scintrex_windows(9);
  EXPECT_EQ(set.NumWindows, -1);
  EXPECT_EQ(set.Name, "Scintrex 2 second windows");
  EXPECT_EQ(set.Windows.size(), 11u);
  EXPECT_EQ(set.MxEnd, 1450);
}

TEST_F(BuiltinWindowsTest, GdpSetsByBaseFrequency) {
  const struct {
    float frequency;
    const char* name;
    float first_delay;
  } cases[] = {{0.03125f, "GDP 32 second windows", 218.75f},
               {0.0314f, "GDP 8 second windows", -53.31f},
               {0.07f, "GDP 16 second windows", 109.375f},
               {0.505f, "GDP 2 second windows", 13.6719f},
               {1.0f, "GDP 8 second windows", -53.31f}};
  for (const auto& c : cases) {
    set_gdp_windows(c.frequency);
    EXPECT_EQ(current_window_set().Name, c.name) << c.frequency;
    EXPECT_EQ(current_window_set().FirstDelay, c.first_delay) << c.frequency;
    EXPECT_EQ(current_window_set().NumWindows, 13);
  }
  // The 8-second set's first centre follows its negative delay.
  EXPECT_FLOAT_EQ(current_window_set().Windows[0], -53.31f + 148.44f / 2);
}

TEST_F(BuiltinWindowsTest, ElrecCodeThreeDependsOnTheSetBefore) {
  set_elrec_windows(1);  // ten windows
  set_elrec_windows(3);
  EXPECT_EQ(current_window_set().Name, "ELREC 2 second log windows");
  EXPECT_EQ(current_window_set().NumWindows, 10);
  set_elrec_windows(6);  // twenty windows
  set_elrec_windows(3);
  EXPECT_EQ(current_window_set().Name, "ELREC 2 second non-unif windows");
  EXPECT_EQ(current_window_set().NumWindows, 20);
  EXPECT_EQ(current_window_set().Windows[0], 80);
  for (int code : {1, 2, 4, 5, 6}) {
    set_elrec_windows(code);
    EXPECT_EQ(current_window_set().MxEnd, current_window_set().MxStart + 1260) << code;
  }
  // Another code only recomputes the centres from the widths.
  current_window_set().FirstDelay = 0;
  set_elrec_windows(99);
  EXPECT_EQ(current_window_set().Name, "ELREC 2 second uniform 80");
  EXPECT_EQ(current_window_set().Windows[0], 40);
}

TEST_F(BuiltinWindowsTest, TemSetIsTypedAsTabled) {
  set_tem_windows();
  const TimeWindowSet& set = current_window_set();
  EXPECT_EQ(set.Name, "TEM windows");
  ASSERT_EQ(set.NumWindows, 50);
  EXPECT_EQ(set.Windows.front(), 0.099998f);
  EXPECT_EQ(set.Windows.back(), 4008.21f);
  EXPECT_EQ(set.Windows[20], 7.564f);
  EXPECT_EQ(set.Widths[41], 177.5772f);
  EXPECT_EQ(set.Widths.back(), 1002.052f);
  EXPECT_FLOAT_EQ(set.FirstDelay, 0.087498f);
  EXPECT_EQ(set.MxStart, 4.90767f);
  EXPECT_EQ(set.MxEnd, 101.393f);
}

}  // namespace
}  // namespace orvex::processing::testing
