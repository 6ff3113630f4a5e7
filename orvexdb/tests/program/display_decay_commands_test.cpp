// The decay commands of the reading editor over a shown cell: the Command_recalc_Mx
// buttons through the decay engine, "Fit Base", the nulling of windows with its save,
// the chargeability of an edited decay, and what reaches the working copy, the audit
// table and the node's Revised date, or is kept when a command fails or is refused.
#include "../support/reading_edit_test_support.h"

#include "display/repeats/repeat_use_flags.h"
#include "display/editor/reading_editor_keys.h"
#include "mainwin/dialogs/flip_scale_dialog.h"
#include "util/numbers/number_format.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvex::display::testing {
namespace {

using kestrine::prompt::Answer;

class DecayCommandsTest : public ReadingEditTest {
 protected:
  void SetUp() override {
    ReadingEditTest::SetUp();
    // save_decay_edits as the reading editor does it for modes 0 (the picked decay) and
    // 2 (every pending decay of the cell).
    save_ = [this](int16_t mode) {
      saves_.push_back(mode);
      std::vector<int32_t> readings;
      if (mode == 0) readings.push_back(decay_edit_state().decay_pick.display_index);
      for (int32_t i = 1; mode == 2 && i <= v().repeat_count; ++i)
        readings.push_back(v().repeat_list[static_cast<size_t>(i)][1]);
      NodeDisplayState& n = node_display_state();
      kestrine::dao::Recordset& rows = db::current_reading_dataset().recordset;
      int32_t written = 0;
      for (int32_t index : readings) {
        if (!decay_edit_pending(index)) continue;
        db::ReadingValues& r = v().display_readings[static_cast<size_t>(index)];
        rows.FindFirst("ReadingID = ?", {Value(r.ReadingID)});
        if (!rows.NoMatch()) {
          rows.Edit();
          rows.Fields("ReadingData") = Value(processing::encode_decay(r.ReadingData));
          rows.Fields("Mx") = Value(static_cast<float>(r.Mx));
          rows.Fields("TotalChargeability") = Value(static_cast<float>(r.TotalChargeability));
          rows.Fields("DecayEdited") = Value(true);
          rows.Update();
          ++written;
        }
        --n.pending_decay_edits;
        set_decay_edit_pending(index, false);
      }
      if (written > 0) db::current_reading_dataset().is_edited = true;
      kestrine::prompt::message_box("Number of decays changed: " + std::to_string(written));
    };
  }

  // Repeats with the given decays, shown as one cell.
  void repeats(const std::vector<std::vector<float>>& decays, Columns columns = {}) {
    for (const auto& d : decays) add_repeat(windows(d), columns);
    show_cell();
  }
  // The picked decay point: repeat position and window.
  void pick(int32_t repeat, int32_t window) {
    DecayPick& p = decay_edit_state().decay_pick;
    p.repeat_row = repeat;
    p.display_index = v().repeat_list[static_cast<size_t>(repeat)][1];
    p.data_point = window;
  }
  std::vector<float> memory_values(int32_t repeat, int value) {
    std::vector<float> v;
    const db::DecayMatrix& m = rep(repeat).ReadingData;
    for (int32_t i = 1; i <= rep(repeat).NumSamples; ++i) v.push_back(m.at(value, i));
    return v;
  }
  std::vector<float> stored_values(int32_t id, int value) {
    std::vector<float> v;
    const processing::DecayMatrix m = stored_decay(id);
    for (int32_t i = 1; i <= m.windows(); ++i) v.push_back(m.at(value, i));
    return v;
  }
  // The scale dialog answers with a value, or is cancelled.
  void scale_dialog(std::optional<std::string> value) {
    decay_command_services().show_flip_scale_dialog = [value] {
      mainwin::FlipScaleDialog dialog;
      if (!value) return dialog.cancel();
      dialog.text = *value;
      ASSERT_TRUE(dialog.proceed());
    };
  }

