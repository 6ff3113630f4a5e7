// The prompt and file dialogs of a fuzz target: they show nothing and keep nothing (a
// recording double would grow with every input of a long run). The prompt takes the
// first button and any offered text, as an unattended run does; the file dialogs choose
// the file the target names. Header only: the targets that use it link the platform.
#pragma once

#include "desktop/desktop.h"
#include "prompt/prompt.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::fuzz {

// With KESTRINE_FUZZ_SHOW set in the environment it writes what it would show to the
// error stream, to see what a seed or a finding meets.
class SilentPrompt : public prompt::Prompt {
 public:
  prompt::Answer message_box(std::string_view text, std::string_view, prompt::Buttons buttons,
                             prompt::Icon) override {
    if (show_) std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
    return prompt::first_answer(buttons);
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view,
                                       std::string_view default_value) override {
    if (show_) std::fprintf(stderr, "input: %.*s\n", static_cast<int>(text.size()), text.data());
    return std::string(default_value);
  }

 private:
  bool show_ = std::getenv("KESTRINE_FUZZ_SHOW") != nullptr;
};

// Installs the silent prompt once per process.
inline void install_silent_prompt() {
  static const bool installed = [] {
    prompt::install_prompt(std::make_shared<SilentPrompt>());
    return true;
  }();
  (void)installed;
}

// Every open or save dialog chooses `chosen`; empty: the user cancels.
class ChosenFileDialogs : public desktop::FileDialogs {
 public:
  std::string chosen;
  std::optional<std::vector<std::string>> run(const desktop::FileDialogRequest&) override {
    if (chosen.empty()) return std::nullopt;
    return std::vector<std::string>{chosen};
  }
};

// The file dialogs of the process, installed at the first call.
inline ChosenFileDialogs& chosen_file_dialogs() {
  static const std::shared_ptr<ChosenFileDialogs> dialogs = [] {
    auto d = std::make_shared<ChosenFileDialogs>();
    desktop::install_file_dialogs(d);
    return d;
  }();
  return *dialogs;
}

}  // namespace kestrine::fuzz
