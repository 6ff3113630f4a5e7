// Form_select_grid ("Select elevation grid"): the grid viewer that shows the chosen grid,
// the name box, the map-coordinates check box and the import and done buttons. The
// behaviour is SelectGridDialog's; the form only shows it.
#pragma once

#include "mainwin/topography/select_grid_dialog.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qelgrid::viewer {
class GridViewer;
}

namespace orvex::mainwin_qt {

class SelectGridForm : public QDialog {
  Q_OBJECT

 public:
  explicit SelectGridForm(QWidget* parent = nullptr);

  mainwin::SelectGridDialog& dialog() { return dialog_; }
  QLineEdit* nameBox() const { return name_; }
  QCheckBox* mapCoordinatesBox() const { return map_coordinates_; }
  QPushButton* importButton() const { return import_; }
  qelgrid::viewer::GridViewer* viewer() const { return viewer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void select_grid();

  mainwin::SelectGridDialog dialog_;
  qelgrid::viewer::GridViewer* viewer_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* map_coordinates_ = nullptr;
  QPushButton* import_ = nullptr;
};

}  // namespace orvex::mainwin_qt