  DecayEditSave save_;
  std::vector<int16_t> saves_;
};

TEST_F(DecayCommandsTest, EditedDecayChargeability) {
  struct Case {
    std::vector<float> values;
    float start, end, mx, total;
  } cases[] = {
      // Weights 5, 20 and 5 over [15, 45); the total weights every window by its width.
      {{4, 2, 1}, 15, 45, 65.0f / 30.0f, 140.0f / 60.0f},
      {{4, 2, 1}, 45, 15, -9999, 140.0f / 60.0f},
      {{4, 2, 1}, 30, 30, -9999, 140.0f / 60.0f},
      {{-9999, -9999, -1e32f}, 15, 45, -9999, -999},
      // A missing window is left out of both sums.
      {{4, -9999, 1}, 15, 45, 25.0f / 10.0f, 100.0f / 40.0f},
  };
  for (const Case& k : cases) {
    db::ReadingValues r = repeat(100);
    r.NumSamples = 3;
    r.ReadingData.resize(3);
    for (int32_t i = 1; i <= 3; ++i) {
      r.ReadingData.at(1, i) = 10.0f + 20.0f * static_cast<float>(i - 1);
      r.ReadingData.at(2, i) = 20;
      r.ReadingData.at(4, i) = k.values[static_cast<size_t>(i - 1)];
    }
    r.MxStart = k.start;
    r.MxEnd = k.end;
    cell({r});
    float mx = 0, total = 0;
    recalc_edit_decay_mx(1, mx, total);
    EXPECT_FLOAT_EQ(mx, k.mx) << k.start;
    EXPECT_FLOAT_EQ(total, k.total) << k.start;
    EXPECT_EQ(v().display_readings[1].Mx, static_cast<double>(mx));
    EXPECT_EQ(v().display_readings[1].TotalChargeability, static_cast<double>(total));
  }
}

TEST_F(DecayCommandsTest, ScaleDecaysScalesEveryRepeatWithOneAuditRow) {
  repeats({{10, 8, 6, 4}, {20, 16, 12, 8}});
  v().current_repeat = 2;
  clear_revised();
  const size_t audits = audit_actions().size();
  scale_dialog("-0.5");
  Command_recalc_Mx_Click(recalc_button::Scale);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{-5, -4, -3, -2}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{-10, -8, -6, -4}));
  EXPECT_EQ(memory_values(2, 5), (std::vector<float>{-10, -8, -6, -4}));
  EXPECT_EQ(memory_values(2, 6), (std::vector<float>{20, 16, 12, 8}));
  EXPECT_EQ(stored_values(ids_[1], 4), (std::vector<float>{-10, -8, -6, -4}));
  EXPECT_EQ(stored_values(ids_[1], 6), (std::vector<float>{20, 16, 12, 8}));
  // Window [150, 450): windows 2 to 4, window 1 ends where it starts.
  EXPECT_FLOAT_EQ(static_cast<float>(rep(2).Mx), -6.0f);
  EXPECT_EQ(stored(ids_[1], "Mx").as_single(), static_cast<float>(rep(2).Mx));
  ASSERT_EQ(audit_actions().size(), audits + 1);
  EXPECT_EQ(audit_actions().back(), "Mx edited to Scale decays for ID=" + id_text(repeat_id(1)));
  EXPECT_EQ(c().Text_revised, util::day_month_year_text(kestrine::dao::now_serial()));
  EXPECT_EQ(c().repeat.Text_repeat_Mx, util::format_pattern(rep(2).Mx, "0.00"));
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
}

// A dialog the window never installed is a fault of the wiring: it is reported, not taken
// for a cancel.
TEST_F(DecayCommandsTest, CancelledOrMissingScaleDialogChangesNothing) {
  repeats({{10, 8, 6, 4}});
  clear_revised();
  const size_t audits = audit_actions().size();
  processing::processing_state().decay_scale = 3;
  for (bool installed : {true, false}) {
    if (installed)
      scale_dialog(std::nullopt);
    else
      decay_command_services() = {};
    Command_recalc_Mx_Click(recalc_button::Scale);
    EXPECT_EQ(memory_values(1, 4), (std::vector<float>{10, 8, 6, 4}));
    EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{10, 8, 6, 4}));
    if (installed) {
      EXPECT_TRUE(prompt_->texts().empty()) << "a cancel says nothing";
    } else {
      EXPECT_EQ(prompt_->texts(),
                (std::vector<std::string>{"An error occurred while updating the value: The "
                                          "flip/scale dialog is not installed"}));
    }
  }
  EXPECT_EQ(audit_actions().size(), audits);
  EXPECT_TRUE(revised().is_null());
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
}

