// Choosing a colour-table file for the viewer's user colour table, and the colour bar that
// shows a table on the colour-table strip.
#pragma once

#include "qelmath_calls/colour_palette.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// The strip's picture of a table: drawn at `size` (the picture's own size, pixels), with
// the tool tip that names the table's file.
struct ColourBar {
  QSize size;
  QImage image;
  QString tool_tip;
};

// Clears the bar to white and names the file in its tool tip ("Colour table: " and the
// file name, just "Colour table: " for no file); then draws the table's colours (its
// first `table.count`) as equal slices from left to right, each component x 255 rounded
// with halves to even.
void draw_colour_bar(const std::string& path, const kestrine::qelmath::ColourTable& table,
                     ColourBar& bar);

inline constexpr const char* colour_table_dialog_title = "Select Colour Table File";
inline constexpr const char* colour_table_dialog_filter =
    "Colour Table Files (*.tbl;*.lut:*.zon;*.awc;*.csv)|*.tbl;*.lut;*.zon;*.awc;*.csv|"
    "All files (*.*)|*.*";

// With use_given_name 0 asks for the file (proposing the start folder with the current
// file's name, or the current file itself when there is no start folder), else takes
// given_name. Cancel: status -1, nothing else changed. Otherwise reads the file into
// `table` (status the reader's; current_file = the file on 0), copies current_file into
// the viewer-wide colour-table folder when that holds no file of its name (a copy that
// fails is noted in the debug log and changes nothing else) and draws the bar for
// current_file. The current folder on entry is current again on every way out.
void select_colour_table_file(int32_t use_given_name, const std::string& given_name,
                              std::string& current_file, const std::string& start_folder,
                              kestrine::qelmath::ColourTable& table, ColourBar& colour_bar,
                              int32_t& status);

}  // namespace qelgrid::viewer
