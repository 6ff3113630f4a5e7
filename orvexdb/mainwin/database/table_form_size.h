// The table viewer's window size: kept in the settings as "TableFormSize" (width and
// height in twips joined by ";"), never smaller than the window's design size, and the
// places of its grid and buttons for a given size.
#pragma once

#include "mainwin/dialogs/point_transform_dialog.h"

#include "desktop/desktop.h"

#include <optional>
#include <string>

namespace orvex::mainwin {

using mainwin::TwipsSize;

// The window as designed; it never becomes smaller.
inline constexpr TwipsSize table_form_design_size{11430, 5130};

// The stored size to open at: only one wider and higher than `design`, else nothing.
std::optional<TwipsSize> stored_table_form_size(TwipsSize design);
// The stored text for a size: "w;h", each as a single-precision number in the C locale.
std::string table_form_size_text(TwipsSize size);
// Writes the size to the settings (the Done button does; closing otherwise does not).
void save_table_form_size(TwipsSize size);

// The size to spring back to when `size` is below the minimum in either direction.
std::optional<TwipsSize> table_form_spring_back(TwipsSize size, TwipsSize minimum);

// Places in whole twips inside the window.
struct TableFormLayout {
  kestrine::desktop::TwipsRect grid;
  // Top of the navigation bar and of both buttons.
  int buttons_top = 0;
  int allow_edit_left = 0;
  int done_left = 0;
  bool operator==(const TableFormLayout&) const = default;
};

// The layout for a window of that size (taken to the nearest twip).
TableFormLayout table_form_layout(TwipsSize size);

}  // namespace orvex::mainwin
