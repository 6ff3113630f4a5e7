// The popup menu's items besides Save Grid: the histogram items, the display style and its
// toggles, Copy. The items change the members directly (no property-change notice) and
// draw the grid again only when one is shown and the value changed.
#include "qelgrid/viewer/grid_viewer.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolBar>

namespace qelgrid::viewer {

void GridViewer::show_popup_menu() {
  QWidget* anchor = Toolbar_Fennick->widgetForAction(
      Toolbar_Fennick->findChild<QAction*>(QStringLiteral("menu")));
  const QPoint at = anchor ? anchor->mapToGlobal(QPoint(anchor->width(), 0)) : QCursor::pos();
  // Shown without a loop of its own: the item chosen runs its handler afterwards.
  panels_.popup.mnuPopup->popup(at);
}

void GridViewer::sync_menu_checks() {
  if (!panels_.popup.mnuPopup) return;
  const MenuChecks& c = properties_.menu_checks();
  panels_.popup.menu_apply_histogram->setChecked(c.menu_apply_histogram);
  panels_.popup.menu_sun_illuminated->setChecked(c.menu_sun_illuminated);
  panels_.popup.menu_invert_colour->setChecked(c.menu_invert_colour);
  for (size_t i = 0; i < panels_.popup.mnuColourMap.size(); ++i)
    panels_.popup.mnuColourMap[i]->setChecked(c.mnuColourMap[i]);
}

void GridViewer::menu_apply_histogram_Click() {
  const bool before = HistogramEqualise();
  properties_.menu_set_histogram_equalise(!properties_.menu_checks().menu_apply_histogram);
  sync_menu_checks();
  if (HistogramEqualise() != before) rerender_shown_grid();
}

void GridViewer::menu_sun_illuminated_Click() {
  const bool before = SunIlluminated();
  properties_.menu_set_sun_illuminated(!properties_.menu_checks().menu_sun_illuminated);
  sync_menu_checks();
  if (SunIlluminated() != before) rerender_shown_grid();
}

void GridViewer::menu_invert_colour_Click() {
  const bool before = InvertColour();
  properties_.menu_set_invert_colour(!properties_.menu_checks().menu_invert_colour);
  sync_menu_checks();
  if (InvertColour() != before) rerender_shown_grid();
}

void GridViewer::mnuHistogram_Click(int16_t index) {
  switch (index) {
    case 0: {
      int32_t ierr = -1;
      ReadHistogram(ierr);
      if (ierr == 0) rerender_shown_grid();
      break;
    }
    case 1:
      SaveHistogram();
      Frame_colour_table->hide();
      close_profile_view();
      break;
    case 2:
      open_histogram_panel();
      break;
    default:
      break;
  }
}

void GridViewer::mnuColourMap_Click(int16_t index) {
  if (index < 0 || index >= colour_style_count) return;
  const auto style = static_cast<ImageColourStyles>(index);
  if (ColourMap() == style && style != UserDefined) {
    Frame_colour_table->hide();
    sync_menu_checks();
    return;
  }
  if (style == UserDefined) {
    Frame_details->hide();
    Frame_histogram->hide();
    Frame_colour_table->show();
    Frame_colour_table->raise();
  } else {
    Frame_colour_table->hide();
  }
  close_profile_view();
  properties_.menu_set_colour_map(style);
  // "User defined" waits for a table picked or cleared on the strip.
  if (style != UserDefined) rerender_shown_grid();
  sync_menu_checks();
}

// No action is bound to Copy.
void GridViewer::menu_copy_image_Click() {}

}  // namespace qelgrid::viewer