TEST_F(DecayCommandsTest, FlipsAndRecalculationWorkOnTheChosenRepeats) {
  struct Case {
    int16_t k;
    std::vector<float> first, second;
    const char* caption;
  } cases[] = {
      {recalc_button::Flip, {1, 2}, {-3, -4}, "Flip decay"},
      {recalc_button::FlipAll, {-1, -2}, {-3, -4}, "Flip decay"},
      {recalc_button::RecalcMx, {1, 2}, {3, 4}, "Recalc Mx"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    ids_.clear();
    db::close_current_reading_dataset();
    db().Execute("DELETE FROM [Readings Data Table]");
    repeats({{1, 2}, {3, 4}});
    v().current_repeat = 2;
    Command_recalc_Mx_Click(k.k);
    EXPECT_EQ(memory_values(1, 4), k.first);
    EXPECT_EQ(memory_values(2, 4), k.second);
    EXPECT_EQ(stored_values(ids_[0], 4), k.first);
    EXPECT_EQ(stored_values(ids_[1], 4), k.second);
    const int32_t first = k.k == recalc_button::FlipAll ? repeat_id(1) : repeat_id(2);
    EXPECT_EQ(audit_actions().back(),
              "Mx edited to " + std::string(k.caption) + " for ID=" + id_text(first));
  }
}

TEST_F(DecayCommandsTest, RecalcMxTakesTheDefaultWindowForARowWithoutOne) {
  std::vector<float> values;
  for (int32_t i = 1; i <= 16; ++i) values.push_back(static_cast<float>(i));
  add_repeat(windows(values), {{"MxStart", Value(0.0f)}, {"MxEnd", Value(0.0f)}});
  show_cell();
  Command_recalc_Mx_Click(recalc_button::RecalcMx);
  EXPECT_EQ(stored(ids_[0], "MxStart").as_single(), 590.0f);
  EXPECT_EQ(stored(ids_[0], "MxEnd").as_single(), 1450.0f);
  // Window 6 from 590 to 650, windows 7 to 14 whole: (6 x 60 + 84 x 100) / 860.
  EXPECT_FLOAT_EQ(static_cast<float>(rep(1).Mx), 8760.0f / 860.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(rep(1).TotalChargeability), 8.5f);
  EXPECT_EQ(stored(ids_[0], "Mx").as_single(), static_cast<float>(rep(1).Mx));
}

// A repeat without an Mx window of its own is worked over the Program Defaults' window;
// where its windows end before that window does, the button says so and names the Mx range
// the line really has. The repeats' windows are 100 ms wide, centred at 100, 200, ... ms.
TEST_F(DecayCommandsTest, RecalcMxSaysWhereTheDefaultWindowRunsPastTheWindows) {
  struct Case {
    const char* what;
    int32_t windows;
    float mx_start, mx_end;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"windows end inside the window",
       9,
       0,
       0,
       {"The windows of 100N end at 950 ms: its Mx covers 590 to 950 ms"}},
      {"windows end before the window",
       5,
       0,
       0,
       {"The windows of 100N end at 550 ms, before the Mx window: its readings have no Mx"}},
      {"windows reach the end of the window", 16, 0, 0, {}},
      {"a window of its own", 3, 150, 450, {}},
  };
  prefs().mx_start_time = 590;
  prefs().mx_end_time = 1540;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The repeat of the case before goes, with nothing of it written back.
    db::current_reading_dataset().is_edited = false;
    db().Execute("DELETE FROM [Readings Data Table] WHERE Owner = ?", {Value(node_)});
    ids_.clear();
    std::vector<float> values;
    for (int32_t i = 1; i <= k.windows; ++i) values.push_back(static_cast<float>(20 - i));
    add_repeat(windows(values), {{"MxStart", Value(k.mx_start)}, {"MxEnd", Value(k.mx_end)}});
    show_cell();
    Command_recalc_Mx_Click(recalc_button::RecalcMx);
    EXPECT_EQ(prompt_->texts(), k.messages);
  }
}

