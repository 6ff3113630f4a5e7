#include "dao/dao_error.h"
#include "errors/error_report.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kestrine;

TEST(ErrorReport, ShowsTheDescriptionAndWhenAskedTheNumber) {
  auto script = std::make_shared<prompt::ScriptedPrompt>(prompt::ScriptedPrompt::Mode::Strict);
  auto before = prompt::install_prompt(script);
  struct Case {
    std::exception_ptr error;
    errors::ErrorBox box;
    std::string text;
  };
  const Case cases[] = {
      {std::make_exception_ptr(kestrine::dao::Error(3265, "Item not found in this collection.")),
       errors::ErrorBox().titled("Error").numbered(),
       "Lead: Item not found in this collection.\r\n3265"},
      {std::make_exception_ptr(kestrine::dao::Error(3078, "No table 'X'.")), errors::ErrorBox(),
       "Lead: No table 'X'."},
      {std::make_exception_ptr(std::runtime_error("disk full")),
       errors::ErrorBox().numbered().with_icon(prompt::Icon::Exclamation), "Lead: disk full\r\n0"},
  };
  for (const Case& c : cases) {
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      errors::show_error("Lead: ", e, c.box);
    }
    ASSERT_FALSE(script->shown().empty());
    const prompt::PromptRecord& shown = script->shown().back();
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.title, c.box.title);
    EXPECT_EQ(shown.icon, c.box.icon);
    EXPECT_EQ(shown.buttons, prompt::Buttons::Ok);
  }
  // An error text of the caller's own, with no exception behind it.
  errors::show_error("Lead: ", errors::ErrorInfo());
  EXPECT_EQ(script->shown().back().text, "Lead: ");
  EXPECT_TRUE(script->unscripted().empty());
  prompt::install_prompt(before);
}
