// The "Save Grid" submenu of the viewer's popup menu (mnuPopupSave): the items of
// mnuSaveGrid in index order, their captions from the format table, the fourteenth
// ("Newmont") never shown. Each item runs the viewer's Save Grid command.
#pragma once

class QMenu;
class QWidget;

namespace qelgrid::viewer {
class GridViewer;
}

namespace qelgrid::gridexport {

// The submenu, owned by parent; its actions are named "mnuSaveGrid_<index>".
QMenu* build_save_grid_menu(viewer::GridViewer& viewer, QWidget* parent);

}  // namespace qelgrid::gridexport
