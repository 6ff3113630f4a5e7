#include "prompt/scripted_prompt.h"

#include <ostream>
#include <stdexcept>

namespace kestrine::prompt {

std::vector<std::string> ScriptedPrompt::texts() const {
  std::vector<std::string> out;
  out.reserve(shown_.size());
  for (const auto& r : shown_) out.push_back(r.text);
  return out;
}

void ScriptedPrompt::clear() {
  answers_.clear();
  inputs_.clear();
  shown_.clear();
  unscripted_.clear();
  beeps_ = 0;
}

void ScriptedPrompt::unanswered(const PromptRecord& record) {
  if (mode_ != Mode::Strict) return;
  unscripted_.push_back(record);
  throw UnscriptedQuestion("no scripted answer for: " + record.text);
}

Answer ScriptedPrompt::message_box(std::string_view text, std::string_view title, Buttons buttons,
                                   Icon icon) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Message;
  r.text = std::string(text);
  r.title = std::string(title);
  r.buttons = buttons;
  r.icon = icon;
  r.answer = first_answer(buttons);
  const bool scripted = !answers_.empty();
  if (scripted) {
    const Answer a = answers_.front();
    answers_.pop_front();
    if (!offers(buttons, a))
      throw std::logic_error("scripted answer not offered by the message box: " + r.text);
    r.answer = a;
  }
  if (echo_) *echo_ << r.text << '\n';
  shown_.push_back(r);
  if (!scripted && buttons != Buttons::Ok) unanswered(r);
  return r.answer;
}

std::optional<std::string> ScriptedPrompt::input_box(std::string_view text, std::string_view title,
                                                     std::string_view default_value) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Input;
  r.text = std::string(text);
  r.title = std::string(title);
  r.default_value = std::string(default_value);
  r.entered = r.default_value;
  const bool scripted = !inputs_.empty();
  if (scripted) {
    r.entered = inputs_.front();
    inputs_.pop_front();
  }
  if (echo_) *echo_ << r.text << '\n';
  shown_.push_back(r);
  if (!scripted) unanswered(r);
  return r.entered;
}

}  // namespace kestrine::prompt
