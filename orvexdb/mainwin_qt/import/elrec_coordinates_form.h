// Form_elrec_binary_coordinates: for each geometry item of an ELREC binary reading, the
// record value that supplies it and the offset added to it. The behaviour is
// ElrecCoordinatesDialog's; the form only shows it.
#pragma once

#include <QDialog>

#include "import/readers/elrec/elrec_coordinate_choices.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvex::mainwin_qt {

class ElrecCoordinatesForm : public QDialog {
  Q_OBJECT

 public:
  explicit ElrecCoordinatesForm(QWidget* parent = nullptr);

 private:
  void show_dialog();
  void take_widgets();

  import::ElrecCoordinatesDialog dialog_;
  std::array<QComboBox*, import::ElrecCoordinatesDialog::kItems> sources_{};
  std::array<QLineEdit*, import::ElrecCoordinatesDialog::kItems> offsets_{};
  QCheckBox* map_to_local_ = nullptr;
};

}  // namespace orvex::mainwin_qt