TEST_F(DecayCommandsTest, WithoutAnyValidWindowNothingChangesAndTheMessageShowsOnce) {
  repeats({{10, 8}, {6, 4}}, {{"MxStart", Value(0.0f)}, {"MxEnd", Value(0.0f)}});
  prefs().mx_start_time = 500;
  prefs().mx_end_time = 100;
  clear_revised();
  const size_t audits = audit_actions().size();
  scale_dialog("2");
  Command_recalc_Mx_Click(recalc_button::Scale);
  Command_fit_EM_Click();
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{
                                  "The Mx start and end times have not been defined correctly",
                                  "The Mx start and end times have not been defined correctly"}));
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{10, 8}));
  EXPECT_EQ(stored(ids_[0], "MxStart").as_single(), 0.0f);
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{6, 4}));
  EXPECT_EQ(audit_actions().size(), audits);
  EXPECT_TRUE(revised().is_null());
}

TEST_F(DecayCommandsTest, ADecayTheEngineDidNotLoadKeepsItsValues) {
  // Repeat 2 has one window: the engine scales its stored results but loads no decay,
  // so repeat 1's decay, which the engine worked just before, must not reach it.
  add_repeat(windows({10, 8, 6, 4}));
  add_repeat(windows({7}), {{"Mx", Value(3.0f)}, {"TotalChargeability", Value(2.0f)}});
  show_cell();
  scale_dialog("2");
  Command_recalc_Mx_Click(recalc_button::Scale);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{20, 16, 12, 8}));
  EXPECT_EQ(memory_values(2, 4), std::vector<float>{7});
  EXPECT_EQ(memory_values(2, 6), std::vector<float>{7});
  EXPECT_EQ(rep(2).Mx, 6.0);
  EXPECT_EQ(rep(2).TotalChargeability, 4.0);

  // "Rem EM" answered with nothing: the engine leaves the row and loads nothing.
  v().current_repeat = 1;
  prompt_->queue_input(std::nullopt);
  Command_recalc_Mx_Click(recalc_button::RemoveEm);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{20, 16, 12, 8}));
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{20, 16, 12, 8}));
}

TEST_F(DecayCommandsTest, RemoveEmTakesTheAmplitudeAndKeepsReadingAndRowInStep) {
  repeats({{200, 100, 50}});
  clear_revised();
  prompt_->queue_input("1");
  Command_recalc_Mx_Click(recalc_button::RemoveEm);
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts()[0], "Enter EM amplitude");
  const std::vector<float> removed = memory_values(1, 4);
  EXPECT_NE(removed, (std::vector<float>{200, 100, 50}));
  EXPECT_EQ(stored_values(ids_[0], 4), removed);
  EXPECT_EQ(audit_actions().back(), "Mx edited to Rem EM for ID=" + id_text(ids_[0]));
  EXPECT_FALSE(revised().is_null());
}

