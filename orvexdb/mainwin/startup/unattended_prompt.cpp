#include "mainwin/startup/unattended_prompt.h"

#include "debuglog/debug_log.h"
#include "prompt/scripted_prompt.h"

#include <iostream>
#include <optional>
#include <string>

namespace orvex::mainwin {

using kestrine::debuglog::write_debug_log;

namespace {

const char* answer_name(kestrine::prompt::Answer answer) {
  using kestrine::prompt::Answer;
  switch (answer) {
    case Answer::Ok:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Abort:
      return "Abort";
    case Answer::Retry:
      return "Retry";
    case Answer::Ignore:
      return "Ignore";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
  }
  return "?";
}

// Nobody answers an unattended run: every text goes to the error stream and the debug
// log, and a question takes its first button (or the offered text), which is logged.
class LoggedQuietPrompt : public kestrine::prompt::Prompt {
 public:
  kestrine::prompt::Answer message_box(std::string_view text, std::string_view title,
                                       kestrine::prompt::Buttons buttons,
                                       kestrine::prompt::Icon icon) override {
    write_debug_log(1, "Batch message: " + std::string(text));
    const kestrine::prompt::Answer answer = quiet_.message_box(text, title, buttons, icon);
    if (buttons != kestrine::prompt::Buttons::Ok)
      write_debug_log(1, std::string("Batch answer: ") + answer_name(answer));
    return answer;
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    write_debug_log(1, "Batch question: " + std::string(text));
    std::optional<std::string> entered = quiet_.input_box(text, title, default_value);
    write_debug_log(1, "Batch answer: " + entered.value_or("(cancelled)"));
    return entered;
  }

 private:
  kestrine::prompt::ScriptedPrompt quiet_{&std::cerr};
};

}  // namespace

UnattendedPrompt::UnattendedPrompt()
    : previous_(kestrine::prompt::install_prompt(std::make_shared<LoggedQuietPrompt>())) {}

UnattendedPrompt::~UnattendedPrompt() {
  if (previous_) kestrine::prompt::install_prompt(previous_);
}

}  // namespace orvex::mainwin
