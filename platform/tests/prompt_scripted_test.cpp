#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using namespace kestrine::prompt;

namespace {

// Installs a fresh scripted prompt for one test and puts the previous one back.
class PromptScripted : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = install_prompt(script_); }
  void TearDown() override { install_prompt(previous_); }
  std::shared_ptr<ScriptedPrompt> script_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
  std::shared_ptr<Prompt> previous_;
};

TEST_F(PromptScripted, RecordsTextsAndGivesQueuedAnswersInOrder) {
  script_->queue_answer(Answer::No);
  script_->queue_answer(Answer::Cancel);
  script_->queue_input(std::string("line 7"));
  script_->queue_input(std::nullopt);

  EXPECT_FALSE(ask_yes_no("Delete the node?", "Survey"));
  EXPECT_EQ(message_box("Save first?", "", Buttons::YesNoCancel), Answer::Cancel);
  EXPECT_EQ(input_box("Line name", "Import", "line 1"), std::optional<std::string>("line 7"));
  EXPECT_EQ(input_box("Line name", "Import", "line 1"), std::nullopt);

  ASSERT_EQ(script_->shown().size(), 4u);
  EXPECT_EQ(script_->texts(), (std::vector<std::string>{"Delete the node?", "Save first?",
                                                        "Line name", "Line name"}));
  const PromptRecord& q = script_->shown()[0];
  EXPECT_EQ(q.title, "Survey");
  EXPECT_EQ(q.buttons, Buttons::YesNo);
  EXPECT_EQ(q.icon, Icon::Question);
  EXPECT_EQ(q.answer, Answer::No);
  EXPECT_EQ(script_->shown()[2].kind, PromptRecord::Kind::Input);
  EXPECT_EQ(script_->shown()[2].default_value, "line 1");
  EXPECT_EQ(script_->unused_answers(), 0u);
}

TEST(PromptQuiet, UnansweredBoxesTakeTheFirstButtonAndTheOfferedText) {
  auto before = install_prompt(std::make_shared<ScriptedPrompt>());
  struct Case {
    Buttons buttons;
    Answer expected;
  };
  for (const Case& c :
       {Case{Buttons::Ok, Answer::Ok}, Case{Buttons::OkCancel, Answer::Ok},
        Case{Buttons::AbortRetryIgnore, Answer::Abort}, Case{Buttons::YesNoCancel, Answer::Yes},
        Case{Buttons::YesNo, Answer::Yes}, Case{Buttons::RetryCancel, Answer::Retry}}) {
    EXPECT_EQ(message_box("x", "", c.buttons), c.expected);
  }
  EXPECT_EQ(input_box("Name", "", "default"), std::optional<std::string>("default"));
  install_prompt(before);
}

TEST_F(PromptScripted, StrictModeRefusesAnUnscriptedQuestionEvenWhenTheCallerSwallowsIt) {
  // A plain notice needs no answer.
  EXPECT_EQ(message_box("Import finished."), Answer::Ok);
  EXPECT_TRUE(script_->unscripted().empty());

  struct Case {
    Buttons buttons;
  };
  for (const Case& c : {Case{Buttons::YesNo}, Case{Buttons::OkCancel}, Case{Buttons::RetryCancel}})
    EXPECT_THROW(message_box("Overwrite?", "", c.buttons), UnscriptedQuestion);
  EXPECT_THROW(input_box("Line name", "", "L1"), UnscriptedQuestion);
  // Code that catches every exception still leaves the question on the list.
  try {
    ask_yes_no("Delete the line?");
  } catch (const std::exception&) {
    // Swallowed on purpose, as such code would.
  }
  ASSERT_EQ(script_->unscripted().size(), 5u);
  EXPECT_EQ(script_->unscripted()[3].kind, PromptRecord::Kind::Input);
  EXPECT_EQ(script_->unscripted()[4].text, "Delete the line?");

  script_->clear();
  script_->queue_answer(Answer::Cancel);
  EXPECT_EQ(message_box("Overwrite?", "", Buttons::OkCancel), Answer::Cancel);
  EXPECT_TRUE(script_->unscripted().empty());
}

TEST_F(PromptScripted, AnAnswerTheBoxDoesNotOfferIsAScriptError) {
  script_->queue_answer(Answer::Yes);
  EXPECT_THROW(message_box("Done.", "", Buttons::Ok), std::logic_error);
}

TEST(PromptInstall, EmptyPointerRestoresTheSilentDefaultAndEchoWritesTexts) {
  std::ostringstream log;
  auto echo = std::make_shared<ScriptedPrompt>(&log);
  auto before = install_prompt(echo);
  message_box("first");
  input_box("second");
  EXPECT_EQ(log.str(), "first\nsecond\n");
  EXPECT_EQ(&current_prompt(), echo.get());

  install_prompt(nullptr);
  EXPECT_NE(&current_prompt(), echo.get());
  EXPECT_EQ(message_box("batch", "", Buttons::OkCancel), Answer::Ok);
  install_prompt(before);
}

}  // namespace

namespace {

TEST_F(PromptScripted, BeepsAreCountedApartFromTheTextsUntilCleared) {
  beep();
  beep();
  EXPECT_EQ(script_->beeps(), 2);
  EXPECT_TRUE(script_->shown().empty());
  script_->clear();
  EXPECT_EQ(script_->beeps(), 0);
}

}  // namespace
