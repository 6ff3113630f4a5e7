// The program-wide prompt layer: every message box, input box and yes/no question of
// the program goes through the one installed implementation, so that tests and batch
// runs can script the answers and the GUI can show real dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrine::prompt {

// The button sets a message box can offer.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class Icon { None, Critical, Question, Exclamation, Information };

// The button the user pressed.
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// True when the set offers that answer.
bool offers(Buttons buttons, Answer answer);

// The answer of the first button of a set: what a batch run takes when nobody answers.
Answer first_answer(Buttons buttons);

class Prompt {
 public:
  virtual ~Prompt() = default;

  // An empty title means the program's own name.
  virtual Answer message_box(std::string_view text, std::string_view title, Buttons buttons,
                             Icon icon) = 0;

  // The text entered, or no value when the user cancelled.
  virtual std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                               std::string_view default_value) = 0;

  // The short warning sound of an entry the program refuses; silent unless a window
  // system is there to sound it.
  virtual void beep() {}
};

// The implementation in use. Until one is installed this is a scripted prompt without
// answers, so code run without a window never blocks.
Prompt& current_prompt();

// Installs an implementation and returns the one it replaces; an empty pointer puts the
// silent scripted default back.
std::shared_ptr<Prompt> install_prompt(std::shared_ptr<Prompt> prompt);

// Short forms through the current implementation.
Answer message_box(std::string_view text, std::string_view title = {},
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
std::optional<std::string> input_box(std::string_view text, std::string_view title = {},
                                     std::string_view default_value = {});
bool ask_yes_no(std::string_view text, std::string_view title = {});
void beep();

}  // namespace kestrine::prompt
