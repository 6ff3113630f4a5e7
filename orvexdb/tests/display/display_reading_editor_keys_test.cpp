// The main window's keys: what each passes to the reading editor's commands, what it
// consumes, and when the keys do nothing.
#include "decay_edit_test_support.h"

#include "display/editor/reading_editor_keys.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvex::display::testing {
namespace {

class ReadingEditorKeysTest : public DecayEditTest {
 protected:
  void SetUp() override {
    DecayEditTest::SetUp();
    repeats({{5, 4}, {6, 5}, {7, 6}});
    ReadingEditorKeyCommands& commands = commands_;
    commands.toggle_repeat = [this](int32_t a, int32_t r, int32_t t) {
      calls_.push_back("toggle_repeat(" + std::to_string(a) + "," + std::to_string(r) + "," +
                       std::to_string(t) + ")");
      // The real command redraws and changes the current repeat on its way.
      v().current_repeat = 3;
    };
    commands.Command_recalc_Mx_Click = [this](int16_t i) {
      calls_.push_back("Command_recalc_Mx(" + std::to_string(i) + ")");
      v().current_repeat = 3;
    };
  }
  // Presses the key; true when it was consumed.
  bool press(int16_t key, int16_t shift = 0) {
    int16_t code = key;
    Form_database_KeyDown(code, shift, commands_);
    return code == 0;
  }
  ReadingEditorKeyCommands commands_;
  std::vector<std::string> calls_;
};

TEST_F(ReadingEditorKeysTest, TheFlagKeysPassTheirArgumentsToToggleRepeat) {
  struct Case {
    int16_t key, shift;
    const char* call;  // nullptr: no call and not consumed
  };
  const Case cases[] = {
      {49, 0, "toggle_repeat(0,1,2)"},
      {51, 0, "toggle_repeat(0,3,2)"},
      {51, 1, "toggle_repeat(0,3,2)"},
      {52, 0, nullptr},
      {57, 0, nullptr},
      {97, 0, nullptr},  // keypad 1
      {112, 0, "toggle_repeat(1,0,2)"},
      {45, 0, "toggle_repeat(1,0,2)"},
      {113, 0, "toggle_repeat(-1,0,2)"},
      {109, 0, "toggle_repeat(-1,0,2)"},
      {189, 0, "toggle_repeat(-1,0,2)"},
      {114, 0, "toggle_repeat(1,0,1)"},
      {115, 0, "toggle_repeat(-1,0,1)"},
      {116, 0, "toggle_repeat(1,0,0)"},
      {117, 0, "toggle_repeat(-1,0,0)"},
      {118, 0, "toggle_repeat(1,0,-1)"},
      {119, 0, "toggle_repeat(-1,0,-1)"},
      {120, 0, nullptr},  // F9
      {36, 0, nullptr},
      {33, 0, nullptr},
      {37, 0, nullptr},
      {39, 0, nullptr},
      {35, 0, nullptr},
      {34, 0, nullptr},
      {65, 0, nullptr},
  };
  for (const Case& k : cases) {
    calls_.clear();
    const bool consumed = press(k.key, k.shift);
    EXPECT_EQ(consumed, k.call != nullptr) << k.key;
    EXPECT_EQ(calls_, k.call ? std::vector<std::string>{k.call} : std::vector<std::string>{})
        << k.key;
  }
}

TEST_F(ReadingEditorKeysTest, BackspaceDeleteAndSActOnTheCurrentRepeatAndShowItAgain) {
  struct Case {
    int16_t key, shift;
    int32_t row;  // the current repeat before
    const char* call;
    int32_t shown;  // the repeat shown after
  };
  const Case cases[] = {{8, 0, 2, "toggle_repeat(0,2,0)", 2},
                        {46, 0, 2, "toggle_repeat(0,2,2)", 2},
                        {83, 1, 2, "Command_recalc_Mx(8)", 1},
                        {83, 2, 2, "Command_recalc_Mx(0)", 2},
                        {83, 0, 3, "Command_recalc_Mx(0)", 3}};
  for (const Case& k : cases) {
    calls_.clear();
    v().current_repeat = k.row;
    e().Grid_station_values.Row = 0;
    EXPECT_TRUE(press(k.key, k.shift)) << k.key;
    EXPECT_EQ(calls_, std::vector<std::string>{k.call}) << k.key;
    EXPECT_EQ(v().current_repeat, k.shown) << k.key;
    EXPECT_EQ(e().Grid_station_values.Row, k.shown) << k.key;
    EXPECT_EQ(e().Grid_station_values.TopRow, k.shown) << k.key;
  }
}

TEST_F(ReadingEditorKeysTest, ViewKeysAndTheRepeatListArrows) {
  EXPECT_TRUE(press(82));
  EXPECT_EQ(c().Combo_view.index(), 2);
  EXPECT_EQ(v().display_view, 2);
  EXPECT_TRUE(press(68));
  EXPECT_EQ(v().display_view, 1);
  EXPECT_TRUE(press(80));
  EXPECT_EQ(v().display_view, 0);

  // Plan view: the arrows are consumed and change nothing.
  e().VScroll_repeat.value = 1;
  EXPECT_TRUE(press(38));
  EXPECT_TRUE(press(40));
  EXPECT_EQ(e().VScroll_repeat.value, 1);

  // Data view: the arrows step through the repeat list and pass on at its ends.
  press(82);
  EXPECT_TRUE(press(38));
  EXPECT_EQ(e().VScroll_repeat.value, 0);
  EXPECT_EQ(v().current_repeat, 1);
  EXPECT_FALSE(press(38));
  EXPECT_TRUE(press(40));
  EXPECT_TRUE(press(40));
  EXPECT_EQ(e().VScroll_repeat.value, 2);
  EXPECT_EQ(v().current_repeat, 3);
  EXPECT_FALSE(press(40));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ReadingEditorKeysTest, NothingHappensWhileTheDisplayUpdatesOrThePanelIsDisabled) {
  s().display_updating = true;
  EXPECT_FALSE(press(112));
  EXPECT_FALSE(press(80));
  s().display_updating = false;
  panel_[0].enabled = false;
  EXPECT_FALSE(press(112));
  EXPECT_FALSE(press(82));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(v().display_view, 0);
  // A command that fails has started: the key still counts as handled.
  panel_[0].enabled = true;
  commands_.toggle_repeat = [](int32_t, int32_t, int32_t) {
    throw std::runtime_error("toggle failed");
  };
  EXPECT_TRUE(press(112));
}

TEST_F(ReadingEditorKeysTest, TheKeySummaryIsOneMessageOfTheKeys) {
  menu_keycodes_Click();
  const std::string expected =
      "Keys used to navigate and toggle pseudosection data:\r\rHome - NW\rPgUp - NE\rEnd - "
      "SW\rPgDn - SE\rArrows - specified direction\r\rd - decay plot\rp - pseudosection\rr - "
      "repeats\r\rIns - all IP on\r- all IP off\r\rBksp - current repeat Use data off\r\rDel - "
      "current repeat IP off\r1-9 - toggle specified repeat\rs - flip sign of repeat\rShift-s "
      "- flip sign of all repeats\r\rF1/F2 - All IP on/off\rF3/F4 - All use Res on/off\rF5/F6 "
      "- All Use Data on/off\rF7/F8 - All Flags on/off";
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace orvex::display::testing
