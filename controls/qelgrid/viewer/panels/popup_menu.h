// The viewer's popup menu (mnuPopup, opened by the toolbar's menu button): Save Grid with
// its formats, the histogram items, the display style and its toggles, Copy and Image
// Details. Each item runs the viewer's handler of its name.
#pragma once

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace qelgrid::viewer {

class GridViewer;

struct PopupMenu {
  QMenu* mnuPopup = nullptr;
  QMenu* mnuPopupSave = nullptr;
  QMenu* mnuPopupHistogram = nullptr;
  QAction* menu_apply_histogram = nullptr;
  // 0 "Read Histogram", 1 "Save Histogram", 2 "Define Histogram".
  std::array<QAction*, 3> mnuHistogram{};
  QMenu* mnuPopupColourMap = nullptr;
  QAction* menu_sun_illuminated = nullptr;
  QAction* menu_invert_colour = nullptr;
  // By ImageColourStyles value: "Greyscale" ... "User defined".
  std::array<QAction*, 5> mnuColourMap{};
  QAction* menu_copy_image = nullptr;
  QAction* menu_display_image_details = nullptr;
};

// The menu, owned by parent; its actions and submenus carry these names as object names
// (a member i of an array as "<name>_<i>").
PopupMenu build_popup_menu(GridViewer& viewer, QWidget* parent);

}  // namespace qelgrid::viewer
