#include "mainwin_qt/import/select_grid_form.h"

#include "qelgrid/viewer/grid_viewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvex::mainwin_qt {

SelectGridForm::SelectGridForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_select_grid"));
  setWindowTitle(QStringLiteral("Select elevation grid"));
  setModal(true);

  viewer_ = new qelgrid::viewer::GridViewer(this);
  viewer_->setObjectName(QStringLiteral("GridViewD1"));
  viewer_->setMinimumSize(420, 320);
  auto* label = new QLabel(QStringLiteral("Topo grid"), this);
  label->setObjectName(QStringLiteral("Label"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("Text_topo_image"));
  name_->setReadOnly(true);
  name_->setToolTip(
      QStringLiteral("Select the file containing the topo grid or raster image file by either "
                     "double-clicking on this text box or clicking on the button to the right"));
  name_->installEventFilter(this);
  auto* choose = new QPushButton(QStringLiteral("..."), this);
  choose->setObjectName(QStringLiteral("Command_select_topo_file"));
  map_coordinates_ = new QCheckBox(QStringLiteral("Grid is defined in map coordinates "), this);
  map_coordinates_->setObjectName(QStringLiteral("Check_display_topography"));
  import_ = new QPushButton(QStringLiteral("Import Grid"), this);
  import_->setObjectName(QStringLiteral("Command_import_grid"));
  auto* done = new QPushButton(QStringLiteral("Done"), this);
  done->setObjectName(QStringLiteral("Command_done"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(viewer_, 0, 0, 1, 4);
  layout->addWidget(label, 1, 0);
  layout->addWidget(name_, 1, 1, 1, 2);
  layout->addWidget(choose, 1, 3);
  layout->addWidget(map_coordinates_, 2, 0, 1, 4);
  layout->addWidget(import_, 3, 2);
  layout->addWidget(done, 3, 3);
  layout->setRowStretch(0, 1);

  dialog_.preview = [this](const std::string& path) {
    viewer_->setGridfile(QString::fromStdString(path));
    if (viewer_->gridfile().isEmpty()) return;
    bool reload = true;
    // The preview only shows the grid; the import reads the file itself.
    viewer_->LoadGrid(reload);
  };
  connect(choose, &QPushButton::clicked, this, [this] { select_grid(); });
  connect(import_, &QPushButton::clicked, this, [this] {
    dialog_.map_coordinates = map_coordinates_->isChecked();
    dialog_.import_grid();
  });
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

bool SelectGridForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::MouseButtonDblClick) {
    select_grid();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SelectGridForm::select_grid() {
  dialog_.select_grid();
  name_->setText(QString::fromStdString(dialog_.topo_image_text()));
}

}  // namespace orvex::mainwin_qt