TEST_F(DecayCommandsTest, ClearEditsEndsTheEditingStateWithTheLastPendingEdit) {
  // Both repeats hold stored edits (working values differ from the unedited ones) and
  // an unsaved edit each.
  repeats({{1, 2, 3}, {4, 5, 6}}, {{"DecayEdited", Value(true)}});
  for (int32_t i = 1; i <= 2; ++i) {
    rep(i).ReadingData.at(4, 2) = 99;
    rep(i).DecayEdited = -1;
    set_decay_edit_pending(v().repeat_list[static_cast<size_t>(i)][1], true);
  }
  processing::DecayMatrix edited = windows({1, 2, 3});
  edited.at(4, 2) = edited.at(5, 2) = 50;
  db().Execute("UPDATE [CurReading] SET ReadingData = ? WHERE ReadingID = ?",
               {Value(processing::encode_decay(edited)), Value(ids_[0])});
  NodeDisplayState& n = node_display_state();
  n.pending_decay_edits = 2;
  n.decay_drag_state = 1;
  c().decay_edit_buttons_visible.fill(true);
  c().repeat.decay_save_enabled = {true, true, true, true};
  c().repeat.clear_edits_enabled = true;

  Command_recalc_Mx_Click(recalc_button::ClearEdits);
  EXPECT_EQ(n.pending_decay_edits, 1);
  EXPECT_EQ(c().decay_edit_buttons_visible,
            (std::array<bool, 6>{true, true, true, true, true, true}));
  EXPECT_EQ(c().repeat.decay_save_enabled, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_FALSE(c().repeat.clear_edits_enabled);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{1, 2, 3}));
  EXPECT_FALSE(stored(ids_[0], "DecayEdited").as_bool());
  EXPECT_FALSE(rep(1).DecayEdited);
  EXPECT_FALSE(decay_edit_pending(v().repeat_list[1][1]));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{4, 99, 6}));

  v().current_repeat = 2;
  Command_recalc_Mx_Click(recalc_button::ClearEdits);
  EXPECT_EQ(n.pending_decay_edits, 0);
  EXPECT_EQ(n.decay_drag_state, -1);
  EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(audit_actions().back(), "Mx edited to Clear edits for ID=" + id_text(repeat_id(2)));
}

TEST_F(DecayCommandsTest, ClearAllEditsEndsEveryPendingEdit) {
  repeats({{1, 2, 3}, {4, 5, 6}}, {{"DecayEdited", Value(true)}});
  for (int32_t i = 1; i <= 2; ++i) {
    rep(i).ReadingData.at(4, 1) = 99;
    rep(i).DecayEdited = -1;
    set_decay_edit_pending(v().repeat_list[static_cast<size_t>(i)][1], true);
  }
  node_display_state().pending_decay_edits = 2;
  c().decay_edit_buttons_visible.fill(true);
  Command_recalc_Mx_Click(recalc_button::ClearAllEdits);
  EXPECT_EQ(node_display_state().pending_decay_edits, 0);
  EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{}));
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_FALSE(rep(i).DecayEdited) << i;
    EXPECT_FALSE(stored(ids_[static_cast<size_t>(i - 1)], "DecayEdited").as_bool()) << i;
  }
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(audit_actions().back(), "Mx edited to Clear all edits for ID=" + id_text(repeat_id(1)));
}

TEST_F(DecayCommandsTest, DeleteRepeatDeletesTheRowAndReloads) {
  repeats({{1, 2}, {3, 4}, {5, 6}});
  v().current_repeat = 2;
  const int32_t deleted = repeat_id(2);
  clear_revised();
  for (auto& p : panels_) p.calls.clear();
  Command_recalc_Mx_Click(recalc_button::DeleteRepeat);
  EXPECT_EQ(audit_actions().back(), "Deleted reading: ReadingID = " + id_text(deleted));
  EXPECT_FALSE(stored_row(deleted));
  auto rs = db().OpenRecordset("SELECT ReadingID FROM [Readings Data Table] WHERE ReadingID = ?",
                               kestrine::dao::RecordsetType::Snapshot, {Value(deleted)});
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(v().display_reading_count, 2);
  EXPECT_EQ(c().Text_revised, util::day_month_year_text(kestrine::dao::now_serial()));
  // The display's own redraw, with a new grid.
  ASSERT_FALSE(update_calls(panels_[0]).empty());
  EXPECT_EQ(update_calls(panels_[0]).back(), "update 1");
}

