// The time-channel dialog without a display: width edits and first delays laid out in
// the grid, the checks of Done, storing new and edited sets (a set that readings use is
// stored as a new set), deleting and renaming stored sets, and Cancel putting the
// current set back.
#include "../support/decay_test_support.h"

#include "mainwin/dialogs/time_channel_dialog.h"
#include "view/control_event_guard.h"

#include <filesystem>

namespace orvex::processing::testing {
namespace {

using kestrine::prompt::Answer;
using Row = mainwin::TimeChannelDialog::GridRow;

class TimeChannelDialogTest : public DecayTest {
 protected:
  // Windows 10-20, 20-30, 30-40 and 40-50 ms.
  static TimeWindowSet four_windows(const std::string& name = "Four") {
    TimeWindowSet set = window_set(name, {15, 25, 35, 45}, {10, 10, 10, 10}, 10);
    set.MxStart = 10;
    set.MxEnd = 50;
    return set;
  }
  void define(const TimeWindowSet& set, const std::string& name = "New set") {
    processing_state().edit_stored_sets = false;
    processing_state().new_set_name = name;
    current_window_set() = set;
  }
  static std::vector<Row> rows(std::initializer_list<std::array<const char*, 3>> spans) {
    std::vector<Row> out;
    for (const auto& s : spans) out.push_back({std::to_string(out.size() + 1), s[0], s[1], s[2]});
    return out;
  }
  bool default_file_holds(const std::string& name) {
    return read_file("install/TimeWindows.dat").find(name + "\r\n") != std::string::npos;
  }
};

TEST_F(TimeChannelDialogTest, WidthEditMovesTheLaterWindows) {
  define(four_windows());
  mainwin::TimeChannelDialog dialog(db_);
  EXPECT_FALSE(dialog.names_visible);
  EXPECT_EQ(dialog.number_of_windows, "4");
  EXPECT_EQ(dialog.grid,
            rows({{"10", "20", "10"}, {"20", "30", "10"}, {"30", "40", "10"}, {"40", "50", "10"}}));
  dialog.select_cell(3, mainwin::TimeChannelDialog::width_column);
  ASSERT_TRUE(dialog.editor_visible);
  EXPECT_EQ(dialog.editor_text, "10");
  dialog.editor_text = "15";
  dialog.editor_lost_focus();
  EXPECT_FALSE(dialog.editor_visible);
  EXPECT_TRUE(dialog.windows_changed());
  EXPECT_EQ(dialog.grid,
            rows({{"10", "20", "10"}, {"20", "30", "10"}, {"30", "45", "15"}, {"45", "55", "10"}}));
  EXPECT_EQ(current_window_set().Windows, (std::vector<float>{15, 25, 37.5f, 50}));
}

TEST_F(TimeChannelDialogTest, InvalidWidthsChangeNothing) {
  for (const std::string typed : {"0", "-5", "", "  ", "abc"}) {
    SCOPED_TRACE(typed);
    prompt_->clear();
    define(four_windows());
    mainwin::TimeChannelDialog dialog(db_);
    dialog.select_cell(2, mainwin::TimeChannelDialog::width_column);
    dialog.editor_text = typed;
    dialog.editor_lost_focus();
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The specified window width is invalid"});
    EXPECT_FALSE(dialog.editor_visible);
    EXPECT_FALSE(dialog.windows_changed());
    EXPECT_EQ(current_window_set().Widths, four_windows().Widths);
  }
}

TEST_F(TimeChannelDialogTest, OnlyASingleWidthCellOpensTheEditor) {
  define(four_windows());
  mainwin::TimeChannelDialog dialog(db_);
  const std::array<std::array<int32_t, 3>, 5> cells = {{
      {2, 1, 1},  // start
      {2, 2, 1},  // end
      {2, 0, 1},  // window number
      {0, 3, 1},  // heading
      {2, 3, 2},  // two rows selected
  }};
  for (const auto& c : cells) {
    dialog.select_cell(c[0], c[1], c[2]);
    EXPECT_FALSE(dialog.editor_visible) << c[0] << "," << c[1] << "," << c[2];
  }
}

TEST_F(TimeChannelDialogTest, EscapeRestoresTheTextButStillMarksTheSetChanged) {
  define(four_windows());
  mainwin::TimeChannelDialog dialog(db_);
  dialog.select_cell(1, mainwin::TimeChannelDialog::width_column);
  dialog.editor_text = "99";
  dialog.editor_escape();
  EXPECT_EQ(dialog.editor_text, "10");
  EXPECT_TRUE(dialog.editor_visible);
  dialog.editor_lost_focus();
  EXPECT_TRUE(dialog.windows_changed());
  EXPECT_EQ(current_window_set().Widths, four_windows().Widths);
}

TEST_F(TimeChannelDialogTest, FirstDelayLaysTheWindowsEndToEnd) {
  define(window_set("Three", {55, 65, 80}, {10, 10, 20}, 50));
  mainwin::TimeChannelDialog dialog(db_);
  {
    // The dialog's own fill does not lay the windows out again.
    view::ControlEventGuardScope guard;
    dialog.first_delay_changed("0");
  }
  EXPECT_FALSE(dialog.windows_changed());
  dialog.first_delay_changed("20");
  EXPECT_TRUE(dialog.windows_changed());
  EXPECT_EQ(dialog.grid, rows({{"20", "30", "10"}, {"30", "40", "10"}, {"40", "60", "20"}}));
  // The set's first delay itself changes only when Done stores.
  EXPECT_EQ(current_window_set().FirstDelay, 50);
}

TEST_F(TimeChannelDialogTest, DoneChecksTheTexts) {
  struct Case {
    std::string first_delay, mx_start, mx_end;
    const char* message;  // nullptr: stored
  };
  const Case cases[] = {
      {"x", "10", "50", "The first delay time is not valid"},
      {"10", "abc", "50", "The Mx start time is not valid"},
      {"10", "-1", "50", "The Mx start time must be positive"},
      {"10", "10", "", "The Mx end time is not valid"},
      // The last window is centred on 45 and 10 wide: 55 is the latest end.
      {"10", "10", "55.01", "The Mx end time is not valid"},
      {"10", "0", "55", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "stored");
    prompt_->clear();
    define(four_windows(), "Checked");
    mainwin::TimeChannelDialog dialog(db_);
    dialog.mx_start_changed(c.mx_start);
    dialog.mx_end_changed(c.mx_end);
    dialog.first_delay = c.first_delay;
    if (!c.message) prompt_->queue_answer(Answer::Yes);
    EXPECT_EQ(dialog.done(), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    }
  }
  ASSERT_EQ(stored_sets().size(), 1u);
  EXPECT_EQ(stored_sets()[0].MxEnd, 55);
}

TEST_F(TimeChannelDialogTest, DoneInDefineModeStoresTheNewSet) {
  define(four_windows(), "Survey 2026");
  util::util_state().dialog_cancelled = -1;
  {
    mainwin::TimeChannelDialog dialog(db_);
    dialog.mx_end_changed("40");
    // No: the dialog stays open and nothing is stored.
    prompt_->queue_answer(Answer::No);
    EXPECT_FALSE(dialog.done());
    EXPECT_TRUE(stored_sets().empty());
    prompt_->queue_answer(Answer::Yes);
    EXPECT_TRUE(dialog.done());
  }
  EXPECT_EQ(prompt_->texts().back(), "Save the time window changes?");
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Name, "Survey 2026");
  EXPECT_EQ(sets[0].MxEnd, 40);
  EXPECT_EQ(sets[0].Windows, four_windows().Windows);
  EXPECT_EQ(current_window_set().ID, sets[0].ID);
  EXPECT_TRUE(default_file_holds("Survey 2026"));
}

TEST_F(TimeChannelDialogTest, DoneWithoutAChangeStoresNothing) {
  define(four_windows());
  util::util_state().dialog_cancelled = -1;
  mainwin::TimeChannelDialog dialog(db_);
  EXPECT_TRUE(dialog.done());
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(stored_sets().empty());
  EXPECT_FALSE(std::filesystem::exists(path("install/TimeWindows.dat")));
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
}

TEST_F(TimeChannelDialogTest, EditModeListsAndChoosesStoredSets) {
  const int32_t a = store_set(four_windows("Set A"));
  const int32_t b = store_set(window_set("Set B", {60, 90}, {20, 40}, 50));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  ASSERT_EQ(dialog.entries.size(), 2u);
  EXPECT_EQ(dialog.entries[0].text, std::to_string(a) + ": Set A");
  EXPECT_EQ(dialog.entries[1].id, b);
  EXPECT_EQ(dialog.selected_entry, 0);
  EXPECT_TRUE(dialog.rename_enabled);
  EXPECT_EQ(current_window_set().ID, a);
  // Choosing another set drops the edits without asking.
  dialog.first_delay_changed("0");
  dialog.choose_set(1);
  EXPECT_FALSE(dialog.windows_changed());
  EXPECT_EQ(current_window_set().ID, b);
  EXPECT_EQ(dialog.grid, rows({{"50", "70", "20"}, {"70", "110", "40"}}));
  EXPECT_EQ(stored_sets()[0].FirstDelay, 10);
}

TEST_F(TimeChannelDialogTest, EditedSetThatReadingsUseIsStoredAsANewSet) {
  const int32_t used = store_set(four_windows("Used"));
  add_reading(reading_row([&](ReadingRow& r) { r.time_windows = used; }));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  dialog.select_cell(4, mainwin::TimeChannelDialog::width_column);
  dialog.editor_text = "20";
  dialog.editor_lost_focus();

  // A name already in use is refused and the dialog stays open.
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_input("Used");
  EXPECT_FALSE(dialog.done());
  EXPECT_EQ(prompt_->texts().back(), "That name is already defined");
  // No name: nothing is stored either.
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_input(std::nullopt);
  EXPECT_FALSE(dialog.done());

  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_input("Used, last window 20 ms");
  EXPECT_TRUE(dialog.done());
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].Name, "Used");
  EXPECT_EQ(sets[0].Widths, four_windows().Widths);
  EXPECT_EQ(sets[1].Name, "Used, last window 20 ms");
  EXPECT_EQ(sets[1].Widths, (std::vector<float>{10, 10, 10, 20}));
  EXPECT_EQ(current_window_set().ID, sets[1].ID);
}

