// A file-dialog double for tests: it answers from a queue (no value: the user
// cancelled) and keeps every request it was shown with. Header only: the test programs
// that use it link the desktop layer.
#pragma once

#include "desktop/desktop.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::testing {

class ScriptedFileDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::deque<std::optional<std::vector<std::string>>> answers;
  std::vector<kestrine::desktop::FileDialogRequest> requests;
  // Set: the dialog makes this folder current, as the windowed dialogs may do.
  std::optional<std::filesystem::path> moves_to;

  // Queues one chosen file, or a cancel.
  void answer(const std::optional<std::string>& path) {
    if (path)
      answers.push_back(std::vector<std::string>{*path});
    else
      answers.push_back(std::nullopt);
  }

  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& r) override {
    requests.push_back(r);
    if (moves_to) std::filesystem::current_path(*moves_to);
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace kestrine::testing
