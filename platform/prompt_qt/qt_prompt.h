// The prompt of the windowed program: Qt message and input dialogs, modal to the
// active window. Install it once the QApplication exists.
#pragma once

#include "prompt/prompt.h"

namespace kestrine::prompt {

class QtPrompt : public Prompt {
 public:
  Answer message_box(std::string_view text, std::string_view title, Buttons buttons,
                     Icon icon) override;
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override;
  void beep() override;
};

}  // namespace kestrine::prompt
