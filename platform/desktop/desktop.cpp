#include "desktop/desktop.h"

#include <cmath>

namespace kestrine::desktop {

namespace {

// Without a display nobody can choose a file: every dialog is cancelled.
class NoFileDialogs : public FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(const FileDialogRequest&) override {
    return std::nullopt;
  }
};

// Nor a colour: the chooser is cancelled.
class NoColourChooser : public ColourChooser {
 public:
  std::optional<uint32_t> choose(uint32_t, CustomColours&) override { return std::nullopt; }
};

class StandardScreen : public Screen {
 public:
  ScreenInfo info() override { return {}; }
};

std::shared_ptr<FileDialogs>& dialogs() {
  static std::shared_ptr<FileDialogs> d = std::make_shared<NoFileDialogs>();
  return d;
}

std::shared_ptr<ColourChooser>& chooser() {
  static std::shared_ptr<ColourChooser> c = std::make_shared<NoColourChooser>();
  return c;
}

double usable_dpi(double dpi) { return dpi > 0 ? dpi : 96.0; }

std::shared_ptr<Screen>& screen() {
  static std::shared_ptr<Screen> s = std::make_shared<StandardScreen>();
  return s;
}

}  // namespace

FileDialogs& current_file_dialogs() { return *dialogs(); }
ColourChooser& current_colour_chooser() { return *chooser(); }
Screen& current_screen() { return *screen(); }

std::shared_ptr<FileDialogs> install_file_dialogs(std::shared_ptr<FileDialogs> d) {
  auto previous = dialogs();
  dialogs() = d ? std::move(d) : std::make_shared<NoFileDialogs>();
  return previous;
}

std::shared_ptr<ColourChooser> install_colour_chooser(std::shared_ptr<ColourChooser> c) {
  auto previous = chooser();
  chooser() = c ? std::move(c) : std::make_shared<NoColourChooser>();
  return previous;
}

std::shared_ptr<Screen> install_screen(std::shared_ptr<Screen> s) {
  auto previous = screen();
  screen() = s ? std::move(s) : std::make_shared<StandardScreen>();
  return previous;
}

constexpr double twips_per_inch = 1440.0;

double twips_per_pixel(double dpi) { return twips_per_inch / usable_dpi(dpi); }

int twips_to_pixels(double twips, double dpi) {
  return static_cast<int>(std::lround(twips * usable_dpi(dpi) / twips_per_inch));
}

double pixels_to_twips(double pixels, double dpi) {
  return pixels * twips_per_inch / usable_dpi(dpi);
}

}  // namespace kestrine::desktop
