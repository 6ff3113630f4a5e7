// A prompt without a window: it records every text it is asked to show and answers
// from queues filled beforehand. Tests script dialogs with it in strict mode, where a
// question nobody scripted is an error; batch runs use the quiet mode with empty queues,
// which take the first button and the offered default text.
#pragma once

#include "prompt/prompt.h"

#include <deque>
#include <iosfwd>
#include <optional>
#include <stdexcept>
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

// A question reached a strict scripted prompt with no answer queued for it.
class UnscriptedQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedPrompt : public Prompt {
 public:
  // Quiet: an unanswered question takes the first button or the offered text.
  // Strict: a message box offering a choice (any set but OK alone) or an input box with
  // nothing queued is kept in unscripted() and throws UnscriptedQuestion. The list
  // catches the questions whose exception the code under test swallowed, so a test
  // fixture checks that it is empty at the end.
  enum class Mode { Quiet, Strict };

  // With an echo stream, every shown text is also written there (batch runs log them).
  explicit ScriptedPrompt(std::ostream* echo = nullptr, Mode mode = Mode::Quiet)
      : echo_(echo), mode_(mode) {}
  explicit ScriptedPrompt(Mode mode) : mode_(mode) {}

  // The next message box returns this answer; it must be one its buttons offer,
  // otherwise the message box throws std::logic_error (a wrong script).
  void queue_answer(Answer answer) { answers_.push_back(answer); }
  // The next input box returns this entry; no value stands for Cancel.
  void queue_input(std::optional<std::string> entry) { inputs_.push_back(std::move(entry)); }

  const std::vector<PromptRecord>& shown() const { return shown_; }
  // The texts shown so far, in order.
  std::vector<std::string> texts() const;
  std::size_t unused_answers() const { return answers_.size() + inputs_.size(); }
  // Strict mode: the questions that found no queued answer.
  const std::vector<PromptRecord>& unscripted() const { return unscripted_; }
  // How many beeps were asked for since the last clear().
  int beeps() const { return beeps_; }
  void clear();

  Answer message_box(std::string_view text, std::string_view title, Buttons buttons,
                     Icon icon) override;
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override;
  void beep() override { ++beeps_; }

 private:
  // Records the question as unanswered and throws, in strict mode.
  void unanswered(const PromptRecord& record);

  std::ostream* echo_ = nullptr;
  Mode mode_ = Mode::Quiet;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::vector<PromptRecord> shown_;
  std::vector<PromptRecord> unscripted_;
  int beeps_ = 0;
};

}  // namespace kestrine::prompt
