// The windowed desktop services: Qt file dialogs and the metrics of the primary
// screen. Install them once the QApplication exists.
#pragma once

#include "desktop/desktop.h"

namespace kestrine::desktop {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(const FileDialogRequest& request) override;
};

// Falls back to the standard values for whatever Qt cannot tell (no application, no
// screen).
class QtScreen : public Screen {
 public:
  ScreenInfo info() override;
};

}  // namespace kestrine::desktop
