// The windowed desktop services: Qt file dialogs, the Qt colour dialog and the metrics
// of the primary screen. Install them once the QApplication exists.
#pragma once

#include "desktop/desktop.h"

namespace kestrine::desktop {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(const FileDialogRequest& request) override;
};

// QColorDialog's custom colours are shared by the whole application; each call sets
// them from the caller's and hands them back afterwards.
class QtColourChooser : public ColourChooser {
 public:
  std::optional<uint32_t> choose(uint32_t initial, CustomColours& custom) override;
};

// Falls back to the standard values for whatever Qt cannot tell (no application, no
// screen).
class QtScreen : public Screen {
 public:
  ScreenInfo info() override;
};

}  // namespace kestrine::desktop