TEST_F(TimeChannelDialogTest, EditedSetWithoutReadingsIsRewritten) {
  store_set(four_windows("Free"));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  dialog.first_delay_changed("100");
  prompt_->queue_answer(Answer::Yes);
  EXPECT_TRUE(dialog.done());
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].FirstDelay, 100);
  EXPECT_EQ(sets[0].Windows, (std::vector<float>{105, 115, 125, 135}));
  EXPECT_TRUE(default_file_holds("Free"));
}

TEST_F(TimeChannelDialogTest, CancelPutsTheOpeningSetBack) {
  store_set(four_windows("Stored"));
  const TimeWindowSet opening = window_set("Opening", {5}, {2}, 4);
  for (const bool close_box : {false, true}) {
    current_window_set() = opening;
    processing_state().edit_stored_sets = true;
    util::util_state().dialog_cancelled = 0;
    mainwin::TimeChannelDialog dialog(db_);
    dialog.first_delay_changed("300");
    EXPECT_EQ(current_window_set().Name, "Stored");
    close_box ? dialog.dismiss() : dialog.cancel();
    EXPECT_EQ(current_window_set().Name, "Opening");
    EXPECT_EQ(current_window_set().Windows, opening.Windows);
    EXPECT_EQ(util::util_state().dialog_cancelled, close_box ? 0 : -1);
  }
  EXPECT_EQ(stored_sets()[0].FirstDelay, 10);
}

