// The prompt of a run nobody attends (the command line's keyword pairs): every message
// goes to the error stream and the debug log, and a question takes its first button
// (or the offered text), which is logged. Installed for as long as the object lives.
#pragma once

#include "prompt/prompt.h"

#include <memory>

namespace orvex::mainwin {

class UnattendedPrompt {
 public:
  UnattendedPrompt();
  // The prompt that was installed comes back, unless the run ends the program.
  ~UnattendedPrompt();
  UnattendedPrompt(const UnattendedPrompt&) = delete;
  UnattendedPrompt& operator=(const UnattendedPrompt&) = delete;

  // The program ends after the run: its exit asks nobody either.
  void keep_for_exit() { previous_.reset(); }

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_;
};

}  // namespace orvex::mainwin
