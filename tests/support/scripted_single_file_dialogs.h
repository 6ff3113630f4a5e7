// A file-dialog double for widget tests that choose one file at a time: it answers from
// a queue (no value: the user cancelled) and keeps every request it was shown with.
// Header only: the test programs that use it link the desktop layer.
#pragma once

#include "desktop/desktop.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::testing {

class ScriptedSingleFileDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::vector<kestrine::desktop::FileDialogRequest> requests;
  // Set: the dialog makes this folder current, as windowed dialogs may do.
  std::optional<std::filesystem::path> moves_to;

  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& r) override {
    requests.push_back(r);
    if (moves_to) std::filesystem::current_path(*moves_to);
    auto a = answers.front();
    answers.pop_front();
    if (!a) return std::nullopt;
    return std::vector<std::string>{*a};
  }
};

}  // namespace kestrine::testing
