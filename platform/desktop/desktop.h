// The desktop services the program asks of its windowing system: the common file
// dialogs, the colour chooser and the screen's metrics. The program's code builds plain requests
// and reads plain answers; the installed implementation shows the real dialogs (Qt) or, without a
// display, cancels and reports a standard screen.
#pragma once

#include <array>
#include <cstdint>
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

// Colours are 0x00BBGGRR, as the program stores them.
using CustomColours = std::array<uint32_t, 16>;

class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  // Opens the chooser on `initial` (fully open, solid colours only). The chosen colour,
  // or nothing when the user cancelled; `custom` comes back as the user left the custom
  // colours, so the caller can keep them for the next call.
  virtual std::optional<uint32_t> choose(uint32_t initial, CustomColours& custom) = 0;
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
ColourChooser& current_colour_chooser();
Screen& current_screen();
// Install the windowed implementations; null puts the display-less defaults back.
std::shared_ptr<FileDialogs> install_file_dialogs(std::shared_ptr<FileDialogs> dialogs);
std::shared_ptr<ColourChooser> install_colour_chooser(std::shared_ptr<ColourChooser> chooser);
std::shared_ptr<Screen> install_screen(std::shared_ptr<Screen> screen);

// Twips (1/1440 inch) at a logical resolution in dots per inch: the design sizes of the
// controls and windows are given in twips.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TwipsRect&) const = default;
};
// The one home of these conversions; a resolution that is not positive counts as 96 dpi.
double twips_per_pixel(double dpi);  // 15 at 96 dpi
int twips_to_pixels(double twips, double dpi);
double pixels_to_twips(double pixels, double dpi);

}  // namespace kestrine::desktop
