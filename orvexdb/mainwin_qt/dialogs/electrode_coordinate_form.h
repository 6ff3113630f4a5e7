// Form_coord_edit ("Edit Electrode Coordinates"): the four electrode stations of the
// reading being edited, taken from and, on Apply, given back to the import dipoles.
// Cancel and the close box give nothing back and report the dialog as cancelled. The
// behaviour is ElectrodeCoordinateDialog's.
#pragma once

#include <QDialog>
#include <array>

#include "mainwin/dialogs/electrode_coordinate_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex::mainwin_qt {

class ElectrodeCoordinateForm : public QDialog {
  Q_OBJECT

 public:
  explicit ElectrodeCoordinateForm(QWidget* parent = nullptr);

  QLineEdit* positionBox(mainwin::ElectrodeCoordinateDialog::Box b) const {
    return boxes_[static_cast<size_t>(b)];
  }
  QLineEdit* incrementBox() const { return increment_; }
  QPushButton* incrementButton(int index) const { return buttons_[static_cast<size_t>(index)]; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }

  void reject() override;

 private:
  void toDialog();
  void fromDialog();

  mainwin::ElectrodeCoordinateDialog dialog_;
  std::array<QLineEdit*, 4> boxes_{};
  std::array<QLabel*, 4> labels_{};
  QLineEdit* increment_;
  std::array<QPushButton*, mainwin::ElectrodeCoordinateDialog::button_count> buttons_{};
  QPushButton* apply_;
  QPushButton* cancel_;
};

}  // namespace orvex::mainwin_qt
