#include "qelgrid/export/save_grid_menu.h"

#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/viewer/grid_viewer.h"

#include <QAction>
#include <QMenu>

namespace qelgrid::gridexport {

QMenu* build_save_grid_menu(viewer::GridViewer& viewer, QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("Save Grid"), parent);
  menu->setObjectName(QStringLiteral("mnuPopupSave"));
  for (int16_t index = 0; index < save_grid_menu_items(); ++index) {
    QString caption = QString::fromUtf8(kNewmontCaption.data(), qsizetype(kNewmontCaption.size()));
    if (const GridOutputFormatRecord* f =
            find_grid_output_format(output_format_for_menu_index(index)))
      caption = QString::fromUtf8(f->menu_caption.data(), qsizetype(f->menu_caption.size()));
    QAction* item = menu->addAction(caption);
    item->setObjectName(QStringLiteral("mnuSaveGrid_%1").arg(index));
    item->setVisible(index != kNewmontMenuIndex);
    QObject::connect(item, &QAction::triggered, &viewer,
                     [&viewer, index] { viewer.mnuSaveGrid_Click(index); });
  }
  return menu;
}

}  // namespace qelgrid::gridexport
