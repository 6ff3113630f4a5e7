// "Define Time Windows": the name and count prompts with their refusals, the layout of
// the new set handed to the editor, and the editor left without storing.
#include "../support/survey_db_test_support.h"

#include "commands/quality_commands_state.h"
#include "db/survey_recordsets.h"
#include "mainwin/database/window_set_menu.h"
#include "processing/processing_state.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

namespace orvex::mainwin {
namespace {

using kestrine::dao::Value;

class WindowSetMenuTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    commands::reset_quality_commands_state();
    processing::reset_processing_state();
    db().Execute("INSERT INTO [Output Time Windows] (Name, NumWindows) VALUES (?, 2)",
                 {Value("O'Brien")});
    processing::TimeWindowSet& set = processing::current_window_set();
    set.Name = "Before";
    set.ID = 3;
    set.FirstDelay = 40;
    processing::set_windows(set, {50, 70}, {20, 20});
    commands::quality_commands_state().services.show_time_channels = [this] {
      const processing::TimeWindowSet& s = processing::current_window_set();
      editor.push_back(s);
      edit_mode.push_back(processing::processing_state().edit_stored_sets);
      if (store) processing::current_window_set().ID = 99;
    };
  }
  void TearDown() override {
    commands::reset_quality_commands_state();
    processing::reset_processing_state();
    SurveyDbTest::TearDown();
  }
  void define(const std::string& name, const std::string& count) {
    prompt_->queue_input(name);
    prompt_->queue_input(count);
    menu_time_windows(1);
  }
  std::vector<processing::TimeWindowSet> editor;
  std::vector<bool> edit_mode;
  bool store = true;
};

TEST_F(WindowSetMenuTest, CountsAndRefusals) {
  struct Case {
    const char* count;
    int32_t windows;  // 0: refused
  };
  const Case cases[] = {{"1", 0},   {"x", 0},  {"2.6", 3},    {"2.5", 2}, {"3.5", 4},
                        {"64", 64}, {"65", 0}, {"100000", 0}, {"-4", 0},  {"0.5", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    prompt_->clear();
    editor.clear();
    define("New set", c.count);
    if (c.windows == 0) {
      EXPECT_EQ(prompt_->texts().back(), "The specified value is not valid");
      EXPECT_TRUE(editor.empty());
      continue;
    }
    ASSERT_EQ(editor.size(), 1u);
    const processing::TimeWindowSet& s = editor[0];
    EXPECT_EQ(s.NumWindows, c.windows);
    EXPECT_EQ(s.Windows, std::vector<float>(static_cast<size_t>(c.windows), 40.0f));
    EXPECT_EQ(s.Widths, std::vector<float>(static_cast<size_t>(c.windows), 0.0f));
    EXPECT_EQ(processing::processing_state().new_set_name, "New set");
    EXPECT_FALSE(edit_mode[0]);
  }
}

TEST_F(WindowSetMenuTest, NameLookupAndSilentCancels) {
  prompt_->queue_input("O'Brien");
  menu_time_windows(1);
  EXPECT_EQ(prompt_->texts().back(), "That name is already defined");
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT ID FROM [Output Time Windows] WHERE Name = 'O''Brien'");
  // The quote is matched exactly: a name that only looks alike is free.
  define("O''Brien", "3");
  EXPECT_EQ(editor.size(), 1u);

  prompt_->clear();
  prompt_->queue_input("");
  menu_time_windows(1);
  prompt_->queue_input(std::nullopt);
  menu_time_windows(1);
  define("Another", "");
  EXPECT_EQ(editor.size(), 1u);
  // Only the name and count questions were asked; no message was shown.
  for (const auto& r : prompt_->shown())
    EXPECT_EQ(r.kind, kestrine::prompt::PromptRecord::Kind::Input);
}

TEST_F(WindowSetMenuTest, EditorLeftWithoutStoringKeepsTheCurrentSet) {
  store = false;
  define("Unsaved", "4");
  ASSERT_EQ(editor.size(), 1u);
  const processing::TimeWindowSet& now = processing::current_window_set();
  EXPECT_EQ(now.Name, "Before");
  EXPECT_EQ(now.NumWindows, 2);
  EXPECT_EQ(now.Windows, (std::vector<float>{50, 70}));
  // Edit mode lists the stored sets.
  menu_time_windows(0);
  EXPECT_TRUE(edit_mode.back());
}

TEST_F(WindowSetMenuTest, WithoutTheEditorTheUserIsToldAndTheCurrentSetStays) {
  commands::quality_commands_state().services.show_time_channels = nullptr;
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  define("Unsaved", "4");
  EXPECT_EQ(prompt_->texts().back(), "The window-set editor is not installed");
  const processing::TimeWindowSet& now = processing::current_window_set();
  EXPECT_EQ(now.Name, "Before");
  EXPECT_EQ(now.ID, 3);
  EXPECT_EQ(now.Windows, (std::vector<float>{50, 70}));
}

}  // namespace
}  // namespace orvex::mainwin
