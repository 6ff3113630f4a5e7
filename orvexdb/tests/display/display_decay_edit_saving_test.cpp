// Saving and undoing decay edits: the working copy, the audit, the buttons and the undo
// values.
#include "decay_edit_test_support.h"

#include "display/decay/decay_commands.h"
#include "display/decay/decay_edit_saving.h"
#include "display/readings/display_load.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvex::display::testing {
namespace {

class DecaySavingTest : public DecayEditTest {
 protected:
  void SetUp() override {
    DecayEditTest::SetUp();
    repeats({{10, 8, 6, 4, 2}, {20, 16, 12, 8, 4}});
  }
  // Drags window k of shown repeat g to each y in turn and releases.
  void edit(int32_t g, int32_t k, std::vector<double> ys) {
    pick(g, k);
    fire();
    for (double y : ys) move(y);
    release();
  }
  // The stored decay, value v of window i, from the blob's little-endian singles.
  static float blob_value(const kestrine::dao::Bytes& blob, int32_t n, int v, int32_t i) {
    const size_t at =
        (static_cast<size_t>(v - 1) * static_cast<size_t>(n) + static_cast<size_t>(i - 1)) * 4;
    uint32_t bits = 0;
    for (size_t b = 0; b < 4; ++b)
      bits |= static_cast<uint32_t>(static_cast<uint8_t>(blob.at(at + b))) << (8 * b);
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  std::vector<std::string> messages() { return prompt_->texts(); }
};

TEST_F(DecaySavingTest, SaveWritesTheDecayMxAndEditedMarkIntoTheWorkingCopyWithAnAuditRow) {
  edit(1, 3, {7, 7.5});
  const auto audits = audit_actions().size();
  Command_save_decay_Click(0);

  const auto blob = stored(ids_[0], "ReadingData").as_bytes();
  ASSERT_EQ(blob.size(), 6u * 5u * 4u);
  const std::vector<std::vector<float>> columns = {
      {100, 200, 300, 400, 500}, {100, 100, 100, 100, 100}, {10, 8, 6, 4, 2}, {10, 8, 7.5f, 4, 2}};
  for (int v = 1; v <= 4; ++v)
    for (int32_t i = 1; i <= 5; ++i)
      EXPECT_EQ(blob_value(blob, 5, v, i),
                columns[static_cast<size_t>(v - 1)][static_cast<size_t>(i - 1)])
          << v << " " << i;
  const db::ReadingValues& r = v().display_readings[1];
  EXPECT_FLOAT_EQ(static_cast<float>(r.Mx), 6.5f);
  EXPECT_DOUBLE_EQ(stored(ids_[0], "Mx").as_double(), r.Mx);
  EXPECT_DOUBLE_EQ(stored(ids_[0], "TotalChargeability").as_double(), r.TotalChargeability);
  EXPECT_TRUE(stored(ids_[0], "DecayEdited").as_bool());
  EXPECT_FALSE(stored(ids_[1], "DecayEdited").as_bool());
  EXPECT_EQ(messages(), std::vector<std::string>{"Number of decays changed: 1"});
  ASSERT_EQ(audit_actions().size(), audits + 1);
  EXPECT_EQ(audit_actions().back(), "Decay edited for ID=" + std::to_string(ids_[0]));
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
  EXPECT_FALSE(revised().is_null());
  EXPECT_EQ(c().Text_revised, util::day_month_year_text(revised().as_double()));

  // Nothing pending any more: the buttons go; the decay stays marked edited, so "Clear
  // edits" is offered for it at once.
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_FALSE(decay_edit_pending(1));
  EXPECT_EQ(r.DecayEdited, -1);
  for (size_t b = 0; b < 6; ++b) EXPECT_FALSE(c().decay_edit_buttons_visible[b]) << b;
  int32_t row = 1;
  display_repeat_details(row);
  EXPECT_TRUE(c().repeat.clear_edits_enabled);
}

// The drag redraws only the panels that colour chargeability; a save or an undo shows the
// decays as they now are everywhere: the cell averaged again, the value ranges and the
// grid rebuilt, and the whole display redrawn with them.
TEST_F(DecaySavingTest, SaveAndUndoRedrawTheWholeDisplay) {
  panel_[0].colour_index = 5;  // chargeability
  panel_[1].colour_index = 1;  // another value
  struct Case {
    int16_t button;
    float mx;  // the cell's chargeability then, the mean of its repeats' Mx
  } cases[] = {{0, 8.25f}, {1, 8}, {2, 8.25f}, {3, 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    repeats({{10, 8, 6, 4, 2}, {20, 16, 12, 8, 4}});
    v().value_ranges[5] = {};
    // Mx of the first repeat from 6 to 6.5; the second keeps the Mx it was loaded with, 10.
    edit(1, 3, {7.5});
    refreshes_.clear();
    prompt_->clear();
    Command_save_decay_Click(k.button, redraw_);
    EXPECT_EQ(refreshes_, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(v().cell_values(1, 1, 5), k.mx);
    EXPECT_FLOAT_EQ(v().value_ranges[5].max, k.mx);
  }
}

TEST_F(DecaySavingTest, SaveWritesOnlyThePickedRepeatAndAllWritesTheOthers) {
  edit(1, 2, {9});
  edit(2, 4, {10});
  ASSERT_EQ(n().pending_decay_edits, 2);
  Command_save_decay_Click(0);
  EXPECT_TRUE(stored(ids_[1], "DecayEdited").as_bool());
  EXPECT_FALSE(stored(ids_[0], "DecayEdited").as_bool());
  EXPECT_EQ(n().pending_decay_edits, 1);
  EXPECT_FALSE(c().repeat.decay_save_enabled[0]);
  EXPECT_FALSE(c().repeat.decay_save_enabled[1]);
  EXPECT_TRUE(c().decay_edit_buttons_visible[2]);
  EXPECT_TRUE(c().decay_edit_buttons_visible[3]);

  Command_save_decay_Click(2);
  EXPECT_TRUE(stored(ids_[0], "DecayEdited").as_bool());
  EXPECT_EQ(n().pending_decay_edits, 0);
  for (size_t b = 0; b < 4; ++b) EXPECT_FALSE(c().decay_edit_buttons_visible[b]) << b;
  EXPECT_EQ(messages(), (std::vector<std::string>{"Number of decays changed: 1",
                                                  "Number of decays changed: 1"}));
  std::vector<std::string> expected = {"Decay edited for ID=" + std::to_string(ids_[1]),
                                       "Decay edited for ID=" + std::to_string(ids_[0])};
  EXPECT_EQ(audit_actions(), expected);
}

TEST_F(DecaySavingTest, ARepeatMissingFromTheWorkingCopyIsNotCountedAndGoesBackToItsStoredDecay) {
  edit(1, 3, {1});
  v().display_readings[1].ReadingID = 987654;
  db::current_reading_dataset().is_edited = false;
  Command_save_decay_Click(0);
  EXPECT_EQ(messages(), std::vector<std::string>{"Number of decays changed: 0"});
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  EXPECT_EQ(n().pending_decay_edits, 0);
  // What the display shows is what is stored.
  EXPECT_EQ(workings(1), (std::vector<float>{10, 8, 6, 4, 2}));
  EXPECT_EQ(v().display_readings[1].DecayEdited, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(v().display_readings[1].Mx), 6);
  EXPECT_EQ(data_.ys(1)[2], 6);
}

TEST_F(DecaySavingTest, UndoRestoresTheValuesFromBeforeTheFirstMove) {
  v().display_readings[2].DecayEdited = -1;  // an edit saved earlier
  edit(2, 2, {15, 14});
  pick(2, 3);
  fire();
  move(3, 1);
  move(2, 1);
  release();
  ASSERT_NE(workings(2), (std::vector<float>{20, 16, 12, 8, 4}));
  Command_save_decay_Click(1);
  EXPECT_EQ(workings(2), (std::vector<float>{20, 16, 12, 8, 4}));
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_FALSE(decay_edit_pending(2));
  // The earlier saved edit is still the stored state.
  EXPECT_EQ(v().display_readings[2].DecayEdited, -1);
  EXPECT_FLOAT_EQ(static_cast<float>(v().display_readings[2].Mx), 12);
  EXPECT_EQ(data_.ys(2), (std::vector<double>{20, 16, 12, 8, 4}));
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_FALSE(stored(ids_[1], "DecayEdited").as_bool());
}

TEST_F(DecaySavingTest, UndoAllKeepsEveryWindowOfRepeatsOfDifferentLengths) {
  repeats({{5, 4, 3, 2, 1}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}});
  edit(1, 2, {0.5});
  pick(2, 9);
  fire();
  move(30);
  move(31, 1);
  release();
  ASSERT_EQ(n().pending_decay_edits, 2);
  Command_save_decay_Click(3);
  EXPECT_EQ(workings(1), (std::vector<float>{5, 4, 3, 2, 1}));
  EXPECT_EQ(workings(2), (std::vector<float>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_EQ(n().decay_drag_state, -1);
  EXPECT_EQ(v().display_readings[1].DecayEdited, 0);
  for (size_t b = 0; b < 4; ++b) EXPECT_FALSE(c().decay_edit_buttons_visible[b]) << b;
}

TEST_F(DecaySavingTest, ReloadedDisplayRecordsCarryNoPendingEdit) {
  edit(2, 3, {1});
  ASSERT_TRUE(decay_edit_pending(2));
  v().display_survey_type = -1;
  load_display_data(redraw_);
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_FALSE(decay_edit_pending(2));
  for (size_t b = 0; b < 6; ++b) EXPECT_FALSE(c().decay_edit_buttons_visible[b]) << b;
}

// With the graph showing windows 3 to 5, point 2 of a curve is window 4: "Null >=" and
// "Null <=" null from and up to the window the user picked, as the working copy keeps it.
TEST_F(DecaySavingTest, NullingTakesTheWindowThePickedPointShows) {
  prefs().decay_plot_first_channel = 3;
  redraw();
  struct Case {
    int16_t button;
    int32_t repeat;
    std::vector<float> nulled;
  } cases[] = {{1, 2, {20, 16, 12, -9999, -9999}}, {0, 1, {-9999, -9999, -9999, -9999, 2}}};
  for (const Case& k : cases) {
    prompt_->clear();
    pick(k.repeat, 2);
    release();
    prompt_->queue_answer(kestrine::prompt::Answer::No);
    Command_null_decay_data_Click(k.button);
    EXPECT_EQ(workings(k.repeat), k.nulled) << k.button;
    const auto blob = stored(ids_[static_cast<size_t>(k.repeat - 1)], "ReadingData").as_bytes();
    for (int32_t i = 1; i <= 5; ++i)
      EXPECT_EQ(blob_value(blob, 5, 4, i), k.nulled[static_cast<size_t>(i - 1)]) << k.button;
  }
}

}  // namespace
}  // namespace orvex::display::testing