TEST_F(DecayCommandsTest, DeleteRepeatKeepsTheCurrentPointOfATemDisplay) {
  struct Case {
    int32_t survey_type, point_after;
  } cases[] = {{1, 1}, {4, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.survey_type);
    ids_.clear();
    db::close_current_reading_dataset();
    db().Execute("DELETE FROM [Readings Data Table]");
    for (double point : {10.0, 10.0, 20.0, 20.0})
      add_repeat(windows({1, 2}), {{"PlotPoint", Value(point)},
                                   {"SurveyType", Value(k.survey_type)},
                                   {"Gain", Value(1.0)}});
    show(3);
    ASSERT_EQ(v().display_survey_type, k.survey_type);
    ASSERT_EQ(v().plot_point_count, 2);
    v().current_plot_point = 2;
    int32_t status = 0;
    initialise_repeat_data_list(status);
    ASSERT_EQ(v().repeat_count, 2);
    v().current_repeat = 1;
    const int32_t deleted = repeat_id(1);
    Command_recalc_Mx_Click(recalc_button::DeleteRepeat);
    EXPECT_FALSE(stored_row(deleted));
    EXPECT_EQ(v().display_reading_count, 3);
    EXPECT_EQ(v().current_plot_point, k.point_after);
    EXPECT_EQ(v().current_level, 1);
  }
}

TEST_F(DecayCommandsTest, TheKeysReachTheEditorsOwnCommandsByDefault) {
  repeats({{1, 2}, {3, 4}});
  const ReadingEditorKeyCommands commands = program_reading_editor_key_commands();
  ASSERT_TRUE(commands.toggle_repeat);
  ASSERT_TRUE(commands.Command_recalc_Mx_Click);
  commands.toggle_repeat(0, 2, 2);
  EXPECT_FALSE(rep(2).UseIP);
  EXPECT_FALSE(stored(ids_[1], "UseIP").as_bool());
  commands.Command_recalc_Mx_Click(recalc_button::FlipAll);
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{-1, -2}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{-3, -4}));
}

TEST_F(DecayCommandsTest, FitBaseWorksEveryRepeatAndSetsRevisedOnlyOnAChange) {
  // A decay with a base level of 2 under a power-law decay.
  std::vector<float> a, b;
  for (int32_t i = 1; i <= 10; ++i) {
    a.push_back(2.0f + 100.0f / static_cast<float>(i));
    b.push_back(3.0f + 50.0f / static_cast<float>(i));
  }
  repeats({a, b});
  v().current_repeat = 2;
  clear_revised();
  Command_fit_EM_Click();
  EXPECT_EQ(audit_actions().back(), "Mx edited to fit EM decay for ID=" + id_text(repeat_id(1)));
  EXPECT_FALSE(revised().is_null());
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(memory_values(i, 4), stored_values(ids_[static_cast<size_t>(i - 1)], 4));
    EXPECT_NE(memory_values(i, 4), (i == 1 ? a : b));
  }

  // No row found: nothing changes, Revised included.
  clear_revised();
  const size_t audits = audit_actions().size();
  drop_stored_row(ids_[0]);
  drop_stored_row(ids_[1]);
  Command_fit_EM_Click();
  EXPECT_TRUE(revised().is_null());
  EXPECT_EQ(c().Text_revised, "");
  EXPECT_EQ(audit_actions().size(), audits);
}

TEST_F(DecayCommandsTest, NullEarlierWindowsOfThePickedDecay) {
  repeats({{9, 9, 9, 9, 9, 9, 9}, {1, 2, 3, 4, 5, 6, 7}});
  pick(2, 5);
  prompt_->queue_answer(Answer::No);
  Command_null_decay_data_Click(0, save_);
  const std::vector<float> nulled{-9999, -9999, -9999, -9999, -9999, 6, 7};
  EXPECT_EQ(memory_values(2, 4), nulled);
  EXPECT_EQ(memory_values(2, 5), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(stored_values(ids_[1], 4), nulled);
  EXPECT_EQ(stored_values(ids_[1], 6), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(stored(ids_[1], "DecayEdited").as_bool());
  // Window [150, 450) holds nothing but nulls now; the total is over windows 6 and 7.
  EXPECT_EQ(rep(2).Mx, -9999.0);
  EXPECT_FLOAT_EQ(static_cast<float>(rep(2).TotalChargeability), 6.5f);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(saves_, std::vector<int16_t>{0});
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{
                "Null earlier time windows for all repeats? (Select No for just the current decay)",
                "Number of decays changed: 1"}));
  EXPECT_EQ(node_display_state().pending_decay_edits, 0);
}