TEST_F(TimeChannelDialogTest, DeleteRefusesASetThatReadingsUse) {
  const int32_t used = store_set(four_windows("Used"));
  store_set(four_windows("Spare"));
  add_reading(reading_row([&](ReadingRow& r) { r.time_windows = used; }));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  dialog.delete_set();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "There is data in the database using that set of windows, so it cannot be "
                "deleted"});
  EXPECT_EQ(stored_sets().size(), 2u);

  dialog.choose_set(1);
  prompt_->queue_answer(Answer::No);
  dialog.delete_set();
  EXPECT_EQ(stored_sets().size(), 2u);
  prompt_->queue_answer(Answer::Yes);
  dialog.delete_set();
  ASSERT_EQ(stored_sets().size(), 1u);
  EXPECT_EQ(stored_sets()[0].Name, "Used");
  ASSERT_EQ(dialog.entries.size(), 1u);
  EXPECT_EQ(dialog.selected_entry, 0);
  EXPECT_TRUE(std::filesystem::exists(path("install/TimeWindows.dat")));
}

TEST_F(TimeChannelDialogTest, DeletingTheOnlySetLeavesAnEmptyList) {
  store_set(four_windows("Only"));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  prompt_->queue_answer(Answer::Yes);
  dialog.delete_set();
  EXPECT_TRUE(dialog.entries.empty());
  EXPECT_EQ(dialog.selected_entry, -1);
  EXPECT_FALSE(dialog.delete_enabled);
  EXPECT_TRUE(stored_sets().empty());
}

TEST_F(TimeChannelDialogTest, RenameChecksTheNameAndStoresItAsTyped) {
  const int32_t id = store_set(four_windows("First"));
  store_set(four_windows("Second"));
  add_reading(reading_row([&](ReadingRow& r) { r.time_windows = id; }));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  struct Case {
    std::optional<std::string> typed;
    const char* message;
    std::string name;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, "First"},
      {"", nullptr, "First"},
      {"First", "That name is already defined", "First"},
      {"Second", "That name is already defined", "First"},
      {"O'Brien's \"gates\"; --", nullptr, "O'Brien's \"gates\"; --"},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    prompt_->queue_input(c.typed);
    dialog.rename_set();
    EXPECT_EQ(stored_sets()[0].Name, c.name);
    EXPECT_EQ(dialog.entries[0].text, std::to_string(id) + ": " + c.name);
    if (c.message) {
      EXPECT_EQ(prompt_->texts().back(), c.message);
    }
  }
  EXPECT_TRUE(default_file_holds("O'Brien's \"gates\"; --"));
}

TEST_F(TimeChannelDialogTest, RenameFailureIsReported) {
  store_set(four_windows("Short"));
  processing_state().edit_stored_sets = true;
  mainwin::TimeChannelDialog dialog(db_);
  prompt_->queue_input(std::string(40, 'n'));  // longer than the Name column
  dialog.rename_set();
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back().rfind("An error occurred while updating the name: ", 0), 0u);
  EXPECT_EQ(stored_sets()[0].Name, "Short");
}

}  // namespace
}  // namespace orvex::processing::testing
