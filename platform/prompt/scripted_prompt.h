// A prompt without a window: it records every text it is asked to show and answers
// from queues filled beforehand. Tests script dialogs with it; batch runs use it with
// empty queues, which take the first button and the offered default text.
#pragma once

#include "prompt/prompt.h"

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::prompt {

struct PromptRecord {
  enum class Kind { Message, Input };
  Kind kind = Kind::Message;
  std::string text;
  std::string title;
  Buttons buttons = Buttons::Ok;       // message boxes
  Icon icon = Icon::None;              // message boxes
  std::string default_value;           // input boxes
  Answer answer = Answer::Ok;          // what the message box returned
  std::optional<std::string> entered;  // what the input box returned
};

class ScriptedPrompt : public Prompt {
 public:
  // With an echo stream, every shown text is also written there (batch runs log them).
  explicit ScriptedPrompt(std::ostream* echo = nullptr) : echo_(echo) {}

  // The next message box returns this answer; it must be one its buttons offer,
  // otherwise the message box throws std::logic_error (a wrong script).
  void queue_answer(Answer answer) { answers_.push_back(answer); }
  // The next input box returns this entry; no value stands for Cancel.
  void queue_input(std::optional<std::string> entry) { inputs_.push_back(std::move(entry)); }

  const std::vector<PromptRecord>& shown() const { return shown_; }
  // The texts shown so far, in order.
  std::vector<std::string> texts() const;
  std::size_t unused_answers() const { return answers_.size() + inputs_.size(); }
  void clear();

  Answer message_box(std::string_view text, std::string_view title, Buttons buttons,
                     Icon icon) override;
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override;

 private:
  std::ostream* echo_;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::vector<PromptRecord> shown_;
};

}  // namespace kestrine::prompt
