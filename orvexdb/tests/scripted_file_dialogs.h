// A file-dialog double for program tests: it answers from a queue and keeps every
// request it was shown with.
#pragma once

#include "desktop/desktop.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::util::testing {

class ScriptedDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::deque<std::optional<std::vector<std::string>>> answers;
  std::vector<kestrine::desktop::FileDialogRequest> requests;
  // Set: the dialog makes this folder current, as the windowed dialogs may do.
  std::optional<std::filesystem::path> moves_to;

  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& r) override {
    requests.push_back(r);
    if (moves_to) std::filesystem::current_path(*moves_to);
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace orvex::util::testing
