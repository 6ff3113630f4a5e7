// Form_define_point_transform ("Define Coordinate Transform"): the two pages of boxes
// and the commands of the transform dialog. The behaviour is PointTransformDialog's;
// the form copies the boxes to it before each command and back after.
#pragma once

#include <QDialog>
#include <array>

#include "mainwin/dialogs/point_transform_dialog.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace orvex::mainwin_qt {

class PointTransformForm : public QDialog {
  Q_OBJECT

 public:
  explicit PointTransformForm(QWidget* parent = nullptr);

  mainwin::PointTransformDialog& dialog() { return dialog_; }
  QTabWidget* tabs() const { return tabs_; }
  QLineEdit* box(mainwin::TransformBox b) const { return boxes_[static_cast<size_t>(b)]; }
  QPushButton* resetButton() const { return reset_; }
  QPushButton* invertButton() const { return invert_; }
  QPushButton* loadButton() const { return load_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* doneButton() const { return done_; }

  void done(int result) override;

 private:
  void toDialog();
  void fromDialog();
  void run(void (mainwin::PointTransformDialog::*command)());

  mainwin::PointTransformDialog dialog_;
  QTabWidget* tabs_;
  std::array<QLineEdit*, mainwin::transform_box_count> boxes_{};
  QPushButton* reset_;
  QPushButton* invert_;
  QPushButton* load_;
  QPushButton* save_;
  QPushButton* cancel_;
  QPushButton* done_;
  bool filling_ = false;
};

}  // namespace orvex::mainwin_qt
