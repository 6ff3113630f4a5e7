// The windowed desktop services: Qt file dialogs, the Qt colour dialog and the metrics
// of the primary screen. Install them once the QApplication exists.
#pragma once

#include "desktop/desktop.h"

class QFileDialog;
class QFileSystemModel;

namespace kestrine::desktop {

// Makes a Qt file dialog open no file it lists: the program's own dialog (never the
// desktop's), icons and types from the names alone, and a database's side files left out
// of the list. Closing any descriptor of a file drops every lock the process holds on
// it, the database engine's own among them; every file dialog of the program is set up
// this way.
void keep_database_side_files_closed(QFileDialog& dialog);
// The same for a model that lists a folder (a window's folder tree): it gathers every
// file's icon and type, even where it shows only folders.
void keep_database_side_files_closed(QFileSystemModel& model);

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
