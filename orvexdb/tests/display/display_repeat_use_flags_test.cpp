// The use flags and masks of the current cell's repeats: toggles from the per-repeat
// boxes and the keys, setting every repeat at once, the boxes of the current repeat,
// the right-button delete, and what reaches the working copy, the node's Revised date
// and the audit table.
#include "../support/reading_edit_test_support.h"

#include "display/repeats/repeat_points.h"
#include "display/repeats/repeat_use_flags.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

namespace orvex::display::testing {
namespace {

using kestrine::prompt::Answer;

class UseFlagsTest : public ReadingEditTest {
 protected:
  void repeats(int32_t n) {
    for (int32_t i = 0; i < n; ++i) add_repeat(windows({5, 4, 3}));
    show_cell();
  }
  std::string today() { return util::day_month_year_text(kestrine::dao::now_serial()); }
  // UseReading, UseRes, UseIP of a display reading as booleans.
  std::array<bool, 3> flags(const db::ReadingValues& r) {
    return {r.UseReading != 0, r.UseRes != 0, r.UseIP != 0};
  }
  std::array<bool, 3> stored_flags(int32_t id) {
    return {stored(id, "UseReading").as_bool(), stored(id, "UseRes").as_bool(),
            stored(id, "UseIP").as_bool()};
  }
};

TEST_F(UseFlagsTest, MaskBoxCyclesTheMaskInTheReadingAndItsRow) {
  struct Case {
    int32_t before, after;
  } cases[] = {{0, 1}, {1, 2}, {2, 0}, {5, 0}};
  repeats(2);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.before);
    rep(1).DataMask = k.before;
    Check_repeat_mask_Click(0, redraw_);
    EXPECT_EQ(rep(1).DataMask, k.after);
    EXPECT_EQ(stored(ids_[0], "DataMask").as_long(), k.after);
    EXPECT_EQ(rep(2).DataMask, 0);
  }
  EXPECT_EQ(audit_actions().back(), "DataMask set to 0 for ID=" + id_text(ids_[0]));
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
}

TEST_F(UseFlagsTest, EachBoxRowTogglesItsFlag) {
  struct Case {
    void (*click)(int32_t, const DisplayRedraw&);
    std::array<bool, 3> after;
    const char* audit;
  } cases[] = {{Check_repeat_data_Click, {false, true, true}, "UseReading set to False"},
               {Check_repeat_res_Click, {true, false, true}, "UseRes set to False"},
               {Check_repeat_IP_Click, {true, true, false}, "UseIP set to False"}};
  repeats(3);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.audit);
    rep(2).UseReading = rep(2).UseRes = rep(2).UseIP = -1;
    db().Execute("UPDATE [CurReading] SET UseReading = -1, UseRes = -1, UseIP = -1");
    k.click(1, redraw_);
    EXPECT_EQ(flags(rep(2)), k.after);
    EXPECT_EQ(stored_flags(ids_[1]), k.after);
    EXPECT_EQ(flags(rep(1)), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(audit_actions().back(), std::string(k.audit) + " for ID=" + id_text(ids_[1]));
  }
  // The keys' toggle of any other type follows UseIP and writes all three flags.
  toggle_repeat(0, 2, -1, redraw_);
  EXPECT_EQ(flags(rep(2)), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(stored_flags(ids_[1]), (std::array<bool, 3>{true, true, true}));
}

TEST_F(UseFlagsTest, SettingEveryRepeatWritesOnceAndRedrawsOnce) {
  repeats(3);
  clear_revised();
  db().Execute("UPDATE [CurReading] SET UseReading = 0, UseRes = 0, UseIP = -1");
  for (int32_t i = 1; i <= 3; ++i) rep(i).UseReading = rep(i).UseRes = 0;
  const size_t audits = audit_actions().size();
  toggle_repeat(1, 0, -1, redraw_);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(flags(rep(i)), (std::array<bool, 3>{true, true, true})) << i;
    EXPECT_EQ(stored_flags(ids_[static_cast<size_t>(i - 1)]),
              (std::array<bool, 3>{true, true, true}));
  }
  EXPECT_FALSE(revised().is_null());
  EXPECT_EQ(c().Text_revised, today());
  EXPECT_EQ(refreshes_, std::vector<bool>{true});
  ASSERT_EQ(audit_actions().size(), audits + 1);
  EXPECT_EQ(audit_actions().back(),
            "UseReading, UseRes and UseIP set to True for ID=" + id_text(ids_[0]) + ", " +
                id_text(ids_[1]) + ", " + id_text(ids_[2]));
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
  EXPECT_FALSE(s().display_updating);
  EXPECT_FALSE(v().decay_graph_valid);

  toggle_repeat(-1, 0, 2, redraw_);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(flags(rep(i)), (std::array<bool, 3>{true, true, false}));
    EXPECT_FALSE(stored(ids_[static_cast<size_t>(i - 1)], "UseIP").as_bool());
  }
  // The cell's averages follow: every repeat is left out of IP.
  EXPECT_EQ(v().cell_values(1, 1, 24), 3.0f);
  EXPECT_EQ(v().cell_values(1, 1, 5), -9999.0f);
}

