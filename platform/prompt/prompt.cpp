#include "prompt/prompt.h"

#include "prompt/scripted_prompt.h"

#include <utility>

namespace kestrine::prompt {

namespace {

std::shared_ptr<Prompt>& installed() {
  static std::shared_ptr<Prompt> prompt = std::make_shared<ScriptedPrompt>();
  return prompt;
}

}  // namespace

bool offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::Ok:
      return answer == Answer::Ok;
    case Buttons::OkCancel:
      return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::AbortRetryIgnore:
      return answer == Answer::Abort || answer == Answer::Retry || answer == Answer::Ignore;
    case Buttons::YesNoCancel:
      return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::YesNo:
      return answer == Answer::Yes || answer == Answer::No;
    case Buttons::RetryCancel:
      return answer == Answer::Retry || answer == Answer::Cancel;
  }
  return false;
}

Answer first_answer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
      return Answer::Ok;
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo:
      return Answer::Yes;
    case Buttons::RetryCancel:
      return Answer::Retry;
  }
  return Answer::Ok;
}

Prompt& current_prompt() { return *installed(); }

std::shared_ptr<Prompt> install_prompt(std::shared_ptr<Prompt> prompt) {
  if (!prompt) prompt = std::make_shared<ScriptedPrompt>();
  return std::exchange(installed(), std::move(prompt));
}

Answer message_box(std::string_view text, std::string_view title, Buttons buttons, Icon icon) {
  return current_prompt().message_box(text, title, buttons, icon);
}

std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                     std::string_view default_value) {
  return current_prompt().input_box(text, title, default_value);
}

bool ask_yes_no(std::string_view text, std::string_view title) {
  return message_box(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

void beep() { current_prompt().beep(); }

}  // namespace kestrine::prompt