TEST_F(DecayCommandsTest, NullForAllRepeatsKeepsToEachRepeatsWindows) {
  add_repeat(windows({1, 2, 3, 4, 5, 6}));
  add_repeat(windows({1, 2, 3}));
  show_cell();
  v().display_survey_type = 4;  // a TEM display nulls with -1E32
  pick(1, 5);
  prompt_->queue_answer(Answer::Yes);
  Command_null_decay_data_Click(0, save_);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{-1e32f, -1e32f, -1e32f, -1e32f, -1e32f, 6}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{-1e32f, -1e32f, -1e32f}));
  EXPECT_EQ(stored_values(ids_[1], 4), (std::vector<float>{-1e32f, -1e32f, -1e32f}));
  EXPECT_EQ(saves_, std::vector<int16_t>{2});
  EXPECT_EQ(prompt_->texts().back(), "Number of decays changed: 2");

  // ">=" from window 5 of repeat 1: repeat 2 has no window that late.
  v().display_survey_type = 1;
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  Command_null_decay_data_Click(1, save_);
  EXPECT_EQ(memory_values(1, 4),
            (std::vector<float>{-1e32f, -1e32f, -1e32f, -1e32f, -9999, -9999}));
  EXPECT_EQ(prompt_->texts().back(), "Number of decays changed: 1");
}

TEST_F(DecayCommandsTest, NullingNeedsAPickedWindowAndAnAnswer) {
  repeats({{1, 2, 3}});
  struct Case {
    int16_t k;
    int32_t window;
  } refused[] = {{0, 0}, {1, 0}, {1, 4}};
  for (const Case& k : refused) {
    prompt_->clear();
    pick(1, k.window);
    Command_null_decay_data_Click(k.k, save_);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"There are no windows to null"});
  }
  pick(1, 2);
  prompt_->queue_answer(Answer::Cancel);
  Command_null_decay_data_Click(1, save_);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(saves_.empty());

  // Without a save routine the nulls stay pending and the failure is told.
  save_ = nullptr;
  prompt_->clear();
  prompt_->queue_answer(Answer::No);
  Command_null_decay_data_Click(1, save_);
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[1].rfind("an error occurred while nulling the data: ", 0), 0u);
  EXPECT_EQ(node_display_state().pending_decay_edits, 1);
}

TEST_F(DecayCommandsTest, AFailedCommandPutsRowsAndReadingsBack) {
  repeats({{10, 8}, {6, 4}});
  // The node's row refuses the new Revised date after both decays were scaled.
  add_trigger(
      "CREATE TRIGGER refuse_node BEFORE UPDATE ON \"Survey Structure\" "
      "BEGIN SELECT RAISE(ABORT, 'node is locked'); END");
  const size_t audits = audit_actions().size();
  scale_dialog("2");
  Command_recalc_Mx_Click(recalc_button::Scale);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while updating the value: ", 0), 0u)
      << prompt_->texts()[0];
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{10, 8}));
  EXPECT_EQ(stored_values(ids_[1], 4), (std::vector<float>{6, 4}));
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{10, 8}));
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{6, 4}));
  EXPECT_EQ(audit_actions().size(), audits);
}

TEST_F(DecayCommandsTest, ARepeatTheEngineCouldNotStoreKeepsItsStoredDecay) {
  repeats({{10, 8}, {6, 4}});
  add_trigger("CREATE TRIGGER refuse_second BEFORE UPDATE ON CurReading WHEN OLD.ReadingID = " +
              id_text(repeat_id(2)) + " BEGIN SELECT RAISE(ABORT, 'row is locked'); END");
  Command_recalc_Mx_Click(recalc_button::FlipAll);
  EXPECT_EQ(memory_values(1, 4), (std::vector<float>{-10, -8}));
  EXPECT_EQ(stored_values(ids_[0], 4), (std::vector<float>{-10, -8}));
  // The engine flipped repeat 2 in its matrix but could not store it.
  EXPECT_EQ(memory_values(2, 4), (std::vector<float>{6, 4}));
  EXPECT_EQ(stored_values(ids_[1], 4), (std::vector<float>{6, 4}));
}

}  // namespace
}  // namespace orvex::display::testing
