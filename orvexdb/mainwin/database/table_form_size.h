// The table viewer's window size: kept in the settings as "TableFormSize" (width and
// height in twips joined by ";"), never smaller than the window's design size, and the
// places of its grid and buttons for a given size.
#pragma once

#include "mainwin/dialogs/point_transform_dialog.h"

#include <optional>
#include <string>

namespace orvex::mainwin {

using geometry::TwipsSize;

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

// Rectangles in twips inside the window.
struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const TwipsRect&) const = default;
};

struct TableFormLayout {
  TwipsRect grid;
  // Top of the navigation bar and of both buttons.
  double buttons_top = 0;
  double allow_edit_left = 0;
  double done_left = 0;
  bool operator==(const TableFormLayout&) const = default;
};

TableFormLayout table_form_layout(TwipsSize size);

}  // namespace orvex::mainwin
