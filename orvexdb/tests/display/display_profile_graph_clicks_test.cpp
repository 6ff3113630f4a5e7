// The repeat profile graphs: the cursor in the status bar and the use-flag switches.
#include "decay_edit_test_support.h"

#include "display/repeats/profile_graph_clicks.h"

#include <gtest/gtest.h>

namespace orvex::display::testing {
namespace {

class ProfileClicksTest : public DecayEditTest {
 protected:
  void SetUp() override {
    DecayEditTest::SetUp();
    repeats({{5, 4}, {6, 5}, {7, 6}});
    db().Execute("UPDATE [Survey Structure] SET Revised = NULL WHERE ID = ?", {Value(node_)});
    db::close_table_recordset(survey().structure);
  }
  int32_t audit_count() { return static_cast<int32_t>(audit_actions().size()); }
};

TEST_F(ProfileClicksTest, AClickSwitchesTheRepeatsFlagInTheDisplayAndTheWorkingCopy) {
  const int32_t audits = audit_count();
  struct Case {
    void (*click)(int32_t, int32_t, int32_t, int32_t);
    const char* column;
    int16_t db::ReadingValues::*flag;
  };
  const Case cases[] = {{Grapher_res_PointSelected, "UseRes", &db::ReadingValues::UseRes},
                        {Grapher_mx_PointSelected, "UseIP", &db::ReadingValues::UseIP}};
  for (const Case& k : cases) {
    db::current_reading_dataset().is_edited = false;
    k.click(1, 1, 1, 2);
    EXPECT_EQ(v().display_readings[2].*k.flag, 0) << k.column;
    EXPECT_EQ(v().display_readings[1].*k.flag, -1) << k.column;
    EXPECT_FALSE(stored(ids_[1], k.column).as_bool()) << k.column;
    EXPECT_TRUE(stored(ids_[0], k.column).as_bool()) << k.column;
    EXPECT_TRUE(db::current_reading_dataset().is_edited) << k.column;
    EXPECT_FALSE(s().display_updating);
    // The second click puts the flag back; the copy stays marked edited.
    k.click(1, 1, 1, 2);
    EXPECT_EQ(v().display_readings[2].*k.flag, -1) << k.column;
    EXPECT_TRUE(stored(ids_[1], k.column).as_bool()) << k.column;
    EXPECT_TRUE(db::current_reading_dataset().is_edited) << k.column;
  }
  EXPECT_FALSE(revised().is_null());
  EXPECT_EQ(c().Text_revised, util::day_month_year_text(revised().as_double()));
  EXPECT_EQ(audit_count(), audits);
}

TEST_F(ProfileClicksTest, AReadingMissingFromTheWorkingCopyKeepsItsStoredFlagOnDisplay) {
  v().display_readings[3].ReadingID = 987654;
  v().repeat_list[3][2] = 987654;
  Grapher_res_PointSelected(1, 1, 1, 3);
  EXPECT_EQ(v().display_readings[3].UseRes, -1);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  EXPECT_TRUE(revised().is_null());
  // A point the graph no longer holds changes nothing.
  Grapher_mx_PointSelected(1, 1, 1, 9);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  EXPECT_FALSE(s().display_updating);
}

TEST_F(ProfileClicksTest, TheCursorGoesToTheStatusBarWithoutTouchingTheDistances) {
  auto& panel = display_controls().StatusBar_display;
  panel[4] = "12.00";
  panel[5] = "0.5000";
  Grapher_res_MouseMove(0, 0, 10, 10, 1, 12.6, 3, -1e32, 0);
  EXPECT_EQ(panel[1], "App Res");
  EXPECT_EQ(panel[2], "13");
  EXPECT_EQ(panel[3], "3.0000");
  Grapher_electrodes_MouseMove(0, 0, 10, 10, 1, 0.2, -1.25, -1e32, 0);
  EXPECT_EQ(panel[1], "Electrodes");
  EXPECT_EQ(panel[2], "0");
  EXPECT_EQ(panel[3], "-1.2500");
  Grapher_mx_MouseMove(0, 0, 10, 10, 1, 0, 0, -1e32, 0);
  EXPECT_EQ(panel[1], "Mx");
  EXPECT_EQ(panel[2], "0");
  EXPECT_EQ(panel[3], "0.0000");
  v().display_data_type = 2;
  Grapher_mx_MouseMove(0, 0, 10, 10, 1, 0, 0, -1e32, 0);
  EXPECT_EQ(panel[1], "Phz");
  EXPECT_EQ(panel[4], "12.00");
  EXPECT_EQ(panel[5], "0.5000");
}

}  // namespace
}  // namespace orvex::display::testing
