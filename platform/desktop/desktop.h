// The two desktop services the program asks of its windowing system: the common file
// dialogs and the screen's metrics. The program's code builds plain requests and reads
// plain answers; the installed implementation shows the real dialogs (Qt) or, without
// a display, cancels and reports a standard screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::desktop {

struct FileFilter {
  std::string description;
  std::string pattern;  // one or more patterns separated by ";"
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::vector<FileFilter> filters;
  int selected_filter = 0;  // 0-based
  std::string folder;       // initial folder
  std::string file_name;    // preset name
  bool multiple = false;    // open dialog only
  bool path_must_exist = false;
  bool confirm_overwrite = false;  // save dialog only
  // Save dialog only: added to a chosen name without an extension before the dialog
  // asks about replacing a file, so that the question is about the file written.
  std::string default_suffix;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen files as full paths; nothing when the user cancelled or the dialog
  // failed.
  virtual std::optional<std::vector<std::string>> run(const FileDialogRequest& request) = 0;
};

// Pixel sizes of the screen and of the parts of a window.
struct ScreenInfo {
  double dpi_x = 96;
  double dpi_y = 96;
  int width = 1024;
  int height = 768;
  int caption_height = 23;
  int frame_height = 4;
  int frame_width = 4;
  int menu_height = 20;
  int vscroll_width = 17;
  int hscroll_height = 17;
};

class Screen {
 public:
  virtual ~Screen() = default;
  virtual ScreenInfo info() = 0;
};

FileDialogs& current_file_dialogs();
Screen& current_screen();
// Install the windowed implementations; null puts the display-less defaults back.
std::shared_ptr<FileDialogs> install_file_dialogs(std::shared_ptr<FileDialogs> dialogs);
std::shared_ptr<Screen> install_screen(std::shared_ptr<Screen> screen);

}  // namespace kestrine::desktop
