#include "desktop/desktop.h"

namespace kestrine::desktop {

namespace {

// Without a display nobody can choose a file: every dialog is cancelled.
class NoFileDialogs : public FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(const FileDialogRequest&) override {
    return std::nullopt;
  }
};

class StandardScreen : public Screen {
 public:
  ScreenInfo info() override { return {}; }
};

std::shared_ptr<FileDialogs>& dialogs() {
  static std::shared_ptr<FileDialogs> d = std::make_shared<NoFileDialogs>();
  return d;
}

std::shared_ptr<Screen>& screen() {
  static std::shared_ptr<Screen> s = std::make_shared<StandardScreen>();
  return s;
}

}  // namespace

FileDialogs& current_file_dialogs() { return *dialogs(); }
Screen& current_screen() { return *screen(); }

std::shared_ptr<FileDialogs> install_file_dialogs(std::shared_ptr<FileDialogs> d) {
  auto previous = dialogs();
  dialogs() = d ? std::move(d) : std::make_shared<NoFileDialogs>();
  return previous;
}

std::shared_ptr<Screen> install_screen(std::shared_ptr<Screen> s) {
  auto previous = screen();
  screen() = s ? std::move(s) : std::make_shared<StandardScreen>();
  return previous;
}

}  // namespace kestrine::desktop
