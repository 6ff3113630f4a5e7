// Form_flip_decay ("Flip/Scale decays"): the multiplier for "Scale decays". Cancel and
// the close box both report the dialog as cancelled. The behaviour is FlipScaleDialog's.
#pragma once

#include <QDialog>

#include "mainwin/dialogs/flip_scale_dialog.h"

class QComboBox;
class QPushButton;

namespace orvex::mainwin_qt {

class FlipScaleForm : public QDialog {
  Q_OBJECT

 public:
  explicit FlipScaleForm(QWidget* parent = nullptr);

  QComboBox* scaleBox() const { return scale_; }
  QPushButton* proceedButton() const { return proceed_; }
  QPushButton* cancelButton() const { return cancel_; }

  void reject() override;

 private:
  mainwin::FlipScaleDialog dialog_;
  QComboBox* scale_;
  QPushButton* proceed_;
  QPushButton* cancel_;
};

// "Scale decays" of the reading editor shows the form over the main window.
void install_flip_scale_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
