#include "qelgrid/viewer/panels/popup_menu.h"

#include "qelgrid/export/save_grid_menu.h"
#include "qelgrid/viewer/grid_viewer.h"

#include <QAction>
#include <QMenu>

namespace qelgrid::viewer {

namespace {

constexpr std::array<const char*, 5> kStyleCaptions{"Greyscale", "Rainbow", "Seismic", "Elevation",
                                                    "User defined"};
constexpr std::array<const char*, 3> kHistogramCaptions{"Read Histogram", "Save Histogram",
                                                        "Define Histogram"};

template <class Handler>
QAction* item(QMenu* menu, const QString& name, const char* caption, GridViewer& viewer,
              Handler handler, bool checkable = false) {
  QAction* a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(name);
  a->setCheckable(checkable);
  // The handler sets the check itself from the member it changes.
  QObject::connect(a, &QAction::triggered, &viewer, [&viewer, handler] { (viewer.*handler)(); });
  return a;
}

QMenu* submenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* m = parent->addMenu(QString::fromLatin1(caption));
  m->setObjectName(QString::fromLatin1(name));
  return m;
}

}  // namespace

PopupMenu build_popup_menu(GridViewer& viewer, QWidget* parent) {
  PopupMenu m;
  m.mnuPopup = new QMenu(parent);
  m.mnuPopup->setObjectName(QStringLiteral("mnuPopup"));

  m.mnuPopupSave = gridexport::build_save_grid_menu(viewer, m.mnuPopup);
  m.mnuPopup->addMenu(m.mnuPopupSave);

  m.mnuPopupHistogram = submenu(m.mnuPopup, "mnuPopupHistogram", "Histogram");
  m.menu_apply_histogram =
      item(m.mnuPopupHistogram, QStringLiteral("menu_apply_histogram"), "Apply Histogram", viewer,
           &GridViewer::menu_apply_histogram_Click, true);
  m.mnuPopupHistogram->addSeparator()->setObjectName(QStringLiteral("menu_histogram_sep"));
  for (int16_t i = 0; i < static_cast<int16_t>(kHistogramCaptions.size()); ++i) {
    QAction* a = m.mnuPopupHistogram->addAction(QString::fromLatin1(kHistogramCaptions[i]));
    a->setObjectName(QStringLiteral("mnuHistogram_%1").arg(i));
    QObject::connect(a, &QAction::triggered, &viewer,
                     [&viewer, i] { viewer.mnuHistogram_Click(i); });
    m.mnuHistogram[static_cast<size_t>(i)] = a;
  }

  m.mnuPopupColourMap = submenu(m.mnuPopup, "mnuPopupColourMap", "Display Style");
  m.menu_sun_illuminated =
      item(m.mnuPopupColourMap, QStringLiteral("menu_sun_illuminated"), "Sun Illuminated", viewer,
           &GridViewer::menu_sun_illuminated_Click, true);
  m.menu_invert_colour = item(m.mnuPopupColourMap, QStringLiteral("menu_invert_colour"),
                              "Invert Colour", viewer, &GridViewer::menu_invert_colour_Click, true);
  m.mnuPopupColourMap->addSeparator()->setObjectName(QStringLiteral("menu_colour_sep"));
  for (int16_t i = 0; i < static_cast<int16_t>(kStyleCaptions.size()); ++i) {
    QAction* a = m.mnuPopupColourMap->addAction(QString::fromLatin1(kStyleCaptions[i]));
    a->setObjectName(QStringLiteral("mnuColourMap_%1").arg(i));
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, &viewer,
                     [&viewer, i] { viewer.mnuColourMap_Click(i); });
    m.mnuColourMap[static_cast<size_t>(i)] = a;
  }

  m.menu_copy_image = item(m.mnuPopup, QStringLiteral("menu_copy_image"), "Copy", viewer,
                           &GridViewer::menu_copy_image_Click);
  m.menu_display_image_details =
      item(m.mnuPopup, QStringLiteral("menu_display_image_details"), "Image Details", viewer,
           &GridViewer::menu_display_image_details_Click);
  return m;
}

}  // namespace qelgrid::viewer
