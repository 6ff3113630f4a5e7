// What the panels over the picture and the popup menu keep of one viewer: the panels'
// controls, the menu, the projection dialogs the details panel opens, the colour bar of
// the colour-table strip and the sun values as the details panel found them.
#pragma once

#include "qelgrid/viewer/histogram/colour_table_selection.h"
#include "qelgrid/viewer/panels/popup_menu.h"
#include "qelgrid/viewer/panels/viewer_panels.h"

#include <array>
#include <cstdint>
#include <functional>

namespace qelgrid::viewer {

// The projection dialogs the details panel opens, modally; each returns its cancel flag
// (0: chosen). Tests set their own.
struct PanelDialogs {
  std::function<int16_t()> epsg_codes;
  std::function<int16_t()> mapinfo_projection;
};

struct PanelSection {
  ViewerPanels widgets;
  PopupMenu popup;
  PanelDialogs dialogs;
  ColourBar colour_bar;
  // The sun values as the details panel found them when it opened.
  std::array<float, 3> sun_values_at_open{};
};

}  // namespace qelgrid::viewer