TEST_F(UseFlagsTest, ARepeatWithoutItsRowChangesInMemoryOnly) {
  repeats(2);
  clear_revised();
  drop_stored_row(ids_[1]);
  const size_t audits = audit_actions().size();
  toggle_repeat(0, 2, 2, redraw_);
  EXPECT_FALSE(rep(2).UseIP);
  EXPECT_TRUE(revised().is_null());
  EXPECT_EQ(c().Text_revised, "");
  EXPECT_EQ(audit_actions().size(), audits);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  // Still redrawn.
  EXPECT_EQ(refreshes_.size(), 1u);
}

TEST_F(UseFlagsTest, NothingChangesWhileTheDisplayIsUpdated) {
  repeats(2);
  s().display_updating = true;
  Check_repeat_IP_Click(0, redraw_);
  Check_repeat_mask_Click(0, redraw_);
  toggle_repeat(-1, 0, -1, redraw_);
  c().repeat.Check_repeat_use[2] = false;
  Check_repeat_use_Click(2);
  s().display_updating = false;
  EXPECT_EQ(flags(rep(1)), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(rep(1).DataMask, 0);
  EXPECT_TRUE(stored(ids_[0], "UseIP").as_bool());
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(UseFlagsTest, BoxRowsKeepTheirScrollPosition) {
  repeats(8);
  HScroll_repeat_Change(2);
  // The redraw lays the strip out from the first repeat again.
  refresh_ = [this](bool) { e().HScroll_repeat.value = 0; };
  Check_repeat_IP_Click(1, redraw_);
  EXPECT_FALSE(rep(4).UseIP);
  EXPECT_TRUE(rep(2).UseIP);
  EXPECT_EQ(e().HScroll_repeat.value, 2);
  EXPECT_EQ(e().strip[0].caption, "3");
  EXPECT_EQ(e().strip[1].ip, 0);
}

TEST_F(UseFlagsTest, CurrentRepeatBoxes) {
  repeats(2);
  v().current_repeat = 2;
  clear_revised();
  auto& boxes = c().repeat.Check_repeat_use;
  boxes = {false, true, true};
  Check_repeat_use_Click(0);
  EXPECT_EQ(boxes, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(flags(rep(2)), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(stored_flags(ids_[1]), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(flags(rep(1)), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(c().Text_revised, today());
  EXPECT_EQ(audit_actions().back(),
            "UseReading, UseRes and UseIP set to False for ID=" + id_text(ids_[1]));
  EXPECT_FALSE(s().display_updating);
  // The cell was averaged again: one repeat is out of use.
  EXPECT_EQ(v().cell_values(1, 1, 22), 1.0f);

  boxes[1] = true;
  Check_repeat_use_Click(1);
  EXPECT_EQ(flags(rep(2)), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(stored_flags(ids_[1]), (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(audit_actions().back(), "UseRes set to True for ID=" + id_text(ids_[1]));

  // Without its row only the display reading follows the box.
  drop_stored_row(ids_[1]);
  clear_revised();
  boxes[2] = true;
  Check_repeat_use_Click(2);
  EXPECT_TRUE(rep(2).UseIP);
  EXPECT_TRUE(revised().is_null());
}

TEST_F(UseFlagsTest, RightClickDeletesTheRepeatShownInTheBox) {
  repeats(8);
  HScroll_repeat_Change(3);
  const size_t audits = audit_actions().size();
  // Another button, or No, deletes nothing.
  Check_repeat_data_MouseDown(2, 1, 0, 0, 0);
  prompt_->queue_answer(Answer::No);
  Check_repeat_data_MouseDown(2, 2, 0, 0, 0);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Confirm deletion of the current repeat"});
  EXPECT_TRUE(stored_row(ids_[5]));

  prompt_->queue_answer(Answer::Yes);
  Check_repeat_data_MouseDown(2, 2, 0, 0, 0);
  ASSERT_EQ(audit_actions().size(), audits + 1);
  EXPECT_EQ(audit_actions().back(), "Deleted reading: ReadingID = " + id_text(ids_[5]));
  // The display was reloaded from the written-back copy.
  auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE Owner = ?",
                               kestrine::dao::RecordsetType::Snapshot, {Value(node_)});
  EXPECT_EQ(rs.Fields("N").value().as_long(), 7);
  EXPECT_EQ(v().display_reading_count, 7);
}

TEST_F(UseFlagsTest, AFailedToggleLeavesReadingsAndRowsAsTheyWere) {
  repeats(3);
  // The second row refuses every change.
  add_trigger("CREATE TRIGGER refuse_second BEFORE UPDATE ON CurReading WHEN OLD.ReadingID = " +
              id_text(ids_[1]) + " BEGIN SELECT RAISE(ABORT, 'row is locked'); END");
  clear_revised();
  const size_t audits = audit_actions().size();
  toggle_repeat(-1, 0, 0, redraw_);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while deleting the stations: ", 0), 0u)
      << prompt_->texts()[0];
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_TRUE(rep(i).UseReading) << i;
    EXPECT_TRUE(stored(ids_[static_cast<size_t>(i - 1)], "UseReading").as_bool()) << i;
  }
  EXPECT_TRUE(revised().is_null());
  EXPECT_EQ(audit_actions().size(), audits);
  EXPECT_FALSE(s().display_updating);
  EXPECT_TRUE(refreshes_.empty());
}

}  // namespace
}  // namespace orvex::display::testing
