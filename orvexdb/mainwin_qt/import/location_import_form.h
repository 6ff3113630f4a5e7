// Form_import_xyz, "Import Data Locations": the widgets over LocationImportDialog. Every
// edit and click goes to the plain dialog (and its run); the form then shows what the
// dialog holds, with the frames placed where its layout puts them.
#pragma once

#include <QDialog>

#include "import/locations/location_import_dialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextEdit;

namespace orvex::mainwin_qt {

class LocationImportForm : public QDialog {
  Q_OBJECT

 public:
  explicit LocationImportForm(QWidget* parent = nullptr);
  import::LocationImportDialog& dialog() { return dialog_;
}
  // Shows what the dialog holds.
  void refresh();
// Closing waits while a run lets window events through.
void reject() override;

protected:
bool eventFilter(QObject* watched, QEvent* event) override;

private:
void build();
void run(int32_t index);
void place_frames();
void fill_grid();

import::LocationImportDialog dialog_;
int64_t grid_shown_ = -1;
QLineEdit* file_ = nullptr;
QLineEdit* nhead_ = nullptr;
QLineEdit* name_line_ = nullptr;
QLineEdit* line_ = nullptr;
QLineEdit* station_ = nullptr;
QLineEdit* line_number_ = nullptr;
QCheckBox* geosoft_line_ = nullptr;
QCheckBox* topography_ = nullptr;
std::array<QRadioButton*, 4> directions_{};
std::array<QLineEdit*, 5> map_x_{};
std::array<QLineEdit*, 5> map_y_{};
std::array<QLineEdit*, 3> zpos_{};
QLineEdit* min_elevation_ = nullptr;
QGroupBox* format_frame_ = nullptr;
QGroupBox* line_frame_ = nullptr;
QGroupBox* map_frame_ = nullptr;
QGroupBox* help_frame_ = nullptr;
QTextEdit* listing_ = nullptr;
QTableWidget* grid_ = nullptr;
QComboBox* names_ = nullptr;
QComboBox* style_ = nullptr;
QProgressBar* progress_ = nullptr;
};  // namespace orvex::mainwin_qt

// Shows the form modally over the main window whenever the station-location dialog is
// asked for.
void install_location_import_form(QWidget* main_window);

}  // namespace orvex::mainwin_qt
